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
#include <QJsonDocument>
#include <QJsonObject>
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
#include "data/catalogue_files.h"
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
#include "materials/material.h"
#include "materials/material_catalogue.h"
#include "materials/material_pick.h"
#include "materials/ui/dlg_choice_material.h"
#include "qtest_modal.h"
#include "reference_pair.h"
#include "report/ui/form_report.h"
#include "report/ui/geometry_sheet.h"
#include "report/ui/report_engine.h"
#include "search/ui/form_design.h"
#include "session/finding_text.h"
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
  QStringList data = {QStringLiteral("БрА9Ж3Л"),
                      QStringLiteral("Редуктор червячный РЧ-125"),
                      QStringLiteral("Привод ленточного конвейера"),
                      QStringLiteral("Привод конвейера"),
                      QStringLiteral("Редуктор Ч-200, первый тепловой расчет"),
                      QStringLiteral("БрО10Ф1"),
                      QStringLiteral("Червячная передача редуктора Ч-125")};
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
        ReadPickRequest(BuildMaterialText({.Name = QString::fromUtf8("СЧ18").toStdString(),
                                           .Group = 3,
                                           .SigmaHd = 200,
                                           .SigmaFd = 70,
                                           .Hardness = 450}),
                        6.5);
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
    const GeomResult r = CalcGeometry(st, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(st.DllDir));
    QVERIFY(r.Outcome.Completed());
    QStringList texts;
    const PairDrawing d = BuildPairDrawing(st, r);
    QVERIFY(!d.Empty());
    for (const PairShape& shape : d.Shapes) {
      if (const auto* t = std::get_if<PairText>(&shape)) texts << QString::fromStdString(t->label.text);
      if (const auto* t = std::get_if<PairDimension>(&shape)) texts << QString::fromStdString(t->label.text);
      if (const auto* t = std::get_if<PairLeader>(&shape)) texts << QString::fromStdString(t->label.text);
    }
    texts << QString::fromStdString(BuildPairDrawing(CalcState{}, GeomResult{}).Message);
    QVERIFY(texts.join(" ").contains("View along the wheel axis"));
    const QStringList left = Russian(texts);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
  }

  void theProposedFileNamesAreEnglish() {
    // The name the sheet window proposes for its PDF and DXF files.
    CalcState st;
    st.DllDir = kBin.toStdString();
    st.Z1 = 2;
    st.Z2 = 40;
    st.M = 6.3;
    TCalcReport report;
    QString proposed;
    const auto came = korvex::testing::WhenModal<TfrSCalcReport>([&](TfrSCalcReport* w) {
      proposed = w->ProposedName;
      w->reject();
    });
    ShowGeometryReport(nullptr, report, st, GeomResult{});
    QVERIFY(*came);
    QCOMPARE(proposed, QStringLiteral("Geometry 2-40-6.3"));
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
  }

  void jsonUnitsAreSiSymbolsInEveryLanguage() {
    // A script reads the units without knowing the interface language: the same SI symbols in
    // Russian and English, no Russian letter among them.
    const QList<QStringList> runs = {
        {"thermal", KORVEX_FIXTURES_DIR "/thermal/fan.korvex_dat", "--json"},
        {"design", "--torque", "500", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200",
         "--sigma-f", "70", "--json"},
        {"oils", "--json"},
        {"materials", "--json"},
    };
    for (const QStringList& args : runs) {
      QJsonObject units[2];
      for (int lang = 0; lang < 2; ++lang) {
        QProcess p;
        p.start(kBin + "korvex-calc", QStringList{"--lang", lang ? "en" : "ru"} + args);
        QVERIFY(p.waitForFinished(120000));
        const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
        QCOMPARE(doc.object().value("format").toString(), QStringLiteral("korvex-calc/3"));
        QVERIFY2(doc.object().contains("completed") && doc.object().contains("reason"), qPrintable(args[0]));
        units[lang] = doc.object().value("units").toObject();
      }
      QVERIFY2(!units[0].isEmpty(), qPrintable(args[0]));
      QCOMPARE(units[0], units[1]);
      const QString text = QString::fromUtf8(QJsonDocument(units[0]).toJson());
      QVERIFY2(!text.contains(kCyrillic), qPrintable(text));
      if (args[0] == "thermal") {
        for (const char* si : {"\"mm\"", "\"N·m\"", "\"MPa\"", "\"°C\"", "\"rev/min\"", "\"W/(m²·°C)\""})
          QVERIFY2(text.contains(QString::fromUtf8(si)), si);
      }
    }
  }

  void everyKorvexCalcRunIsEnglish_data() {
    // Every command and every way a run ends: listings, JSON, help, the usage errors, the stops
    // of a calculation and the catalogues that cannot be read. Standard output and standard
    // error are read together; only data keep their letters (grades, designations, subjects).
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    const QString calc = QStringLiteral(KORVEX_FIXTURES_DIR "/calc/");
    const QString thermal = QStringLiteral(KORVEX_FIXTURES_DIR "/thermal/");
    const QString strength = QStringLiteral(KORVEX_FIXTURES_DIR "/strength/");
    const QString ref = calc + "reference.korvex_dat", first = thermal + "first.korvex_dat";
    const QString tmp = QStringLiteral(KORVEX_TEST_TMP "/english_calc/");
    QDir().mkpath(tmp + "bare/translations");
    QFile::remove(tmp + "bare/translations/en");
    QFile::link(kBin + "translations/en", tmp + "bare/translations/en");
    const QString bronze = QString::fromUtf8("БрО10Ф1"), brass = QString::fromUtf8("БрА9Ж3Л");
    const QStringList load = {"--torque", "500", "--speed", "1500", "--ratio", "20"};
    const QStringList group = {"--group", "1", "--sigma-h", "200", "--sigma-f", "70"};
    struct Run {
      const char* tag;
      QStringList args;
      int exit;
    };
    const std::vector<Run> runs = {
        {"usage", {}, 2},
        {"unknown command", {"frobnicate"}, 2},
        {"help", {"--help"}, 0},
        {"version", {"--version"}, 0},
        {"help geometry", {"--help", "geometry"}, 0},
        {"help strength", {"strength", "--help"}, 0},
        {"help thermal", {"--help", "thermal"}, 0},
        {"help oils", {"--help", "oils"}, 0},
        {"help materials", {"--help", "materials"}, 0},
        {"help design", {"--help", "design"}, 0},
        {"help drawing", {"--help", "drawing"}, 0},
        {"geometry json", {"geometry", ref, "--json"}, 0},
        {"geometry variables", {"geometry", ref, "--variables"}, 0},
        {"strength json", {"strength", strength + "reference.korvex_dat", "--json"}, 0},
        {"thermal json", {"thermal", first, "--json"}, 0},
        {"thermal fan", {"thermal", thermal + "fan.korvex_dat"}, 0},
        {"thermal variables", {"thermal", first, "--variables"}, 0},
        {"thermal oil", {"thermal", first, "--oil", "nonesuch"}, 2},
        {"thermal group 4", {"thermal", thermal + "group4.korvex_dat"}, 1},
        {"missing file", {"geometry", "no-such-file.korvex_dat"}, 2},
        {"missing file json", {"thermal", "no-such-file.korvex_dat", "--json"}, 2},
        {"folder as file", {"geometry", calc}, 2},
        {"no file", {"geometry"}, 2},
        {"two files", {"strength", ref, ref}, 2},
        {"unknown option", {"geometry", ref, "--fast"}, 2},
        {"option twice", {"geometry", ref, "--b1", "110", "--b1", "111"}, 2},
        {"option without value", {"geometry", ref, "--b1"}, 2},
        {"b1 alone", {"geometry", ref, "--b1", "110"}, 2},
        {"b1 not a number", {"geometry", ref, "--b1", "abc", "--b2", "45"}, 2},
        {"b1 out of range", {"geometry", ref, "--b1", "105", "--b2", "45"}, 2},
        {"json and variables", {"geometry", ref, "--json", "--variables"}, 2},
        {"host alone", {"geometry", ref, "--host"}, 2},
        {"set malformed", {"geometry", ref, "--set", "Z2"}, 2},
        {"set without value", {"geometry", ref, "--set"}, 2},
        {"set unknown key", {"geometry", ref, "--set", "IniData.Nonesuch=1"}, 2},
        {"set integer", {"geometry", ref, "--set", "IniData.Z2=4.5"}, 2},
        {"set real", {"geometry", ref, "--set", "IniData.M=five"}, 2},
        {"set name", {"geometry", ref, "--set", "IniData.TypeWorm=ZZ"}, 2},
        {"module dir missing", {"geometry", ref, "--module-dir", "no-such-folder"}, 2},
        {"module dir without dictionary", {"geometry", ref, "--module-dir", calc}, 2},
        {"result file unwritable", {"geometry", ref, "--result-file", tmp + "no-such-dir/x.tas"}, 1},
        {"accuracy invalid", {"geometry", calc + "accuracy_invalid.korvex_dat"}, 1},
        {"shift out of range", {"geometry", calc + "shift_stop.korvex_dat", "--json"}, 1},
        {"empty file", {"geometry", calc + "empty.korvex_dat"}, 1},
        {"negative counts", {"geometry", calc + "negative.korvex_dat"}, 1},
        {"pointed", {"geometry", calc + "pointed.korvex_dat", "--check"}, 0},
        {"no speed", {"strength", strength + "no_speed.korvex_dat"}, 1},
        {"coarse worm", {"strength", strength + "coarse_worm.korvex_dat", "--check"}, 1},
        {"material", {"strength", first, "--material", bronze, "--casting", "sand mould"}, 0},
        {"material needs casting", {"strength", first, "--material", bronze}, 2},
        {"material unknown casting", {"strength", first, "--material", bronze, "--casting", "pressed"}, 2},
        {"material unknown", {"strength", first, "--material", "nonesuch"}, 2},
        {"material empty", {"strength", first, "--material", " "}, 2},
        {"casting alone", {"strength", first, "--casting", "sand mould"}, 2},
        {"oils", {"oils"}, 0},
        {"oils json", {"oils", "--json"}, 0},
        {"oils extra", {"oils", "extra"}, 2},
        {"oils no catalogue", {"oils", "--module-dir", tmp + "bare", "--json"}, 1},
        {"materials", {"materials"}, 0},
        {"materials json", {"materials", "--json"}, 0},
        {"materials no catalogue", {"materials", "--module-dir", tmp + "bare"}, 1},
        {"thermal no oil catalogue", {"thermal", first, "--module-dir", tmp + "bare"}, 1},
        {"design", load + group, 0},
        {"design json", load + group + QStringList{"--json", "--fan"}, 0},
        {"design material", load + QStringList{"--material", bronze, "--casting", "в кокиль"}, 0},
        {"design material needs casting", load + QStringList{"--material", bronze}, 2},
        {"design peak",
         load + QStringList{"--material", bronze, "--casting", "в кокиль", "--peak", "3", "--json"}, 0},
        {"design peak below one",
         load + QStringList{"--material", bronze, "--casting", "в кокиль", "--peak", "0.5"}, 2},
        {"design peak typed", load + group + QStringList{"--peak", "2"}, 2},
        {"design no fit",
         {"--torque", "500000", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200",
          "--sigma-f", "70", "--json"},
         1},
        {"design no pair in the row", load.mid(0, 4) + QStringList{"--ratio", "3"} + group, 1},
        {"design torque and power", load + group + QStringList{"--power", "5"}, 2},
        {"design neither",
         {"--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200", "--sigma-f", "70"},
         2},
        {"design power zero",
         {"--power", "0", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200", "--sigma-f",
          "70"},
         2},
        {"design no speed", {"--torque", "500", "--ratio", "20"}, 2},
        {"design no ratio", {"--torque", "500", "--speed", "1500"}, 2},
        {"design no material", load, 2},
        {"design both materials", load + group + QStringList{"--material", brass}, 2},
        {"design accuracy", load + group + QStringList{"--accuracy", "zz"}, 2},
        {"design worm type", load + group + QStringList{"--worm-type", "ZZ"}, 2},
        {"design top", load + group + QStringList{"--top", "0"}, 2},
        {"design pick alone", load + group + QStringList{"--pick", "2"}, 2},
        {"design extra", load + group + QStringList{"extra"}, 2},
        {"design pick beyond",
         load + group + QStringList{"--write-datafile", tmp + "d.korvex_dat", "--pick", "900"}, 1},
        {"design unwritable",
         load + group + QStringList{"--write-datafile", tmp + "no-such-dir/d.korvex_dat"}, 1},
        {"design writes", load + group + QStringList{"--write-datafile", tmp + "d.korvex_dat"}, 0},
        {"drawing no dxf", {"drawing", ref}, 2},
        {"drawing over data", {"drawing", ref, "--dxf", ref}, 2},
        {"drawing stopped", {"drawing", calc + "shift_stop.korvex_dat", "--dxf", tmp + "s.dxf"}, 1},
        {"drawing unwritable", {"drawing", ref, "--dxf", tmp + "no-such-dir/x.dxf"}, 1},
        {"drawing", {"drawing", ref, "--dxf", tmp + "x.dxf"}, 0},
        {"drawing sheet pdf", {"drawing", ref, "--sheet", "worm", "--pdf", tmp + "w.pdf"}, 0},
        {"drawing unknown sheet", {"drawing", ref, "--sheet", "nonesuch", "--dxf", tmp + "y.dxf"}, 2},
        {"drawing dxf and pdf", {"drawing", ref, "--dxf", tmp + "a.dxf", "--pdf", tmp + "b.pdf"}, 2},
        {"set duty mode", {"strength", ref, "--set", "IniStrengthData.DutyMode=zz"}, 2},
        {"negative life", {"strength", ref, "--set", "IniStrengthData.LifeHours=-5"}, 1},
    };
    for (const Run& r : runs) {
      QStringList args = r.args;
      if (QString::fromLatin1(r.tag).startsWith("design")) args.prepend("design");
      QTest::newRow(r.tag) << args << r.exit;
    }
  }

  void everyKorvexCalcRunIsEnglish() {
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QProcess p;
    p.setWorkingDirectory(KORVEX_FIXTURES_DIR "/calc");
    p.start(kBin + "korvex-calc", QStringList{"--lang", "en"} + args);
    QVERIFY(p.waitForFinished(120000));
    QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QVERIFY2(out.size() > 20, qPrintable(out));
    QCOMPARE(p.exitCode(), exit);
    // The JSON names a catalogue's casting method as the catalogue does, in every language.
    if (args.contains("--json"))
      for (const RimMaterial& m : LoadMaterialCatalogue((kBin + "materials.dbf").toStdString()).rows)
        out.remove(QString::fromStdString(m.Casting));
    const QStringList left = Russian(out.split('\n'));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
  }
};

QTEST_MAIN(TestEnglish)
#include "qtest_english.moc"
