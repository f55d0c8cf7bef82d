// The English interface is complete: with the English dictionary loaded, every window (filled as
// after the calculations), every course-of-calculation line, every value description, the three
// calculation sheets and the korvex-calc listings hold no Cyrillic letter. Only data keep theirs:
// the catalogue's oil grades and notes and what the engineer typed (material, subject).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "data/calc_outcome.h"
#include "data/calc_state.h"
#include "data/run_mode.h"
#include "data/ui/form_read_data.h"
#include "entry/ui/form_main.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "geometry/geometry_values.h"
#include "geometry/pair_drawing.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/dlg_input_q.h"
#include "geometry/ui/form_geom.h"
#include "geometry/ui/form_variant_calc.h"
#include "materials/material_catalogue.h"
#include "materials/material_pick.h"
#include "materials/ui/dlg_choice_material.h"
#include "reference_pair.h"
#include "report/ui/form_report.h"
#include "search/ui/form_design.h"
#include "session/finding_text.h"
#include "materials/material.h"
#include "strength/strength_values.h"
#include "strength/ui/form_strength.h"
#include "support/dictionary.h"
#include "support/language.h"
#include "support/ui/help_window.h"
#include "support/ui/tnumedit.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_values.h"
#include "thermal/ui/dlg_choice_oil.h"
#include "thermal/ui/form_resource.h"

using namespace korvex;

namespace {

const QString kBin = QStringLiteral(KORVEX_BIN_DIR "/");
const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

/// Data that stay as they are in any language: the catalogue's grades and notes, and the
/// material and subject of the pictures' reference pair.
QStringList DataTexts() {
  QStringList data = {QStringLiteral("БрА9Ж3Л"), QStringLiteral("Редуктор червячный РЧ-125"),
                      QStringLiteral("Привод ленточного конвейера"), QStringLiteral("Привод конвейера"),
                      QStringLiteral("Редуктор Ч-200, первый тепловой расчет"), QStringLiteral("БрО10Ф1")};
  for (const OilRecord& r : LoadCatalogue((kBin + "gear_b17.DBF").toStdString()).rows) {
    data << QString::fromStdString(r.MARK_OIL) << QString::fromStdString(r.NOTE);
  }
  for (const RimMaterial& m : LoadMaterialCatalogue((kBin + "materials.dbf").toStdString()).rows)
    data << QString::fromStdString(m.Name);
  std::sort(data.begin(), data.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return data;
}

/// The Cyrillic texts among `texts`, data taken out first.
QStringList Russian(const QStringList& texts) {
  static const QStringList data = DataTexts();
  QStringList left;
  for (QString t : texts) {
    for (const QString& d : data)
      if (!d.isEmpty()) t.remove(d);
    if (t.contains(kCyrillic)) left << t;
  }
  return left;
}

void AddModelTexts(QStringList& out, const QAbstractItemModel* m) {
  if (!m) return;
  for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c) out << m->index(r, c).data().toString();
}

/// Every text a user reads in the window: title, captions, hints, items, tabs, column titles
/// and cells, menus, read-only notes; the contents of the entry fields are the user's data.
QStringList TextsOf(QWidget* window) {
  QStringList out = {window->windowTitle(), window->toolTip()};
  for (QObject* o : window->findChildren<QObject*>()) {
    if (auto* w = qobject_cast<QWidget*>(o)) {
      out << w->toolTip() << w->whatsThis();
      if (qobject_cast<THelpWindow*>(w->window()) && w->window() != window) continue;
    }
    if (auto* l = qobject_cast<QLabel*>(o)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) out << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) out << g->title();
    if (auto* c = qobject_cast<QComboBox*>(o))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* t = qobject_cast<QTabBar*>(o))
      for (int i = 0; i < t->count(); ++i) out << t->tabText(i) << t->tabToolTip(i);
    if (auto* a = qobject_cast<QAction*>(o)) out << a->text() << a->toolTip() << a->iconText();
    if (auto* m = qobject_cast<QMenu*>(o)) out << m->title();
    if (auto* e = qobject_cast<QLineEdit*>(o)) out << e->placeholderText();
    if (auto* e = qobject_cast<QPlainTextEdit*>(o); e && e->isReadOnly()) out << e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(o); e && e->isReadOnly() && !qobject_cast<QTextBrowser*>(e))
      out << e->toPlainText();
    if (auto* v = qobject_cast<QAbstractItemView*>(o)) AddModelTexts(out, v->model());
    if (auto* l = qobject_cast<QListWidget*>(o))
      for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  }
  return out;
}

