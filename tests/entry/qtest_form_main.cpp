// The main window: creation step, the enabling rules of the three calculation buttons, the file
// commands of the initial data and the shortcuts.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "data/calc_state.h"
#include "entry/ui/form_main.h"
#include "qtest_modal.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/errors.h"

using namespace korvex;
using korvex::testing::AcceptFileName;
using korvex::testing::Named;
using korvex::testing::StopModalWatchers;
using korvex::testing::WhenModal;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

/// A data file that exists (empty), in a folder of this test program's own: the shared scratch
/// folder may be made unwritable for a moment by a test running beside this one.
std::string ExistingFile(const char* name) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot make %s", qPrintable(path));
  return path.toStdString();
}
}  // namespace

class TestFormMain : public QObject {
  Q_OBJECT

  CalcState st;
  QStringList calls;  ///< what the links were asked to do, in order
  int stageAfterGeom = 1;
  int stageAfterStrength = 2;

  /// A main window whose links record their calls; the geometry "window" ends with the stage
  /// the test chose.
  std::unique_ptr<TMainForm> MakeForm() {
    auto f = std::make_unique<TMainForm>(st);
    f->Links.ShowVariantCalc = [this] { calls << "variant"; };
    f->Links.SetGeomNewCalculation = [this] { calls << "defaults"; };
    f->Links.ShowGeom = [this] {
      calls << "geom";
      st.CalcStage = stageAfterGeom;
    };
    f->Links.ShowStrength = [this] {
      calls << "strength";
      st.CalcStage = stageAfterStrength;
    };
    f->Links.ShowResource = [this] { calls << "resource"; };
    return f;
  }

 private slots:
  void init() {
    st = CalcState{};
    calls.clear();
    stageAfterGeom = 1;
    stageAfterStrength = 2;
  }
  void cleanup() { StopModalWatchers(); }

  void creationStep() {
    st.CalcStage = 3;
    st.HRCHB = 10;
    st.KoefA = 7;
    st.D2 = 80;
    st.DataFileName = "other.korvex_dat";
    st.VariantCalc = TVariantCalc::vcAw;
    auto f = MakeForm();
    QCOMPARE(st.CalcStage, 0);
    QCOMPARE(st.HRCHB, 45);
    QCOMPARE(st.KoefA, 7.0);  // the oil law and the geometry results stay
    QCOMPARE(st.D2, 80.0);
    QCOMPARE(st.DataFileName, std::string("default.korvex_dat"));
    QVERIFY(st.VariantPending);
    QCOMPARE(st.VariantCalc, TVariantCalc::vcX);
    QVERIFY(!f->Run.ResultsReady);
    QVERIFY(f->btnGeomCalc->isEnabled());
    QVERIFY(!f->btnStrCalc->isEnabled());
    QVERIFY(!f->btnTimeCalc->isEnabled());
    QVERIFY(!f->miWrite->isEnabled());
    QVERIFY(f->miNew->isEnabled() && f->miRead->isEnabled() && f->miExit->isEnabled());
  }

