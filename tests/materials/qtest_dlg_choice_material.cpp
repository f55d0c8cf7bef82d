// The picker's dialog offscreen on a small catalogue: the row of the current material selected,
// the allowable stresses of every row at the sliding speed and hardness handed over, OK with the
// row's or the corrected stresses, Cancel, and a missing or damaged catalogue.

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "material_fixture.h"
#include "materials/ui/dlg_choice_material.h"
#include "support/ui/tnumedit.h"

using namespace korvex;

namespace {

const std::string kDir = std::string(KORVEX_TEST_TMP) + "/dlg_choice_material";

// The reference pair: Vs = 4.004761 m/s; the strength window hands over HB 450 (47 HRC).
constexpr double kVs = 4.004760561103524;

PickRequest Request(const std::string& name, int hardness = 450) {
  return ReadPickRequest(
      BuildMaterialText({.Name = name, .Group = 1, .SigmaHd = 200, .SigmaFd = 70, .Hardness = hardness}),
      kVs);
}

QString Cell(const TdlgChoiceMaterial& d, int row, int col) {
  return d.grdMaterials->model()->index(row, col).data().toString();
}

std::vector<std::string> Positions(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '#')
      out.emplace_back();
    else
      out.back() += c;
  }
  out.pop_back();
  return out;
}

}  // namespace

