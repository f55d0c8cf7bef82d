// One host run played as a user: a new calculation of the reference pair, its geometry report,
// the strength check and the thermal check, each report closed; then the calculation stage and
// the host result file.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "data/calc_state.h"
#include "entry/ui/module_run.h"
#include "file_bytes.h"
#include "qtest_host_play.h"
#include "support/codepage.h"

using korvex::testing::EnterReferencePair;
using korvex::testing::Find;
using korvex::testing::MainWith;
using korvex::testing::Named;
using korvex::testing::Retype;
using korvex::testing::Section;
using korvex::testing::WhenModal;

class EndToEndTest : public QObject {
  Q_OBJECT
  QStringList steps;
  bool timedOut = false;

  void CloseReport(const char* step) {
    WhenModal(
        Named("frSCalcReport"),
        [this, step](QWidget* report) {
          steps << step;
          Find<QPushButton>(report, "btnCancel")->click();
        },
        &timedOut);
  }

  void PlayThermal(QWidget* main) {
    WhenModal(
        Named("FormResource"),
        [this](QWidget* w) {
          steps << "thermal";
          Retype(Find<QLineEdit>(w, "edtGr"), "120");
          Retype(Find<QLineEdit>(w, "edtGm"), "6");
          CloseReport("thermal report");
          Find<QToolButton>(w, "siCalc")->click();
          WhenModal(
              Named("MainForm"),
              [this](QWidget* again) {
                steps << "exit";
                Find<QAction>(again, "miExit")->trigger();
              },
              &timedOut);
          Find<QToolButton>(w, "siGoMain")->click();
        },
        &timedOut);
    Find<QPushButton>(main, "btnTimeCalc")->click();
  }

  void PlayStrength(QWidget* main) {
    WhenModal(
        Named("FormStrength"),
        [this](QWidget* w) {
          steps << "strength";
          Retype(Find<QLineEdit>(w, "edtTh"), "500");
          Retype(Find<QLineEdit>(w, "edtNved"), "1500");
          Retype(Find<QLineEdit>(w, "edtMaterial"), "БрА9Ж3Л");
          Retype(Find<QLineEdit>(w, "edtSigmaHd"), "200");
          Retype(Find<QLineEdit>(w, "edtSigmaFd"), "70");
          CloseReport("strength report");
          Find<QToolButton>(w, "siCalc")->click();
          WhenModal(
              MainWith("btnTimeCalc"), [this](QWidget* again) { PlayThermal(again); }, &timedOut);
          Find<QToolButton>(w, "siGoMain")->click();
        },
        &timedOut);
    Find<QPushButton>(main, "btnStrCalc")->click();
  }

  void PlayGeometry(QWidget* main) {
    WhenModal(
        Named("FormVariantCalc"),
        [this](QWidget* variant) {
          WhenModal(
              Named("FormGeom"),
              [this](QWidget* geom) {
                steps << "geometry";
                if (!EnterReferencePair(geom)) return;
                WhenModal(
                    Named("dlgInputLenWorm"), [](QWidget* len) { Find<QPushButton>(len, "btnOk")->click(); },
                    &timedOut);
                Find<QToolButton>(geom, "siCalc")->click();
                CloseReport("geometry report");
                Find<QToolButton>(geom, "siViewResult")->click();
                WhenModal(
                    MainWith("btnStrCalc"), [this](QWidget* again) { PlayStrength(again); }, &timedOut);
                Find<QToolButton>(geom, "siGoMain")->click();
              },
              &timedOut);
          Find<QPushButton>(variant, "btnVarX")->click();
        },
        &timedOut);
    // A new calculation: the variant dialog, then the geometry window.
    Find<QAction>(main, "miNew")->trigger();
  }

 private slots:
  void geometryStrengthThermalInOneHostRun() {
    korvex::CalcState& st = korvex::TheCalcState();
    st.DllDir = std::string(KORVEX_BIN_DIR) + "/";  // templates and catalogues of the build
    const QString file = QString(KORVEX_TEST_TMP) + "/end_to_end.korvex_dat";
    QFile::remove(file);
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));  // an empty data file of the host
    }
    WhenModal(
        Named("MainForm"), [this](QWidget* main) { PlayGeometry(main); }, &timedOut);
    const korvex::ModuleRunResult r = korvex::RunModule(st, 0, file.toStdString());

    QVERIFY(!timedOut);
    QCOMPARE(steps, (QStringList{"geometry", "geometry report", "strength", "strength report", "thermal",
                                 "thermal report", "exit"}));
    QCOMPARE(st.CalcStage, 3);
    QVERIFY(r.ResultsReady);
    QCOMPARE(QString::fromStdString(r.ResultFileName), file);

    const auto bytes = korvex::testing::TryReadBytes(file.toStdString());
    QVERIFY(bytes);
    const QStringList lines = QString::fromStdString(korvex::Cp1251ToUtf8(*bytes)).split("\r\n");
    QCOMPARE(lines.first(), QString("[CalcData]"));
    QVERIFY(Section(lines, "CalcData").contains("Aw=125.000"));
    const QStringList strength = Section(lines, "IniStrengthData");
    QVERIFY2(strength.filter(QRegularExpression(R"(^Th=\s*500\.000$)")).size() == 1,
             qPrintable(strength.join('|')));
    QVERIFY(strength.contains("Mater_Gears=БрА9Ж3Л"));
    const QStringList thermal = Section(lines, "IniResourceData");
    QVERIFY2(thermal.contains("Mark_Oil=И-Т-Д-320"), qPrintable(thermal.join('|')));
    QVERIFY(thermal.filter(QRegularExpression(R"(^Gr=\s*120\.000$)")).size() == 1);
  }

  // A user's plain environment names no temporary folder; the result file then goes into the
  // user's own folder and the whole sequence is reachable.
  void plainRunWithoutTemporaryFolderReachesThermal() {
    const QByteArray temp = qgetenv("TEMP"), tmpdir = qgetenv("TMPDIR");
    qunsetenv("TEMP");
    qunsetenv("TMPDIR");
    steps.clear();
    korvex::CalcState& st = korvex::TheCalcState();
    st.DllDir = std::string(KORVEX_BIN_DIR) + "/";
    WhenModal(
        Named("MainForm"), [this](QWidget* main) { PlayGeometry(main); }, &timedOut);
    const korvex::ModuleRunResult r = korvex::RunModule(st, 0, std::nullopt);
    if (!temp.isNull()) qputenv("TEMP", temp);
    if (!tmpdir.isNull()) qputenv("TMPDIR", tmpdir);

    QVERIFY(!timedOut);
    QCOMPARE(steps, (QStringList{"geometry", "geometry report", "strength", "strength report", "thermal",
                                 "thermal report", "exit"}));
    QCOMPARE(st.CalcStage, 3);
    QVERIFY(r.ResultsReady);
    QVERIFY2(QString::fromStdString(r.ResultFileName).startsWith("/tmp/korvex-"), r.ResultFileName.c_str());
    const auto bytes = korvex::testing::TryReadBytes(r.ResultFileName);
    QVERIFY(bytes);
    QVERIFY(bytes->starts_with("[CalcData]"));
  }
};

QTEST_MAIN(EndToEndTest)
#include "qtest_end_to_end.moc"