  void namesTextsAndShortcuts() {
    auto f = MakeForm();
    QCOMPARE(f->objectName(), QString("MainForm"));
    QCOMPARE(f->windowTitle(), U("Расчеты червячной цилиндрической передачи"));
    QCOMPARE(f->property("HelpContext").toInt(), 501);
    const struct {
      const char* name;
      const char* text;
    } buttons[] = {{"btnGeomCalc", "Геометрический расчет"},
                   {"btnStrCalc", "Расчет на прочность"},
                   {"btnTimeCalc", "Расчет теплостойкости"}};
    for (const auto& b : buttons) {
      auto* w = f->findChild<QPushButton*>(b.name);
      QVERIFY2(w, b.name);
      QCOMPARE(w->text(), U(b.text));
      QVERIFY(w->width() >= 144 && w->height() >= 37);
    }
    QCOMPARE(f->findChild<QLabel*>("RxLabel1")->text(), QString("ZENDRO 5.2"));
    QCOMPARE(f->findChild<QLabel*>("RxLabel2")->text(), QString("24.10.2003"));
    QCOMPARE(f->miData->title(), U("Исходные данные"));
    QCOMPARE(f->miData->actions().size(), 5);  // four items and the separator
    QVERIFY(f->miData->actions().at(3)->isSeparator());
    const struct {
      QAction* a;
      const char* text;
      QKeySequence key;
    } items[] = {{f->miNew, "Новый расчет", QKeySequence()},
                 {f->miRead, "Чтение", QKeySequence(Qt::Key_F3)},
                 {f->miWrite, "Запись", QKeySequence(Qt::Key_F5)},
                 {f->miExit, "Выход", QKeySequence(Qt::ALT | Qt::Key_X)}};
    for (const auto& i : items) {
      QCOMPARE(i.a->text(), U(i.text));
      QCOMPARE(i.a->shortcut(), i.key);
    }
    QVERIFY(!f->SaveDialog);  // made on the first "Запись", not with the window
    QCOMPARE(f->EnsureSaveDialog()->objectName(), QString("SaveDialog"));
    QCOMPARE(f->EnsureSaveDialog(), f->SaveDialog);
    QCOMPARE(f->SaveDialog->windowTitle(), U("Запись исходных данных"));
    QCOMPARE(f->SaveDialog->defaultSuffix(), QString("korvex_dat"));
    QCOMPARE(f->SaveDialog->nameFilters(), QStringList{U("Файлы данных (*.korvex_dat)")});
    QCOMPARE(f->SaveDialog->acceptMode(), QFileDialog::AcceptSave);
    // The module asks before replacing a file itself, with "Да" as the default answer.
    QVERIFY(f->SaveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    // Fixed size, at least the design's client area below the menu.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QVERIFY(f->width() >= TMainForm::kClientWidth);
    QVERIFY(f->height() >= TMainForm::kClientHeight + f->MainMenu->sizeHint().height());
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
  }

  void geometryButtonEnablesStrength_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("strength");
    QTest::newRow("complete") << 1 << true;
    QTest::newRow("not complete") << 0 << false;
    QTest::newRow("stage 2 is not geometry") << 2 << false;
  }
  void geometryButtonEnablesStrength() {
    QFETCH(int, stage);
    QFETCH(bool, strength);
    auto f = MakeForm();
    stageAfterGeom = stage;
    f->btnGeomCalcClick();
    QCOMPARE(f->btnStrCalc->isEnabled(), strength);
    QVERIFY(!f->btnTimeCalc->isEnabled());
    QVERIFY(f->miWrite->isEnabled());
    QVERIFY(!st.VariantPending);
  }

  void sequenceThroughTheThreeCalculations() {
    auto f = MakeForm();
    f->btnGeomCalc->click();
    QCOMPARE(calls, (QStringList{"variant", "geom"}));  // the first press asks for the variant
    QVERIFY(f->btnStrCalc->isEnabled());
    f->btnStrCalc->click();
    QVERIFY(f->btnTimeCalc->isEnabled());
    stageAfterStrength = 1;  // the strength window closed without its report
    f->btnStrCalc->click();
    QVERIFY(!f->btnTimeCalc->isEnabled());
    stageAfterStrength = 3;
    f->btnStrCalc->click();
    QVERIFY(f->btnTimeCalc->isEnabled());
    f->btnTimeCalc->click();
    QVERIFY(f->btnTimeCalc->isEnabled() && f->btnStrCalc->isEnabled());
    // Pressing geometry again closes the way to the thermal calculation; an incomplete
    // geometry closes strength too, even though it was open before.
    calls.clear();
    stageAfterGeom = 0;
    f->btnGeomCalc->click();
    QCOMPARE(calls, (QStringList{"geom"}));  // no variant dialog on later presses
    QVERIFY(!f->btnTimeCalc->isEnabled());
    QVERIFY(!f->btnStrCalc->isEnabled());
    QCOMPARE(calls.count("resource"), 0);
  }

  void geometryButtonStartsFromStageZero() {
    auto f = MakeForm();
    int stageSeen = -1;
    f->Links.ShowGeom = [&] { stageSeen = st.CalcStage; };
    st.CalcStage = 3;
    f->btnGeomCalcClick();
    QCOMPARE(stageSeen, 0);
  }

