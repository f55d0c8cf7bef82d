// The design window offscreen, as a user meets it from the main window's menu: the reference
// request searched, the table sorted by another column, a pair chosen with OK, and the geometry
// window opened with that pair entered (variant by centre distance) and the load, speed and
// material in the calculation; the geometry calculated there gives the search's figures.
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "entry/ui/form_main.h"
#include "entry/ui/module_run.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/form_geom.h"
#include "materials/allowable_stress.h"
#include "materials/material.h"
#include "materials/material_catalogue.h"
#include "qtest_modal.h"
#include "search/ui/form_design.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"
#include "support/numtext.h"
#include "support/ui/tnumedit.h"

using namespace korvex;
using korvex::testing::CloseAllModals;
using korvex::testing::Named;
using korvex::testing::WhenModal;

namespace {

/// The reference request typed into the window's fields.
void TypeReferenceRequest(TFormDesign* d) {
  d->cbLoad->setCurrentIndex(0);
  d->edtLoad->setText("500");
  d->edtNved->setText("1500");
  d->edtRatio->setText("20");
  d->edtRatioTolerance->setText("4");
  d->edtMaterial->setText(QString::fromUtf8("БрО10Ф1"));
  d->edtGroupMaterial->setText("1");
  d->edtSigmaHd->setText("200");
  d->edtSigmaFd->setText("70");
  d->edtHRCHB->setText("45");
  d->cbTypeWorm->setCurrentIndex(0);
  d->EditGearStep->setText("7-C");
}

}  // namespace

class TestDesignWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void searchSortAndChoose() {
    CalcState st;
    st.DllDir = KORVEX_BIN_DIR "/";
    TFormDesign d(st);
    d.show();
    TypeReferenceRequest(&d);
    QVERIFY(!d.btnOk->isEnabled());
    d.btnSearch->click();

    const DesignAnswer& a = d.Answer();
    QVERIFY(a.error.empty());
    QVERIFY(a.feasible > 10);
    QCOMPARE(d.grdPairs->model()->rowCount(), static_cast<int>(a.feasible));
    QVERIFY(d.lblSummary->text().contains(QString::number(a.evaluated)));
    // Ranked order first, the first pair selected.
    QCOMPARE(d.grdPairs->model()->index(0, TFormDesign::colAw).data().toString(), QString("160"));
    QVERIFY(d.btnOk->isEnabled());
    QCOMPARE(d.Selected()->pair.point.aw.Aw, 160.0);