class DlgChoiceMaterialTest : public QObject {
  Q_OBJECT
  std::string catalogue;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    catalogue = test::WriteMaterialFixture(kDir + "/good");
  }

  void opensOnTheCurrentMaterialWithTheStressesAtTheSpeed() {
    TdlgChoiceMaterial d(catalogue, Request("сч18"));
    d.show();
    QCOMPARE(d.windowTitle(), QString("Выбор материала венца червячного колеса"));
    QCOMPARE(d.grdMaterials->model()->rowCount(), 4);
    QCOMPARE(d.SelectedRow(), 3);
    QCOMPARE(Cell(d, 3, TdlgChoiceMaterial::colName), QString("СЧ18"));
    QCOMPARE(Cell(d, 3, TdlgChoiceMaterial::colGroup), QString("3"));
    QCOMPARE(
        d.lblConditions->text(),
        QString("Скорость скольжения Vs = 4.005 м/с; твердость витков червяка 47 HRC (HB 450); без учета "
                "ресурса (KHL = KFL = 1)"));
    // Hand-worked at Vs = 4.004761, 47 HRC:
    //   БрО10Ф1 chill: 1.66*Vs^-0.352 = 1.018594; *0.9*275 = 252.102; 0.25*200 + 0.08*275 = 72
    //   БрО10Ф1 sand:  1.018594*0.9*230 = 210.849;  0.25*140 + 0.08*230 = 53.4
    //   БрА9Ж3Л chill: 300 - 25*Vs = 199.881;       0.25*230 + 0.08*490 = 96.7
    //   СЧ18:          175 - 35*Vs = 34.833;        0.12*353 = 42.36
    const char* hd[] = {"252.1", "210.8", "199.9", "34.8"};
    const char* fd[] = {"72", "53.4", "96.7", "42.4"};
    for (int r = 0; r < 4; ++r) {
      QCOMPARE(Cell(d, r, TdlgChoiceMaterial::colSigmaHd), QString(hd[r]));
      QCOMPARE(Cell(d, r, TdlgChoiceMaterial::colSigmaFd), QString(fd[r]));
    }
    QCOMPARE(d.edtSigmaHd->text(), QString("34.833"));
    QCOMPARE(d.edtSigmaFd->text(), QString("42.36"));
    // Cast iron at 4 m/s is beyond its 2 m/s: said in words beside the numbers.
    QVERIFY(d.lblFindings->isVisible());
    QCOMPARE(d.lblFindings->text(),
             QString("Скорость скольжения 4.005 м/с больше допустимой для материала венца (2 м/с)"));
    QVERIFY(d.btnOk->isEnabled());

    // Another row: its stresses in the fields, no finding within the bronze's limit.
    d.SelectRow(0);
    QCOMPARE(d.edtSigmaHd->text(), QString("252.102"));
    QCOMPARE(d.edtSigmaFd->text(), QString("72"));
    QVERIFY(!d.lblFindings->isVisible());
  }

  void everyRowShowsItsOwnSlidingSpeedLimit() {
    // At 9 m/s the tin bronze (12 m/s) is within its limit, the tin-free bronze (5) and the cast
    // iron (2) are not: each row tells its own limit, the red ones too, before it is selected.
    TdlgChoiceMaterial d(
        catalogue,
        ReadPickRequest(BuildMaterialText(
                            {.Name = "БрО10Ф1", .Group = 1, .SigmaHd = 200, .SigmaFd = 70, .Hardness = 450}),
                        9.0));
    d.show();
    const QAbstractItemModel* m = d.grdMaterials->model();
    QCOMPARE(m->columnCount(), int(TdlgChoiceMaterial::colCount));
    QCOMPARE(int(TdlgChoiceMaterial::colVsMax), TdlgChoiceMaterial::colSigmaFd + 1);
    QCOMPARE(m->headerData(TdlgChoiceMaterial::colVsMax, Qt::Horizontal).toString(),
             QString("Vs наиб., м/с"));
    const struct {
      const char* vsMax;
      bool red;
    } want[] = {{"12", false}, {"12", false}, {"5", true}, {"2", true}};
    for (int r = 0; r < 4; ++r) {
      const QModelIndex i = m->index(r, TdlgChoiceMaterial::colVsMax);
      QCOMPARE(i.data().toString(), QString(want[r].vsMax));
      QCOMPARE(i.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
      const QVariant fg = i.data(Qt::ForegroundRole);
      QCOMPARE(fg.isValid() && fg.value<QBrush>().color() == QColor(0xc0, 0, 0), want[r].red);
    }
    // The limit in the list is the one the selected row's finding names.
    d.SelectRow(2);
    QCOMPARE(d.lblFindings->text(),
             QString("Скорость скольжения 9 м/с больше допустимой для материала венца (5 м/с)"));
  }

  void softWormAndUnknownMaterial() {
    // 40 HRC: k = 0.75 and the lower law of group 2; an unknown name opens on the first row.
    TdlgChoiceMaterial d(catalogue, Request("Сталь 45", 40));
    d.show();
    QCOMPARE(d.SelectedRow(), 0);
    QCOMPARE(d.edtSigmaHd->text(), QString("210.085"));  // 1.018594*0.75*275
    d.SelectRow(2);
    QCOMPARE(d.edtSigmaHd->text(), QString("149.881"));  // 250 - 25*Vs
  }

  void okReturnsTheMaterialTextOfTheRow() {
    TdlgChoiceMaterial d(catalogue, Request("БрО10Ф1"));
    d.show();
    QCOMPARE(d.SelectedRow(), 0);  // the first row of the name
    d.SelectRow(3);
    d.btnOk->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const auto p = Positions(d.PickedText());
    QCOMPARE(p.size(), size_t(29));
    QCOMPARE(p[0], std::string("СЧ18"));
    QCOMPARE(p[3], std::string("450"));
    QCOMPARE(p[15], std::string("42.360"));
    QCOMPARE(p[19], std::string("34.833"));
    QCOMPARE(p[23], std::string("3"));
  }

  void correctedStressesGoIntoTheText() {
    TdlgChoiceMaterial d(catalogue, Request("БрА9Ж3Л"));
    d.show();
    QCOMPARE(d.SelectedRow(), 2);
    d.edtSigmaHd->setText("180");
    d.edtSigmaFd->setText("0");
    QVERIFY(!d.btnOk->isEnabled());  // a stress of zero is no allowable stress
    d.edtSigmaFd->setText("90,5");
    QVERIFY(d.btnOk->isEnabled());
    d.btnOk->click();
    const auto p = Positions(d.PickedText());
    QCOMPARE(p[0], std::string("БрА9Ж3Л"));
    QCOMPARE(p[15], std::string("90.500"));
    QCOMPARE(p[19], std::string("180.000"));
    QCOMPARE(p[23], std::string("2"));
  }

  void cancelReturnsNothing() {
    TdlgChoiceMaterial d(catalogue, Request("СЧ18"));
    d.show();
    d.btnCancel->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(d.PickedText().empty());
  }

  void missingOrDamagedCatalogueIsSaidInTheDialog() {
    std::filesystem::create_directories(kDir + "/damaged");
    std::ofstream(kDir + "/damaged/materials.dbf") << "not a table";
    for (const std::string& path : {kDir + "/none/materials.dbf", kDir + "/damaged/materials.dbf"}) {
      TdlgChoiceMaterial d(path, Request("СЧ18"));
      d.show();
      QCOMPARE(d.grdMaterials->model()->rowCount(), 0);
      QCOMPARE(d.SelectedRow(), -1);
      QVERIFY(d.lblFindings->isVisible());
      QVERIFY2(d.lblFindings->text().startsWith("Каталог материалов"), qPrintable(d.lblFindings->text()));
      QVERIFY(!d.btnOk->isEnabled());
      d.btnOk->click();  // nothing happens
      QVERIFY(d.isVisible());
      d.btnCancel->click();
    }
  }
};

QTEST_MAIN(DlgChoiceMaterialTest)
#include "qtest_dlg_choice_material.moc"
