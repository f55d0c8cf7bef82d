// The module as a host uses it: KorvexW.so loaded with dlopen, the host entry point called with
// a data file, and a user played through a new calculation of the reference pair.
#include <dlfcn.h>
#include <limits.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cstring>

#include "file_bytes.h"
#include "qtest_host_play.h"
#include "support/codepage.h"

using korvex::testing::EnterReferencePair;
using korvex::testing::Find;
using korvex::testing::MainWith;
using korvex::testing::Named;
using korvex::testing::Section;
using korvex::testing::WhenModal;

namespace {

using HostRunFn = bool (*)(uintptr_t, char*, const char**);
using RunFn = void (*)(uintptr_t);

QStringList Lines(const QByteArray& cp1251) {
  QStringList l = QString::fromStdString(korvex::Cp1251ToUtf8(cp1251.toStdString())).split("\r\n");
  while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

}  // namespace

class TestHostDlopen : public QObject {
  Q_OBJECT

  void* lib = nullptr;
  HostRunFn hostRun = nullptr;
  RunFn run = nullptr;

  /// What a played calculation saw.
  struct Played {
    QStringList steps;
    QString lengths, course;
    bool timedOut = false;
  };

  /// Sets up a user who starts a calculation from the main window (the menu's "Новый расчет" or
  /// the geometry button), chooses the variant by shift coefficient, types the reference pair
  /// Z1 2, Z2 40, module 5 on page 1, calculates on page 2, confirms the proposed lengths, goes
  /// back to the main window and leaves the module.
  void PlayReferencePair(Played& p, bool viaNewCalculation) {
    WhenModal(
        Named("MainForm"),
        [&p, viaNewCalculation](QWidget* main) {
          p.steps << "main";
          WhenModal(
              Named("FormVariantCalc"),
              [&p](QWidget* variant) {
                p.steps << "variant";
                WhenModal(
                    Named("FormGeom"),
                    [&p](QWidget* geom) {
                      p.steps << "geom";
                      if (!EnterReferencePair(geom)) return;
                      WhenModal(
                          Named("dlgInputLenWorm"),
                          [&p](QWidget* len) {
                            p.steps << "lengths";
                            p.lengths = Find<QLineEdit>(len, "edtB1")->text() + " " +
                                        Find<QLineEdit>(len, "edtB2")->text();
                            Find<QPushButton>(len, "btnOk")->click();
                          },
                          &p.timedOut);
                      Find<QToolButton>(geom, "siCalc")->click();
                      auto* list = Find<QListWidget>(geom, "lbxCourseCalc");
                      p.course = list->count() ? list->item(0)->text() : QString();
                      // The geometry report opens over the window.
                      WhenModal(
                          Named("frSCalcReport"),
                          [&p](QWidget* report) {
                            p.steps << "report";
                            report->close();
                          },
                          &p.timedOut);
                      Find<QToolButton>(geom, "siViewResult")->click();
                      // Back in the main window once the geometry button's handler has opened
                      // the way to the strength calculation.
                      WhenModal(
                          MainWith("btnStrCalc"),
                          [&p](QWidget* again) {
                            p.steps << "close";
                            Find<QAction>(again, "miExit")->trigger();
                          },
                          &p.timedOut);
                      Find<QToolButton>(geom, "siGoMain")->click();
                    },
                    &p.timedOut);
                Find<QPushButton>(variant, "btnVarX")->click();
              },
              &p.timedOut);
          if (viaNewCalculation)
            Find<QAction>(main, "miNew")->trigger();
          else
            Find<QPushButton>(main, "btnGeomCalc")->click();
        },
        &p.timedOut);
  }

  void CheckPlayed(const Played& p) {
    QVERIFY(!p.timedOut);
    QCOMPARE(p.steps, (QStringList{"main", "variant", "geom", "lengths", "report", "close"}));
    QCOMPARE(p.lengths, QString("106 45"));
    QCOMPARE(
        p.course,
        QString::fromUtf8("Контролируемые, измерительные параметры и параметры качества зацепления в норме"));
  }

  static QStringList FileLines(const QString& path) {
    const auto bytes = korvex::testing::TryReadBytes(path.toStdString());
    if (!bytes) return {};
    return Lines(QByteArray::fromStdString(*bytes));
  }

  static QString FreshTemp(const char* name) {
    const QString dir = QString(KORVEX_TEST_TMP) + "/" + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    qputenv("TEMP", dir.toLocal8Bit());
    return dir;
  }

 private slots:
  void initTestCase() {
    const QByteArray path = QByteArray(KORVEX_BIN_DIR) + "/KorvexW.so";
    lib = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(lib, dlerror());
    hostRun = reinterpret_cast<HostRunFn>(dlsym(lib, "PelvanRun_KorvexCalc"));
    run = reinterpret_cast<RunFn>(dlsym(lib, "Run_KorvexCalc"));
    QVERIFY(hostRun && run);
  }

  void nullPointersGiveCleanFalse() {
    char buf[PATH_MAX] = "";
    const char* material = "untouched";
    QVERIFY(!hostRun(0, nullptr, &material));
    QCOMPARE(material, "untouched");
    QVERIFY(!hostRun(0, buf, nullptr));
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);  // no window was made
  }