  void newCalculation() {
    auto f = MakeForm();
    f->btnGeomCalcClick();
    f->btnStrCalcClick();
    QVERIFY(f->btnTimeCalc->isEnabled());
    f->Run.ResultsReady = true;
    st.HRCHB = 12;
    st.Kt = 3;
    st.KoefB = 5;
    st.SubjectCalc = "old";
    st.VariantCalc = TVariantCalc::vcAw;
    calls.clear();
    bool pendingDuringVariant = false;
    f->Links.ShowVariantCalc = [&] {
      calls << "variant";
      pendingDuringVariant = st.VariantPending && st.VariantCalc == TVariantCalc::vcX;
    };
    std::string subjectAtGeom = "?";
    int hrchbAtGeom = 0;
    f->Links.ShowGeom = [&] {
      calls << "geom";
      subjectAtGeom = st.SubjectCalc;
      hrchbAtGeom = st.HRCHB;
      QVERIFY(!f->btnTimeCalc->isEnabled());
      st.CalcStage = 1;
    };
    f->miNewClick();
    QCOMPARE(calls, (QStringList{"variant", "defaults", "geom"}));
    QVERIFY(pendingDuringVariant);
    QCOMPARE(subjectAtGeom, std::string());
    QCOMPARE(hrchbAtGeom, 45);
    QCOMPARE(st.Kt, 17.5);
    QCOMPARE(st.KoefB, 5.0);
    QVERIFY(!f->Run.ResultsReady);
    QVERIFY(!st.VariantPending);
    QVERIFY(f->miWrite->isEnabled());
    QVERIFY(!f->btnTimeCalc->isEnabled());
    QVERIFY(f->btnStrCalc->isEnabled());  // the calculation completed in that window
  }

  void readCancelledChangesNothing() {
    auto f = MakeForm();
    f->btnGeomCalcClick();
    st.HRCHB = 12;
    st.DataFileName = "mine.korvex_dat";
    bool read = false;
    f->Links.ChooseDataFile = [] { return std::optional<std::string>(); };
    f->Links.ReadDataFile = [&](const std::string&) { read = true; };
    f->miReadClick();
    QVERIFY(!read);
    QCOMPARE(st.HRCHB, 12);
    QCOMPARE(st.DataFileName, std::string("mine.korvex_dat"));
    QCOMPARE(st.CalcStage, 1);
    QVERIFY(f->btnStrCalc->isEnabled());
  }

  void readConfirmedResetsThenReads() {
    auto f = MakeForm();
    f->btnGeomCalcClick();
    f->btnStrCalcClick();
    st.HRCHB = 12;
    std::string readName;
    int hrchbAtRead = 0;
    const std::string pair = ExistingFile("pair.korvex_dat");
    f->Links.ChooseDataFile = [&] { return std::optional<std::string>(pair); };
    f->Links.ReadDataFile = [&](const std::string& p) {
      readName = p;
      hrchbAtRead = st.HRCHB;
      st.HRCHB = 50;  // the file's value
    };
    f->miReadClick();
    QCOMPARE(readName, pair);
    QCOMPARE(st.DataFileName, readName);
    QCOMPARE(hrchbAtRead, 45);  // reset before reading
    QCOMPARE(st.HRCHB, 50);
    QCOMPARE(st.CalcStage, 0);
    QVERIFY(!f->btnStrCalc->isEnabled());
    QVERIFY(!f->btnTimeCalc->isEnabled());
  }

  void readOfAMissingFileSaysSoAndKeepsTheData() {
    auto f = MakeForm();
    f->btnGeomCalcClick();
    st.HRCHB = 12;
    st.DataFileName = "mine.korvex_dat";
    const std::string missing = ExistingFile("missing.korvex_dat");
    QVERIFY(QFile::remove(QString::fromStdString(missing)));
    bool read = false;
    f->Links.ChooseDataFile = [&] { return std::optional<std::string>(missing); };
    f->Links.ReadDataFile = [&](const std::string&) { read = true; };
    QString shown;
    bool timedOut = false;
    WhenModal(
        Named("ErrorMessage"),
        [&](QWidget* w) {
          shown = static_cast<QMessageBox*>(w)->text();
          static_cast<QMessageBox*>(w)->accept();
        },
        &timedOut);
    f->miReadClick();
    QVERIFY(!timedOut);
    QCOMPARE(shown, QString::fromStdString("Файл не найден: " + missing));
    QVERIFY(!read);
    QCOMPARE(st.HRCHB, 12);
    QCOMPARE(st.DataFileName, std::string("mine.korvex_dat"));
    QCOMPARE(st.CalcStage, 1);
  }