QString Pdf(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestEnglish : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(LoadInterfaceDictionary(kBin.toStdString(), "en"), std::string("en"));
    QVERIFY(DictionaryLoaded());
  }
  void cleanupTestCase() { ReleaseDictionary(); }

  void everyWindowIsEnglish() {
    CalcState st;
    st.DllDir = kBin.toStdString();
    TMainForm main(st);
    RunMode& run = main.Run;
    run.ResultFileName = QDir(KORVEX_TEST_TMP).filePath("qtest_english.tas").toStdString();
    st.DataFileName = KORVEX_FIXTURES_DIR "/calc/reference.korvex_dat";

    auto check = [](QWidget* w) {
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      const QStringList left = Russian(TextsOf(w));
      QVERIFY2(left.isEmpty(), qPrintable(w->objectName() + ": " + left.join(" | ")));
    };
    main.EnsureSaveDialog();  // its title and filter are the module's texts
    check(&main);
    QVERIFY(!main.SaveDialog->windowTitle().contains(kCyrillic));
    TFormVariantCalc variant(st, &main);
    check(&variant);

    // The geometry window after a calculation of the reference pair: page 2 and its course.
    TFormGeom geom(st, run, &main);
    GeomFields f = NewCalculationFields();
    f.Z1 = 2;
    f.Z2 = 40;
    f.ModuleText = "5.00";
    f.ModuleItem = ModuleItemFor(5);
    geom.SetFields(f);
    geom.LengthDialog = AcceptProposedLengths;
    geom.show();
    geom.pcMain->setCurrentIndex(TFormGeom::kPage2);
    geom.btnCalcClick();
    QVERIFY(geom.lbxCourseCalc->count() > 0);
    check(&geom);
    // In the variant by centre distance, with a shift beyond 1: the stop and its advice.
    st.VariantCalc = TVariantCalc::vcAw;
    geom.pcMain->setCurrentIndex(TFormGeom::kPage1);
    geom.edtX->setText("135");
    geom.pcMain->setCurrentIndex(TFormGeom::kPage2);
    geom.btnCalcClick();
    QVERIFY(geom.lbxCourseCalc->count() >= 3);
    check(&geom);
    geom.hide();

    TdlgInputLenWorm len(&main);
    check(&len);
    TdlgInputQ q(&main);
    check(&q);

    st.Th = 500;
    st.NVed = 1500;
    st.Mater_Gears = "CuAl9Fe3";
    st.Sigma_Hd = 200;
    st.Sigma_Fd = 70;
    TFormStrength strength(st, run, &main);
    check(&strength);
    TdlgChoiceOil oil(st, (kBin + "gear_b17.DBF").toStdString(), &main);
    TFormResource resource(st, run, &oil, &main);
    check(&resource);
    oil.MarkOil = resource.edtMark_Oil->text();
    check(&oil);
    TFormReadData reader(st, &main);
    check(&reader);
    TfrSCalcReport report(&main);
    check(&report);

    // The design window after a search that finds pairs, and after one where none is suitable:
    // the summary with what stopped the largest pairs.
    TFormDesign design(st, &main);
    design.cbLoad->setCurrentIndex(0);
    design.edtLoad->setText("500");
    design.edtNved->setText("1500");
    design.edtRatio->setText("20");
    design.edtMaterial->setText(QString::fromUtf8("БрО10Ф1"));
    design.edtGroupMaterial->setText("1");
    design.edtSigmaHd->setText("200");
    design.edtSigmaFd->setText("70");
    design.edtHRCHB->setText("45");
    design.show();
    design.btnSearch->click();
    QVERIFY(design.grdPairs->model()->rowCount() > 0);
    check(&design);
    design.edtLoad->setText("500000");
    design.btnSearch->click();
    QCOMPARE(design.grdPairs->model()->rowCount(), 0);
    QVERIFY(design.lblSummary->text().contains("Aw ="));
    check(&design);
    design.hide();

    // The material picker at a sliding speed above the limit of the cast irons and tin-free
    // bronzes: every casting method in the grid and the finding of the selected cast iron.
    const PickRequest request =
        ReadPickRequest(BuildMaterialText(QString::fromUtf8("СЧ18").toStdString(), 450, 3, 200, 70, 0, 0, 0, 0, 0), 6.5);
    TdlgChoiceMaterial material((kBin + "materials.dbf").toStdString(), request, &main);
    QVERIFY(material.grdMaterials->model()->rowCount() > 0);
    check(&material);
    QVERIFY(material.lblFindings->isVisible());
    QVERIFY(material.lblFindings->text().contains("m/s"));
    // A missing catalogue: its message.
    TdlgChoiceMaterial none((kBin + "no-such-materials.dbf").toStdString(), request, &main);
    check(&none);
    QVERIFY(none.lblFindings->text().contains("catalogue"));

    THelpWindow help(HelpFolder(kBin, "en"), &main);
    help.ShowTopic("512.html");
    check(&help);
    QVERIFY(!help.Browser->toPlainText().contains(kCyrillic));
  }

  void everyFindingIsEnglish() {
    for (int c = 0; c <= int(FindingCode::ThermalNotFinite); ++c) {
      const Finding f{FindingCode(c), {}};
      const QString line = QString::fromStdString(FindingText(f));
      QVERIFY2(!line.isEmpty(), qPrintable(QString::number(c)));
      QVERIFY2(!line.contains(kCyrillic), qPrintable(line));
    }
  }

  void everyValueDescriptionIsEnglish() {
    QStringList texts;
    auto add = [&texts](auto table) {
      for (const auto& row : table)
        for (std::string_view t : {row.description, row.ListingLabel(), row.unit})
          if (!t.empty()) texts << QString::fromStdString(TranslateText(t));
    };
    add(GeomValues());
    add(StrengthValues());
    add(ThermalValues());
    const QStringList left = Russian(texts);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
  }

  /// The drawing of the pair on the geometry sheet and in the DXF file: captions and title.
  void theDrawingIsEnglish() {
    CalcState st = korvex::testing::ReferenceGeometryInputs();
    st.DllDir = kBin.toStdString();
    const GeomResult r = CalcGeometry(st, AcceptProposedLengths);
    QVERIFY(r.Outcome.Completed());
    QStringList texts;
    const PairDrawing d = BuildPairDrawing(st, r);
    QVERIFY(!d.Empty());
    for (const PairShape& shape : d.Shapes) {
      if (const auto* t = std::get_if<PairText>(&shape)) texts << QString::fromStdString(t->text);
      if (const auto* t = std::get_if<PairDimension>(&shape)) texts << QString::fromStdString(t->text);
      if (const auto* t = std::get_if<PairLeader>(&shape)) texts << QString::fromStdString(t->text);
    }
    texts << QString::fromStdString(BuildPairDrawing(CalcState{}, GeomResult{}).Message);
    QVERIFY(texts.join(" ").contains("View along the wheel axis"));
    const QStringList left = Russian(texts);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
  }

  void theSheetsAreEnglish() {
    // The three sheets of the reference pair as korvex-screenshots makes them for the pictures.
    const QString dir = QDir(KORVEX_TEST_TMP).filePath("english_sheets");
    QDir(dir).removeRecursively();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVEX_LANG", "en");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TEMP", KORVEX_TEST_TMP);
    p.setProcessEnvironment(env);
    p.start(kBin + "korvex-screenshots", {dir});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    for (const char* sheet : {"Korvex_GM", "Korvex_ST", "Korvex_RS"}) {
      const QString text = Pdf(QDir(dir).filePath(QString::fromLatin1(sheet) + ".pdf"));
      QVERIFY2(text.size() > 500, sheet);
      const QStringList left = Russian(text.split('\n'));
      QVERIFY2(left.isEmpty(), qPrintable(QString::fromLatin1(sheet) + ": " + left.join(" | ")));
    }
  }

  void theKorvexCalcListingsAreEnglish() {
    for (const char* command : {"geometry", "strength", "thermal"}) {
      QProcess p;
      p.setWorkingDirectory(KORVEX_FIXTURES_DIR "/thermal");
      p.start(kBin + "korvex-calc", {"--lang", "en", command, "first.korvex_dat"});
      QVERIFY(p.waitForFinished(30000));
      const QString out = QString::fromUtf8(p.readAllStandardOutput());
      QVERIFY2(out.size() > 300, command);
      const QStringList left = Russian(out.split('\n'));
      QVERIFY2(left.isEmpty(), qPrintable(QString::fromLatin1(command) + ": " + left.join(" | ")));
    }
    // The design search, the material catalogue and a catalogue material in the strength
    // listing. The casting methods stay the catalogue's: --casting takes them as listed.
    QStringList castings;
    for (const RimMaterial& m : LoadMaterialCatalogue((kBin + "materials.dbf").toStdString()).rows)
      castings << QString::fromStdString(m.Casting);
    const QString bronze = QString::fromUtf8("БрО10Ф1"), sand = QString::fromUtf8("в песок");
    const QList<QStringList> runs = {
        {"design", "--torque", "500", "--speed", "1500", "--ratio", "20", "--material", bronze, "--casting", sand},
        {"design", "--torque", "500000", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200",
         "--sigma-f", "70"},
        {"design", "--torque", "500", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200",
         "--sigma-f", "70", "--accuracy", "zz"},
        {"design", "--torque", "500", "--speed", "1500", "--ratio", "20", "--material", bronze},
        {"materials"},
        {"strength", "first.korvex_dat", "--material", bronze, "--casting", sand},
        {"--help", "design"},
        {"--help", "materials"},
    };
    for (const QStringList& args : runs) {
      QProcess p;
      p.setWorkingDirectory(KORVEX_FIXTURES_DIR "/thermal");
      p.start(kBin + "korvex-calc", QStringList{"--lang", "en"} + args);
      QVERIFY(p.waitForFinished(60000));
      QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
      QVERIFY2(out.size() > 40, qPrintable(args.join(' ')));
      for (const QString& c : castings) out.remove(c);
      const QStringList left = Russian(out.split('\n'));
      QVERIFY2(left.isEmpty(), qPrintable(args.join(' ') + ": " + left.join(" | ")));
    }
  }
};

QTEST_MAIN(TestEnglish)
#include "qtest_english.moc"