  void newCalculationForTheHostsFile() {
    const QString file = QString(KORVEX_TEST_TMP) + "/host_dlopen.korvex_dat";
    QFile::remove(file);
    QVERIFY(QFile::copy(QString(KORVEX_FIXTURES_DIR) + "/calc/reference.korvex_dat", file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    Played played;
    PlayReferencePair(played, true);

    char buf[PATH_MAX];
    std::strcpy(buf, file.toLocal8Bit().constData());
    const char* material = nullptr;
    const bool ok = hostRun(0, buf, &material);
    CheckPlayed(played);
    QVERIFY(ok);
    QCOMPARE(QString::fromLocal8Bit(buf), file);

    // Material of the reset state: 29 positions, no name, hardness 45, group 1, zero stresses.
    QVERIFY(material);
    const QStringList pos = QString::fromLatin1(material).split('#');
    QCOMPARE(pos.size(), 30);
    QCOMPARE(pos[0], QString("_"));
    QCOMPARE(pos[3], QString("45"));
    QCOMPARE(pos[15].toDouble(), 0.0);
    QCOMPARE(pos[19].toDouble(), 0.0);
    QCOMPARE(pos[23], QString("1"));

    // The result file: the section CalcData as the reference gives it, then (host mode) the
    // initial data of the new calculation.
    const auto bytes = korvex::testing::TryReadBytes(file.toStdString());
    QVERIFY(bytes);
    const QStringList lines = Lines(QByteArray::fromStdString(*bytes));
    QFile expectedFile(QString(KORVEX_FIXTURES_DIR) + "/result_file/reference_calcdata.txt");
    QVERIFY(expectedFile.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList expected;
    for (const QString& l : QString::fromUtf8(expectedFile.readAll()).split('\n'))
      if (!l.isEmpty() && !l.startsWith('#')) expected << l;
    const QStringList calcData = Section(lines, "CalcData");
    QCOMPARE(calcData.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
      // The roller table beside the module may give other rollers than the fixture's "none".
      if (expected[i].startsWith("Dr=") || expected[i].startsWith("Mr=")) continue;
      QCOMPARE(calcData[i], expected[i]);
    }
    QCOMPARE(lines.first(), QString("[CalcData]"));
    const QStringList ini = Section(lines, "IniData");
    QVERIFY(ini.contains("Z1=2"));
    QVERIFY(ini.contains("Z2=40"));
    QVERIFY(ini.contains("VariantCalc=vcX"));
    QVERIFY(!lines.contains("S1=Reference pair"));  // a new calculation starts with an empty subject
    QVERIFY(!Section(lines, "IniSTrengthData").isEmpty());
  }

  void blankNameGivesTheTemporaryResultFile() {
    const QString temp = FreshTemp("host_dlopen_blank");
    Played played;
    PlayReferencePair(played, false);
    char buf[PATH_MAX] = " ";
    const char* material = nullptr;
    QVERIFY(hostRun(0, buf, &material));
    CheckPlayed(played);
    QCOMPARE(QString::fromLocal8Bit(buf), temp + "/korvexw.tas");
    const QStringList lines = FileLines(temp + "/korvexw.tas");
    QVERIFY(Section(lines, "CalcData").contains("Aw=125.000"));
    QVERIFY(Section(lines, "IniData").contains("Z2=40"));  // host mode: the inputs too
  }

  void plainRunWritesOnlyTheResults() {
    const QString temp = FreshTemp("host_dlopen_plain");
    Played played;
    PlayReferencePair(played, false);
    run(0);
    CheckPlayed(played);
    const QStringList lines = FileLines(temp + "/korvexw.tas");
    QVERIFY(Section(lines, "CalcData").contains("Aw=125.000"));
    QVERIFY(Section(lines, "IniData").isEmpty());
    QVERIFY(Section(lines, "IniStrengthData").isEmpty());
  }

  void secondCallStartsReset() {
    // The previous call completed a geometry calculation; this one starts at stage 0 with the
    // default data-file name and hands nothing back when no calculation is made.
    bool strengthOpen = true, writeOpen = true, timedOut = false;
    WhenModal(
        Named("MainForm"),
        [&](QWidget* main) {
          strengthOpen = Find<QPushButton>(main, "btnStrCalc")->isEnabled();
          writeOpen = Find<QAction>(main, "miWrite")->isEnabled();
          Find<QAction>(main, "miExit")->trigger();
        },
        &timedOut);
    char buf[PATH_MAX] = "   ";
    const char* material = nullptr;
    QVERIFY(!hostRun(0, buf, &material));
    QVERIFY(!timedOut);
    QVERIFY(!strengthOpen);
    QVERIFY(!writeOpen);
    QCOMPARE(buf, "   ");  // the buffer is left as it was
    QVERIFY(material && std::strlen(material) > 29);
    const QString first = QString::fromLatin1(material);

    // The plain entry point runs too and returns when the main window closes.
    WhenModal(
        Named("MainForm"), [](QWidget* main) { Find<QAction>(main, "miExit")->trigger(); }, &timedOut);
    run(0);
    QVERIFY(!timedOut);
    QCOMPARE(QString::fromLatin1(material), first);  // valid until the next host call
  }
};

QTEST_MAIN(TestHostDlopen)
#include "qtest_host_dlopen.moc"