  // A file that cannot be read whole (here a FIFO of the test's own) is "Cannot open file" and
  // keeps the data, as a missing one does; never a file without keys.
  void readOfAFileThatCannotBeReadKeepsTheData() {
    auto f = MakeForm();
    f->btnGeomCalcClick();
    st.HRCHB = 12;
    st.DataFileName = "mine.korvex_dat";
    const std::string fifo = std::string(KORVEX_TEST_TMP) + "/form-main-fifo.korvex_dat";
    QFile::remove(QString::fromStdString(fifo));
    QCOMPARE(mkfifo(fifo.c_str(), 0644), 0);
    bool read = false;
    f->Links.ChooseDataFile = [&] { return std::optional<std::string>(fifo); };
    f->Links.ReadDataFile = [&](const std::string&) { read = true; };
    QString shown;
    bool timedOut = false;
    WhenModal(
        Named("ErrorMessage"),
        [&](QWidget* w) {
          shown = static_cast<QMessageBox*>(w)->text();
          static_cast<QMessageBox*>(w)->accept();
        },
        &timedOut);
    f->miReadClick();
    QFile::remove(QString::fromStdString(fifo));
    QVERIFY(!timedOut);
    QCOMPARE(shown, QString::fromStdString("Cannot open file " + fifo));
    QVERIFY(!read);
    QCOMPARE(st.HRCHB, 12);
    QCOMPARE(st.DataFileName, std::string("mine.korvex_dat"));
    QCOMPARE(st.CalcStage, 1);
  }

  void readErrorIsShownAndWindowStays() {
    auto f = MakeForm();
    const std::string file = ExistingFile("x.korvex_dat");
    f->Links.ChooseDataFile = [&] { return std::optional<std::string>(file); };
    f->Links.ReadDataFile = [](const std::string&) { throw IoError(103); };
    QString shown;
    bool timedOut = false;
    WhenModal(
        Named("ErrorMessage"),
        [&](QWidget* w) {
          shown = static_cast<QMessageBox*>(w)->text();
          static_cast<QMessageBox*>(w)->accept();
        },
        &timedOut);
    f->miReadClick();
    QVERIFY(!timedOut);
    QCOMPARE(shown, QString("I/O error 103"));
  }