    // Sorted by the bending safety ratio, largest first: the first row is the pair with the
    // largest KFSave, and choosing it chooses that pair, not the first of the ranking.
    d.grdPairs->horizontalHeader()->setSortIndicator(TFormDesign::colKFSave, Qt::DescendingOrder);
    double best = 0;
    for (const DesignCandidate& c : a.candidates) best = std::max(best, c.KFSave);
    d.grdPairs->selectRow(0);
    const std::optional<DesignChoice> chosen = d.Selected();
    QVERIFY(chosen);
    QCOMPARE(chosen->pair.KFSave, best);
    QCOMPARE(d.grdPairs->model()->index(0, TFormDesign::colKFSave).data().toString(),
             QString::fromStdString(TrimBlank(FormatFixed(20, 3, best))));
    d.btnOkClick();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.Choice());
    QCOMPARE(d.Choice()->pair.point.Z2, chosen->pair.point.Z2);
    QCOMPARE(d.Choice()->inputs.material.name, std::string("БрО10Ф1"));
  }

  // A catalogue material picked in the window: the window searches with the row's allowables at
  // each pair's own sliding speed, as korvex-calc design --material does, and both list the same
  // pairs in the same order with the same figures. Typing a stress afterwards takes it as typed.
  void aPickedCatalogueMaterialSearchesAsTheCommandDoes() {
    CalcState st;
    st.DllDir = KORVEX_BIN_DIR "/";
    TFormDesign d(st);
    d.show();
    TypeReferenceRequest(&d);
    // The picker as a user who chooses "БрО10Ф1, в песок" and accepts the stresses it offers.
    const MaterialCatalogue cat =
        LoadMaterialCatalogue(KORVEX_BIN_DIR "/" + std::string(kMaterialCatalogueFile));
    const MaterialLookup found = FindMaterial(cat, "БрО10Ф1", "в песок");
    QVERIFY(found.row);
    const RimMaterial row = cat.rows[*found.row];
    d.SetMaterialPicker([&row](MaterialExchange& ex) {
      AllowableConditions c;
      c.Vs = ex.PickVs;
      c.WormHrc = HardnessToHrc(ex.Hardness);
      const AllowableStresses a = AllowableFor(row, c);
      ex.Flag = 1;
      ex.Name = row.Name;
      ex.Group = row.Group;
      ex.SigmaHd = MaterialTextNumber(a.SigmaHd);
      ex.SigmaFd = MaterialTextNumber(a.SigmaFd);
      PickResult r;
      r.status = PickStatus::Accepted;
      return r;
    });
    d.sbMaterial_Answer->click();
    QVERIFY(d.CatalogueRow());
    QCOMPARE(d.CatalogueRow()->Casting, std::string("в песок"));
    QVERIFY(d.lblMaterialLaw->text().contains(QString::fromUtf8("скольжения каждой пары")));
    d.btnSearch->click();
    const DesignAnswer& a = d.Answer();
    QVERIFY(a.feasible > 5);

    QProcess p;
    p.start(KORVEX_BIN_DIR "/korvex-calc",
            {"design", "--torque", "500", "--speed", "1500", "--ratio", "20", "--hardness", "45",
             "--material", QString::fromUtf8("БрО10Ф1"), "--casting", QString::fromUtf8("в песок"), "--top",
             "100000", "--json", "--module-dir", KORVEX_BIN_DIR});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QCOMPARE(doc["evaluated"].toInt(), static_cast<int>(a.evaluated));
    QCOMPARE(doc["feasible"].toInt(), static_cast<int>(a.feasible));
    const QJsonArray listed = doc["candidates"].toArray();
    QCOMPARE(listed.size(), static_cast<qsizetype>(a.candidates.size()));
    bool speedsDiffer = false;
    for (qsizetype i = 0; i < listed.size(); ++i) {
      const QJsonObject c = listed[i].toObject();
      const DesignCandidate& w = a.candidates[static_cast<size_t>(i)];
      const QByteArray where = "rank " + QByteArray::number(i + 1);
      QVERIFY2(c["Aw"].toDouble() == w.point.aw.Aw && c["M"].toDouble() == w.point.M &&
                   c["Q"].toDouble() == w.point.quotient.Q && c["Z1"].toInt() == w.point.Z1 &&
                   c["Z2"].toInt() == w.point.Z2,
               where);
      QVERIFY2(
          c["Sigma_Hd"].toDouble() == w.material.sigmaHd && c["Sigma_Fd"].toDouble() == w.material.sigmaFd,
          where);
      QVERIFY2(c["Vs"].toDouble() == w.Vs && c["KHSave"].toDouble() == w.KHSave &&
                   c["KFSave"].toDouble() == w.KFSave && c["Kpd"].toDouble() == w.Kpd &&
                   c["Tr"].toDouble() == w.Tr,
               where);
      QVERIFY2(c["Oil"].toString().toStdString() == w.Oil, where);
      speedsDiffer = speedsDiffer || w.material.sigmaHd != a.candidates.front().material.sigmaHd;
    }
    QVERIFY2(speedsDiffer, "each pair's own sliding speed gives its own allowable contact stress");

    // A life: the row's allowables with the life factors at each pair's wheel speed, and the
    // window says so.
    d.edtLife->setText("10000");
    QVERIFY(d.lblMaterialLaw->text().contains("10000"));
    d.btnSearch->click();
    QVERIFY(!d.Answer().candidates.empty());
    for (const DesignCandidate& c : d.Answer().candidates) {
      AllowableConditions at;
      at.Vs = c.Vs;
      at.WormHrc = 45;
      at.LifeHours = 10000;
      at.WheelSpeed = 1500.0 * c.point.Z1 / c.point.Z2;
      QCOMPARE(c.material.sigmaHd, StrengthFieldAsShown(AllowableFor(row, at).SigmaHd));
    }
    // A duty cycle that does not read is named, and nothing is searched.
    d.edtDuty->setText("1:0.5");
    const size_t before = d.Answer().evaluated;
    QString named;
    WhenModal(Named("DesignInputMessage"), [&named](QWidget* w) {
      named = static_cast<QMessageBox*>(w)->text();
      static_cast<QMessageBox*>(w)->accept();
    });
    d.btnSearch->click();
    QVERIFY2(!named.isEmpty(), "the duty cycle's problem is named");
    QCOMPARE(d.Answer().evaluated, before);
    d.edtDuty->clear();
    d.edtLife->clear();

    // A peak ratio: the window rejects on the peak stresses as the command with --peak does.
    d.edtPeak->setText("6");
    QVERIFY(d.lblMaterialLaw->text().contains(QString::fromUtf8("Tпик/T = 6.00")));
    QVERIFY(d.lblMaterialLaw->text().contains("daM2"));
    d.btnSearch->click();
    const DesignAnswer& peaked = d.Answer();
    QProcess peak;
    peak.start(KORVEX_BIN_DIR "/korvex-calc", {"design",
                                               "--torque",
                                               "500",
                                               "--speed",
                                               "1500",
                                               "--ratio",
                                               "20",
                                               "--hardness",
                                               "45",
                                               "--material",
                                               QString::fromUtf8("БрО10Ф1"),
                                               "--casting",
                                               QString::fromUtf8("в песок"),
                                               "--peak",
                                               "6",
                                               "--top",
                                               "100000",
                                               "--json",
                                               "--module-dir",
                                               KORVEX_BIN_DIR});
    QVERIFY(peak.waitForFinished(60000));
    QCOMPARE(peak.exitCode(), 0);
    const QJsonObject peakDoc = QJsonDocument::fromJson(peak.readAllStandardOutput()).object();
    QVERIFY(peaked.rejected[static_cast<size_t>(DesignReject::PeakBending)] > 0);
    QCOMPARE(peakDoc["rejected"].toObject()["PeakBending"].toInt(),
             static_cast<int>(peaked.rejected[static_cast<size_t>(DesignReject::PeakBending)]));
    const QJsonArray peakListed = peakDoc["candidates"].toArray();
    QCOMPARE(peakListed.size(), static_cast<qsizetype>(peaked.candidates.size()));
    for (qsizetype i = 0; i < peakListed.size(); ++i) {
      const QJsonObject c = peakListed[i].toObject();
      const DesignCandidate& w = peaked.candidates[static_cast<size_t>(i)];
      QVERIFY2(c["Aw"].toDouble() == w.point.aw.Aw && c["M"].toDouble() == w.point.M &&
                   c["Q"].toDouble() == w.point.quotient.Q && c["Z2"].toInt() == w.point.Z2 &&
                   c["KFSave"].toDouble() == w.KFSave,
               QByteArray("rank ") + QByteArray::number(i + 1));
    }
    d.edtPeak->clear();

    // A stress typed over the pick: the typed values for every pair.
    d.edtSigmaHd->setFocus();
    QTest::keyClick(d.edtSigmaHd, Qt::Key_End);
    QTest::keyClick(d.edtSigmaHd, Qt::Key_Backspace);
    QVERIFY(!d.CatalogueRow());
    d.btnSearch->click();
    for (const DesignCandidate& c : d.Answer().candidates)
      QCOMPARE(c.material.sigmaHd, d.edtSigmaHd->Value());
  }

  void inputProblemsAreShownAndNothingIsSearched() {
    CalcState st;
    st.DllDir = KORVEX_BIN_DIR "/";
    TFormDesign d(st);
    d.show();
    TypeReferenceRequest(&d);
    d.edtNved->setText("0");
    QString message;
    WhenModal(Named("DesignInputMessage"), [&message](QWidget* w) {
      message = static_cast<QMessageBox*>(w)->text();
      static_cast<QMessageBox*>(w)->accept();
    });
    d.btnSearch->click();
    QVERIFY(message.contains(QString::fromUtf8("частота вращения червяка")));
    QCOMPARE(d.grdPairs->model()->rowCount(), 0);
    QVERIFY(!d.btnOk->isEnabled());
  }

  void okLandsOnTheGeometryWindowWithThePair() {
    CalcState st;
    DesignCandidate picked;
    QString field7Label, z1, z2, module, q, field7;
    double xAfterCalc = 0;
    int stageAfterCalc = -1;
    CalcState stateInGeometry;
    bool timedOut = false;
    RunModule(st, 0, std::nullopt, [&](TMainForm& main) {
      st.DllDir = KORVEX_BIN_DIR "/";  // the catalogues of the build's output folder
      QVERIFY(main.miDesign);
      QCOMPARE(main.miDesign->text(), QString::fromUtf8("Подбор параметров передачи..."));
      QCOMPARE(main.miDesignMenu->title(), QString::fromUtf8("Проектирование"));
      QCOMPARE(main.MainMenu->actions().size(), 2);  // "Исходные данные" as it was, and this menu
      WhenModal(
          Named("FormDesign"),
          [&](QWidget* w) {
            auto* d = static_cast<TFormDesign*>(w);
            TypeReferenceRequest(d);
            d->btnSearch->click();
            if (d->Answer().candidates.size() < 3) {
              CloseAllModals();
              return;
            }
            d->grdPairs->selectRow(2);  // the third pair of the ranking
            picked = d->Selected()->pair;
            WhenModal(
                Named("FormGeom"),
                [&](QWidget* g) {
                  auto* geom = static_cast<TFormGeom*>(g);
                  field7Label = geom->findChild<QLabel*>("lblXorAw")->text();
                  z1 = geom->findChild<QLineEdit*>("edtZ1")->text();
                  z2 = geom->findChild<QLineEdit*>("edtZ2")->text();
                  module = geom->findChild<QComboBox*>("cbMn")->currentText();
                  q = geom->findChild<QLineEdit*>("edtQ")->text();
                  field7 = geom->findChild<QLineEdit*>("edtX")->text();
                  stateInGeometry = st;
                  // The engineer goes on as usual: page 2, "Расчет", the lengths confirmed.
                  geom->pcMain->setCurrentIndex(1);
                  WhenModal(Named("dlgInputLenWorm"),
                            [](QWidget* l) { static_cast<TdlgInputLenWorm*>(l)->btnOk->click(); });
                  geom->siCalc->click();
                  xAfterCalc = geom->LastResult().X;
                  stageAfterCalc = st.CalcStage;
                  geom->close();
                  QTimer::singleShot(0, &main, &QDialog::reject);
                },
                &timedOut);
            d->btnOk->click();
          },
          &timedOut);
      QTimer::singleShot(0, &main, [&main] { main.miDesign->trigger(); });
    });
    QVERIFY(!timedOut);
    QCOMPARE(picked.point.aw.Aw, 160.0);
    QCOMPARE(field7Label, QString::fromUtf8("7. Межосевое расстояние, мм"));
    QCOMPARE(z1, QString::number(picked.point.Z1));
    QCOMPARE(z2, QString::number(picked.point.Z2));
    QCOMPARE(module.toDouble(), picked.point.M);
    QCOMPARE(q.toDouble(), picked.point.quotient.Q);
    QCOMPARE(field7, QString("160"));
    QCOMPARE(stateInGeometry.VariantCalc, TVariantCalc::vcAw);
    QCOMPARE(stateInGeometry.Th, 500.0);
    QCOMPARE(stateInGeometry.NVed, 1500.0);
    QCOMPARE(stateInGeometry.Mater_Group, 1);
    QCOMPARE(stateInGeometry.Mater_Gears, std::string("БрО10Ф1"));
    QCOMPARE(stateInGeometry.Sigma_Hd, 200.0);
    QCOMPARE(stateInGeometry.Sigma_Fd, 70.0);
    QCOMPARE(stateInGeometry.HRCHB, 45);
    QCOMPARE(stateInGeometry.Type_Cooling, TTypeCooling::thWithoutArtificialCooling);
    QCOMPARE(stateInGeometry.DVent, 0.0);  // the thermal window's defaults follow
    QCOMPARE(stageAfterCalc, 1);
    QCOMPARE(xAfterCalc, picked.point.X);
  }
};

QTEST_MAIN(TestDesignWindow)
#include "qtest_design_window.moc"
