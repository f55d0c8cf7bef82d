// One run of the module without the host's dlopen: run mode, result file path, the host's data
// file and the state a second run starts from.
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QtTest>
#include <cstdlib>

#include "data/calc_state.h"
#include "entry/ui/form_main.h"
#include "entry/ui/module_run.h"
#include "platform/module_path.h"
#include "qtest_modal.h"
#include "session/datafile.h"

using namespace korvex;

namespace {

/// Runs the module, records the main window's run mode and closes it at once.
struct Observed {
  RunMode run;
  CalcState stateAtShow;
  QString z2Field;  ///< the geometry window's edtZ2 as the run shows it
};

Observed RunAndClose(CalcState& st, const std::optional<std::string>& hostFile) {
  Observed o;
  RunModule(st, 0, hostFile, [&](TMainForm& main) {
    o.run = main.Run;
    o.stateAtShow = st;
    // The geometry window is made when first opened: opened here, it shows the fields read.
    korvex::testing::WhenModal([](QWidget* w) { return w->objectName() == "FormGeom"; },
                               [&o](QWidget* w) {
                                 if (auto* z2 = w->findChild<QLineEdit*>("edtZ2")) o.z2Field = z2->text();
                                 korvex::testing::CloseAllModals();
                               });
    main.Links.ShowGeom();
    QTimer::singleShot(0, &main, &QDialog::reject);
  });
  return o;
}

class EnvGuard {
 public:
  EnvGuard() {
    for (const char* n : {"TEMP", "TMPDIR"})
      saved_.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
  }
  ~EnvGuard() {
    const char* names[] = {"TEMP", "TMPDIR"};
    for (int i = 0; i < 2; ++i) {
      if (saved_[i])
        qputenv(names[i], saved_[i]->c_str());
      else
        qunsetenv(names[i]);
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace

class TestModuleRun : public QObject {
  Q_OBJECT

 private slots:
  void resultFileInTemporaryFolder_data() {
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("tmpdir");
    QTest::addColumn<bool>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain, TEMP") << "/var/t"
                                 << "/other" << false << "/var/t/korvexw.tas";
    QTest::newRow("plain, TEMP with slash") << "/var/t/"
                                            << "" << false << "/var/t/korvexw.tas";
    QTest::newRow("plain, TMPDIR") << ""
                                   << "/other" << false << "/other/korvexw.tas";
    QTest::newRow("plain, neither: the user's own folder")
        << ""
        << "" << false << QString::fromStdString(PrivateTempDirectory({}) + "/korvexw.tas");
    QTest::newRow("host, blank name") << "/var/t"
                                      << "" << true << "/var/t/korvexw.tas";
  }
  void resultFileInTemporaryFolder() {
    QFETCH(QString, temp);
    QFETCH(QString, tmpdir);
    QFETCH(bool, host);
    QFETCH(QString, expected);
    EnvGuard env;
    auto set = [](const char* n, const QString& v) {
      // Qt's environment functions, which Qt Test's watchdog thread reads under the same lock.
      if (v.isEmpty())
        qunsetenv(n);
      else
        qputenv(n, v.toUtf8());
    };
    set("TEMP", temp);
    set("TMPDIR", tmpdir);
    CalcState st;
    const Observed o = RunAndClose(st, host ? std::optional<std::string>("  \t ") : std::nullopt);
    QCOMPARE(QString::fromStdString(o.run.ResultFileName), expected);
    QCOMPARE(o.run.HostMode, host);
    QVERIFY(!o.run.ResultsReady);
  }

  void hostFileIsReadAndReceivesResults() {
    const std::string path = std::string(KORVEX_TEST_TMP) + "/module_run_host.korvex_dat";
    {
      CalcState src;
      PrepareStateForNewRun(src);
      src.Z1 = 2;
      src.Z2 = 41;
      src.M = 5;
      src.Q = 12.5;
      src.HRCHB = 50;
      src.Th = 800;
      src.VariantCalc = TVariantCalc::vcAw;
      src.Aw = 140;
      WriteDataFile(src, path);
    }
    CalcState st;
    const Observed o = RunAndClose(st, path);
    QCOMPARE(o.run.ResultFileName, path);
    QVERIFY(o.run.HostMode);
    QCOMPARE(o.stateAtShow.HRCHB, 50);
    QCOMPARE(o.z2Field, QString("41"));  // the geometry window opens with the host's data
    QCOMPARE(o.stateAtShow.Th, 800.0);
    QCOMPARE(o.stateAtShow.VariantCalc, TVariantCalc::vcAw);
    QVERIFY(!o.stateAtShow.VariantPending);  // the file brings its own variant
  }

  void missingHostFileTakesDefaults() {
    CalcState st;
    const std::string path = std::string(KORVEX_TEST_TMP) + "/module_run_missing.korvex_dat";
    std::remove(path.c_str());
    const Observed o = RunAndClose(st, path);
    QCOMPARE(o.run.ResultFileName, path);
    QVERIFY(!o.stateAtShow.VariantPending);  // read as a file without keys
    QCOMPARE(o.stateAtShow.HRCHB, 45);
  }

  void windowsInTheirOrderAndOpenedByTheButtons() {
    CalcState st;
    QStringList atStart, windows, opened;
    auto dialogsOf = [](TMainForm& main) {
      QStringList names;
      for (QObject* c : main.children())
        if (auto* d = qobject_cast<QDialog*>(c); d && d->objectName() != "SaveDialog")
          names << d->objectName();
      return names;
    };
    RunModule(st, 0, std::nullopt, [&](TMainForm& main) {
      atStart = dialogsOf(main);
      for (const char* name : {"FormVariantCalc", "FormGeom", "FormStrength", "FormResource"}) {
        // The window itself, or a message it shows over itself on opening (the thermal window
        // reports its default data, for example).
        const QString wanted = QString::fromLatin1(name);
        korvex::testing::WhenModal(
            [wanted](QWidget* w) {
              for (QWidget* p = w; p; p = p->parentWidget())
                if (p->objectName() == wanted) return true;
              return false;
            },
            [&opened, wanted](QWidget*) {
              opened << wanted;
              korvex::testing::CloseAllModals();
            });
        if (wanted == "FormVariantCalc")
          main.Links.ShowVariantCalc();
        else if (wanted == "FormGeom")
          main.Links.ShowGeom();
        else if (wanted == "FormStrength")
          main.btnStrCalcClick();
        else
          main.btnTimeCalcClick();
      }
      windows = dialogsOf(main);
      QTimer::singleShot(0, &main, &QDialog::reject);
    });
    // Only the main window is made at the start; the others when first opened (the oil dialog
    // with the thermal window that opens it).
    QCOMPARE(atStart, QStringList{});
    QCOMPARE(windows,
             (QStringList{"FormVariantCalc", "FormGeom", "FormStrength", "dlgChoiceOil", "FormResource"}));
    QCOMPARE(opened, (QStringList{"FormVariantCalc", "FormGeom", "FormStrength", "FormResource"}));
  }

  // Qt's own dialogs speak Russian during a run whatever the session's language: their texts
  // from Qt's translations, the file types by the Russian locale; both end with the run.
  void qtDialogsInRussianDuringTheRun() {
    CalcState st;
    const QLocale before;
    QString header;
    QLocale::Language during = QLocale::AnyLanguage;
    RunModule(st, 0, std::nullopt, [&](TMainForm& main) {
      header = QCoreApplication::translate("QFileSystemModel", "Name");
      during = QLocale().language();
      QTimer::singleShot(0, &main, &QDialog::reject);
    });
    QCOMPARE(header, QString::fromUtf8("Имя"));
    QCOMPARE(during, QLocale::Russian);
    QCOMPARE(QLocale().name(), before.name());
    QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), QString("Name"));
  }

  void secondRunStartsFromTheResetState() {
    CalcState st;
    RunModule(st, 0, std::nullopt, [&](TMainForm& main) {
      // What the first run leaves behind.
      st.CalcStage = 3;
      st.DataFileName = "/data/first.korvex_dat";
      st.HRCHB = 12;
      st.D2 = 82;
      st.U = 20.5;
      st.KoefC = 4;
      st.VariantPending = false;
      main.Run.ResultsReady = true;
      QTimer::singleShot(0, &main, &QDialog::reject);
    });
    const Observed o = RunAndClose(st, std::nullopt);
    QCOMPARE(o.stateAtShow.CalcStage, 0);
    QCOMPARE(o.stateAtShow.DataFileName, std::string("default.korvex_dat"));
    QCOMPARE(o.stateAtShow.HRCHB, 45);
    QVERIFY(o.stateAtShow.VariantPending);
    QVERIFY(!o.run.ResultsReady);
    QCOMPARE(o.stateAtShow.D2, 82.0);  // geometry results wait for the next calculation
    QCOMPARE(o.stateAtShow.U, 20.5);
    QCOMPARE(o.stateAtShow.KoefC, 4.0);
  }
};

QTEST_MAIN(TestModuleRun)
#include "qtest_module_run.moc"