  // The menu item and its shortcut act at once: a save dialog they opened would run (and be
  // closed by the watcher) before they return, so nothing needs to be waited for.
  void writeBeforeGeometryIsImpossible() {
    auto f = MakeForm();
    bool written = false;
    f->Links.WriteDataFile = [&](const std::string&) { written = true; };
    bool opened = false;
    WhenModal(Named("SaveDialog"), [&](QWidget* w) {
      opened = true;
      static_cast<QDialog*>(w)->reject();
    });
    f->miWrite->trigger();
    QVERIFY(!opened);
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F5);
    QVERIFY(!written);
    QVERIFY(!opened);
    f->hide();
  }

  void writeThroughSaveDialog() {
    const QString dir = QString(KORVEX_TEST_TMP) + "/form_main_write";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    auto f = MakeForm();
    f->btnGeomCalcClick();
    st.DataFileName = (dir + "/start.korvex_dat").toStdString();
    std::vector<std::string> written;
    f->Links.WriteDataFile = [&](const std::string& p) {
      written.push_back(p);
      QFile file(QString::fromStdString(p));
      QVERIFY(file.open(QIODevice::WriteOnly));
    };
    // The dialog opens on the current data file; a name without extension gets ".korvex_dat".
    QString preset;
    bool timedOut = false;
    WhenModal(
        Named("SaveDialog"),
        [&](QWidget* w) {
          auto* d = static_cast<QFileDialog*>(w);
          preset = d->selectedFiles().value(0);
          AcceptFileName(d, "pair");
        },
        &timedOut);
    f->miWriteClick();
    QVERIFY(!timedOut);
    QCOMPARE(preset, dir + "/start.korvex_dat");
    QCOMPARE(written.size(), size_t(1));
    QCOMPARE(QString::fromStdString(written[0]), dir + "/pair.korvex_dat");
    QCOMPARE(st.DataFileName, written[0]);

    // Overwriting asks first, "Да" being the default; "Нет" writes nothing and goes back to the
    // dialog, "Да" replaces the file.
    for (const bool replace : {false, true}) {
      bool asked = false;
      bool yesDefault = false;
      QString question;
      // The dialog's retry must not accept the name again once the question came: after "Нет"
      // the dialog is back, and a retry that beat the watcher below to it would ask again with
      // nobody to answer (seen on a loaded machine).
      auto retry = std::make_shared<QPointer<QTimer>>();
      WhenModal(Named("SaveDialog"), [&, replace, retry](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        WhenModal(Named("OverwriteQuestion"), [&, replace, retry](QWidget* m) {
          if (*retry) (*retry)->stop();
          auto* box = static_cast<QMessageBox*>(m);
          asked = true;
          question = box->text();
          yesDefault = box->defaultButton() == box->button(QMessageBox::Yes) &&
                       box->button(QMessageBox::Yes)->text() == U("Да");
          if (!replace)
            WhenModal(Named("SaveDialog"), [](QWidget* again) { static_cast<QDialog*>(again)->reject(); });
          box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        *retry = AcceptFileName(d, "pair.korvex_dat", {}, true);
      });
      f->miWriteClick();
      QVERIFY(asked);
      QVERIFY(yesDefault);
      QVERIFY2(question.contains("pair.korvex_dat") && question.contains(U("Заменить")),
               qPrintable(question));
      QCOMPARE(written.size(), size_t(replace ? 2 : 1));
    }

    // Cancelling changes nothing.
    const std::string before = st.DataFileName;
    WhenModal(Named("SaveDialog"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    f->miWriteClick();
    QCOMPARE(written.size(), size_t(2));
    QCOMPARE(st.DataFileName, before);
  }

  void writeErrorIsShown() {
    auto f = MakeForm();
    f->btnGeomCalcClick();
    const QString target = QString(KORVEX_TEST_TMP) + "/form_main_write_error.korvex_dat";
    QFile::remove(target);
    f->Links.WriteDataFile = [](const std::string& p) { throw WriteError(p); };
    QString shown;
    WhenModal(Named("SaveDialog"), [&](QWidget* w) {
      auto* d = static_cast<QFileDialog*>(w);
      WhenModal(Named("ErrorMessage"), [&](QWidget* m) {
        shown = static_cast<QMessageBox*>(m)->text();
        static_cast<QMessageBox*>(m)->accept();
      });
      AcceptFileName(d, target);
    });
    f->miWriteClick();
    QCOMPARE(shown, "Unable to write to " + target);
  }

  void shortcutsAndClosing() {
    auto f = MakeForm();
    int reads = 0;
    f->Links.ChooseDataFile = [&] {
      ++reads;
      return std::optional<std::string>();
    };
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F3);
    QCOMPARE(reads, 1);
    QTest::keyClick(f.get(), Qt::Key_Escape);  // Escape does not leave the module
    QVERIFY(f->isVisible());
    QTest::keyClick(f.get(), Qt::Key_X, Qt::AltModifier);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Rejected));
  }

  void textsTranslatedWhenShown() {
    const QString path = QString(KORVEX_TEST_TMP) + "/form_main.Dic";
    QFile dic(path);
    QVERIFY(dic.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dic.write(Utf8ToCp1251("\"Геометрический расчет\"=\"Geometry\"\r\n\"Выход\"=\"Exit\"\r\n").c_str());
    dic.close();
    LoadDictionary(path.toStdString());
    auto f = MakeForm();
    QCOMPARE(f->btnGeomCalc->text(), U("Геометрический расчет"));
    f->show();
    QCOMPARE(f->btnGeomCalc->text(), QString("Geometry"));
    QCOMPARE(f->miExit->text(), QString("Exit"));
    f->hide();
    ReleaseDictionary();
  }
};

QTEST_MAIN(TestFormMain)
#include "qtest_form_main.moc"
