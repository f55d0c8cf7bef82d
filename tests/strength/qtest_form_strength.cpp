// The strength window: fields from the state, the enabling rule of the calculate button, a run
// with its report and stage 2, refused runs, host-mode writing and the material picker.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cstdlib>

#include "data/calc_state.h"
#include "file_bytes.h"
#include "materials/material.h"
#include "qtest_modal.h"
#include "report/ui/form_report.h"
#include "strength/ui/form_strength.h"
#include "support/codepage.h"
#include "support/ui/tnumedit.h"

using namespace korvex;
using korvex::testing::StopModalWatchers;
using korvex::testing::WhenModal;

namespace {

// The worked example: z2 40, m 5, q 10, x 0, wrap half-angle 50 degrees, worm degree 7.
void WorkedExample(CalcState& st) {
  st = CalcState{};
  st.DllDir = std::string(KORVEX_BIN_DIR) + "/";
  st.Z1 = 2;
  st.Z2 = 40;
  st.M = 5;
  st.Q = 10;
  st.D2 = 200;
  st.Dw1 = 50;
  st.V = st.Vw = 11.30993247402;
  st.Fi2 = 50;
  st.U = 20;
  st.Aw = 125;
  st.TypeWormText = "ZA ";
  st.DegreeOfAccuracy_1 = st.DegreeOfAccuracy_2 = "7-C";
  st.AccuracyWorm.KinematicDegree = 7;
  st.Th = 500;
  st.NVed = 1500;
  st.Mater_Group = 1;
  st.Mater_Gears = "БрА9Ж3Л";
  st.Sigma_Hd = 200;
  st.Sigma_Fd = 70;
  st.HRCHB = 45;
  st.CalcStage = 1;
  st.SubjectCalc = "Редуктор\r\nвторой ряд";
}

/// Closes the next report window, handing back what it prepared.
void CloseReport(QString* prepared, int result = QDialog::Rejected) {
  WhenModal<TfrSCalcReport>([prepared, result](TfrSCalcReport* w) {
    if (prepared) *prepared = w->findChild<QWidget*>("frPreview") ? QString("shown") : QString();
    w->done(result);
  });
}

/// Answers the next message box, keeping its text.
void AnswerMessage(QString* text) {
  WhenModal<QMessageBox>([text](QMessageBox* b) {
    *text = b->text();
    b->accept();
  });
}

}  // namespace

class FormStrengthTest : public QObject {
  Q_OBJECT
  CalcState st;
  RunMode run;

 private slots:
  // A watcher whose window did not come must not answer the next test's windows.
  void cleanup() { StopModalWatchers(); }
  void init() {
    WorkedExample(st);
    run = RunMode{};
    TheCalcState().DllDir = st.DllDir;  // where the report window finds its template
  }

  // The window's texts are keys of the translation dictionary and the words engineers look
  // for: every caption, row label and hint as the window is built, in row order.
  void textsAndNamesAsBuilt() {
    TFormStrength w(st, run);
    QCOMPARE(w.windowTitle(), QString("Расчет на прочность при действии максимальной нагрузки"));
    QCOMPARE(w.property("HelpContext").toInt(), 531);
    QCOMPARE(w.pcMain->count(), 2);
    QCOMPARE(w.pcMain->tabText(0), QString("Страница 1"));
    QCOMPARE(w.pcMain->tabText(1), QString("Предмет расчета"));
    const std::pair<const char*, const char*> rows[] = {
        {"lblTh", "1. Расчетная нагрузка, Н*м"},
        {"lblNved", "2. Число оборотов на червяке, об/мин"},
        {"lblMaterial", "3. Материал венца червячного колеса"},
        {"lblGroupMaterial", "4. Группа материала"},
        {"lblSigmaHd", "5. Допускаемые напряжения по контакту, МПа"},
        {"lblSigmaFd", "6. Допускаемые напряжения по изгибу, МПа"},
        {"lblHRCHB", "7. Твердость активных поверхностей \n    витков червяка, HRC или HB"},
        {"lblParams", "Параметры"},
    };
    for (const auto& [name, text] : rows) {
      auto* l = w.findChild<QLabel*>(name);
      QVERIFY2(l, name);
      QCOMPARE(l->text(), QString(text));
    }
    const std::pair<QToolButton*, const char*> items[] = {
        {w.siCalc, "Расчет"}, {w.siWriteData, "Записать данные"}, {w.siGoMain, "Возврат в главное окно"}};
    for (const auto& [item, hint] : items) QCOMPARE(item->toolTip(), QString(hint));
    for (const char* name : {"SpeedBar", "siCalc", "siWriteData", "siGoMain", "edtTh", "edtNved",
                             "edtMaterial", "sbMaterial_1_Answer", "edtGroupMaterial", "edtSigmaHd",
                             "edtSigmaFd", "edtHRCHB", "memoSubjectCalc"})
      QVERIFY2(w.findChild<QWidget*>(name), name);
    QCOMPARE(w.edtHRCHB->ValueType(), TNumEditValueType::vtNmInteger);
    QCOMPARE(w.edtTh->Decimals(), 3);
  }

  void showFillsTheFieldsAndEnablesTheCalculation() {
    TFormStrength w(st, run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QString("FormStrength"));
    QCOMPARE(w.edtTh->text(), QString("500"));
    QCOMPARE(w.edtNved->text(), QString("1500"));
    QCOMPARE(w.edtMaterial->text(), QString("БрА9Ж3Л"));
    QCOMPARE(w.edtGroupMaterial->text(), QString("1"));
    QVERIFY(w.edtGroupMaterial->isReadOnly());
    QCOMPARE(w.memoSubjectCalc->toPlainText(), QString("Редуктор\nвторой ряд"));
    QCOMPARE(w.pcMain->currentWidget(), w.tsPage1);
    QVERIFY(w.DataComplete);
    QVERIFY(w.siCalc->isEnabled());
    QVERIFY(!st.FieldLoading);
    QVERIFY(w.width() >= TFormStrength::kClientWidth && w.height() >= TFormStrength::kClientHeight);

    // Each of the five inputs cleared disables the button, the line under the fields saying
    // which input is missing; typing it back enables it. Every field tells its range.
    auto* status = w.findChild<QLabel*>("lblStatus");
    QVERIFY(status && status->text().isEmpty());
    const std::pair<TNumEdit*, const char*> inputs[] = {
        {w.edtTh, "Не задана расчетная нагрузка (поле 1)"},
        {w.edtNved, "Не задано число оборотов червяка (поле 2)"},
        {w.edtSigmaHd, "Не заданы допускаемые напряжения по контакту"},
        {w.edtSigmaFd, "Не заданы допускаемые напряжения по изгибу"},
        {w.edtHRCHB, "Не задана твердость витков червяка"}};
    for (const auto& [e, why] : inputs) {
      QVERIFY2(e->toolTip().startsWith(QStringLiteral("Допустимые значения: ")), qPrintable(e->objectName()));
      const QString was = e->text();
      e->setText("0");
      QVERIFY2(!w.siCalc->isEnabled(), qPrintable(e->objectName()));
      QVERIFY(!w.DataComplete);
      QVERIFY2(status->text().startsWith(QString::fromUtf8(why)), qPrintable(status->text()));
      e->setText(was);
      QVERIFY(w.siCalc->isEnabled());
      QVERIFY(status->text().isEmpty());
    }
    QCOMPARE(w.edtTh->toolTip(), QStringLiteral("Допустимые значения: больше 0"));
    // A typed value reaches the state at once; the hardness is rounded to an integer.
    w.edtHRCHB->setText("250.6");
    QCOMPARE(st.HRCHB, 251);
    w.edtTh->setText("620,5");
    QCOMPARE(st.Th, 620.5);
    // The material text has no change event: it reaches the state with the next reading.
    w.edtMaterial->setText("СЧ18");
    QCOMPARE(st.Mater_Gears, std::string("БрА9Ж3Л"));
    w.memoSubjectCalc->setPlainText("Новый\nпредмет");
    w.close();
    QCOMPARE(st.Mater_Gears, std::string("СЧ18"));
    QCOMPARE(st.SubjectCalc, std::string("Новый\r\nпредмет"));
  }

  void runShowsTheReportThenStage2() {
    TFormStrength w(st, run);
    w.show();
    QString shown;
    CloseReport(&shown);
    w.siCalc->click();
    QCOMPARE(shown, QString("shown"));
    QCOMPARE(st.CalcStage, 2);
    QCOMPARE(st.Hrc, 45);
    QVERIFY(qAbs(w.Result().Sigma_H - 257.286) < 5e-4);
    QVERIFY(qAbs(w.Result().Sigma_F - 27.919) < 5e-4);
    // The report's variables come from this run; unknown or wrong-case names stay unanswered.
    QCOMPARE(QString::fromStdString(w.frReportGetValue("Sigma_H")->text), QString("257.286"));
    QCOMPARE(QString::fromStdString(w.frReportGetValue("KFSave")->text), QString("2.507"));
    QCOMPARE(w.frReportGetValue("Hrc")->i, 45LL);
    QVERIFY(!w.frReportGetValue("sigma_h"));
    QVERIFY(!w.frReportGetValue("Vtr"));
    const QString html = w.frReport.PreparedHtml();
    for (const char* v : {">257.286<", ">0.777<", ">27.919<", ">2.507<", ">4.005<", ">500.000<", ">БрА9Ж3Л<"})
      QVERIFY2(html.contains(QString::fromUtf8(v)), v);
    QVERIFY(html.contains("Редуктор<br/>второй ряд"));
    // Typed on the subject page just before the run (no host mode): the sheet carries it.
    w.memoSubjectCalc->setPlainText("Привод\nлебедки");
    CloseReport(nullptr);
    w.siCalc->click();
    QVERIFY(w.frReport.PreparedHtml().contains("Привод<br/>лебедки"));
    QVERIFY(!html.contains(QRegularExpression(R"(\[[A-Za-z_][A-Za-z0-9_]*\])")));
    QVERIFY(!QFile::exists(QString::fromStdString(run.ResultFileName)) || run.ResultFileName.empty());
  }

  void refusedRunsShowTheirMessageAndLeaveTheStage_data() {
    QTest::addColumn<int>("degree");
    QTest::addColumn<double>("fi2");
    QTest::addColumn<QString>("words");
    QTest::newRow("accuracy degree 10") << 10 << 50.0 << "степеней точности";
    QTest::newRow("zero wrap angle") << 7 << 0.0 << "";
  }
  void refusedRunsShowTheirMessageAndLeaveTheStage() {
    QFETCH(int, degree);
    QFETCH(double, fi2);
    QFETCH(QString, words);
    st.AccuracyWorm.KinematicDegree = static_cast<int16_t>(degree);
    st.Fi2 = fi2;
    TFormStrength w(st, run);
    w.show();
    QString message;
    AnswerMessage(&message);
    bool reportShown = false;
    WhenModal<TfrSCalcReport>(
        [&](TfrSCalcReport* r) {
          reportShown = true;
          r->reject();
        },
        300);
    w.siCalc->click();
    QTest::qWait(350);
    QVERIFY(!message.isEmpty());
    QVERIFY2(message.contains(words), qPrintable(message));
    QVERIFY(!reportShown);
    QCOMPARE(st.CalcStage, 1);
    QCOMPARE(w.Result().Sigma_H, 0.0);
  }

  void hostModeRewritesTheInitialDataInTheResultFile() {
    const QString path = QDir(KORVEX_TEST_TMP).filePath("strength_host.tas");
    QFile::remove(path);
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("[CalcData]\r\nAw=125.000\r\n");
    }
    run.HostMode = true;
    run.ResultFileName = path.toStdString();
    TFormStrength w(st, run);
    w.show();
    w.edtTh->setText("750");
    CloseReport(nullptr);
    w.siCalc->click();
    QCOMPARE(st.CalcStage, 2);
    const auto bytes = korvex::testing::TryReadBytes(path.toStdString());
    QVERIFY(bytes);
    const QString text = QString::fromStdString(Cp1251ToUtf8(*bytes));
    QVERIFY2(text.contains("[CalcData]") && text.contains("Aw=125.000"), qPrintable(text));
    QVERIFY(text.contains("[IniStrengthData]"));
    QVERIFY(text.contains(QRegularExpression(R"(Th=\s*750\.000)")));
    QVERIFY(text.contains("БрА9Ж3Л"));
  }

  void unwritableResultFileStopsBeforeTheReport() {
    run.HostMode = true;
    run.ResultFileName = "/nonexistent-folder/korvexw.tas";
    TFormStrength w(st, run);
    w.show();
    QString message;
    AnswerMessage(&message);
    w.siCalc->click();
    QVERIFY2(message.contains("Unable to write to"), qPrintable(message));
    QCOMPARE(st.CalcStage, 1);
  }

  void materialPickerFillsTheFields() {
    st.DllDir = std::string(KORVEX_PICKER_DIR) + "/";  // the picker beside the module
    const std::string picked =
        "БрА10Ж4Н4Л#_#_#250#0#0#0#0#0#0#1.5#0#0#2.5#0#90.000#0#0#0#230.000#21#22#23#2#_#_#0#_#_#";
    setenv("KORVEX_TEST_PICKER_ANSWER", Utf8ToCp1251(picked).c_str(), 1);
    setenv("KORVEX_TEST_PICKER_FLAG", "1", 1);
    TFormStrength w(st, run);
    w.show();
    w.sbMaterial_1_Answer->click();
    QCOMPARE(w.edtMaterial->text(), QString("БрА10Ж4Н4Л"));
    QCOMPARE(w.edtSigmaHd->text(), QString("230"));
    QCOMPARE(w.edtSigmaFd->text(), QString("90"));
    QCOMPARE(st.Sigma_Hd, 230.0);
    QCOMPARE(st.Mater_Gears, std::string("БрА10Ж4Н4Л"));
    // The group comes back from position 24 of the picked text and reaches the state.
    QCOMPARE(w.edtGroupMaterial->text(), QString("2"));
    QCOMPARE(st.Mater_Group, 2);
    QVERIFY(st.Material.PickerUsed);
    QCOMPARE(st.Material.Mode, uint8_t(2));
    QVERIFY(qAbs(st.Material.PickVs - 4.00476) < 1e-4);

    // With the speed cleared the calculation is off, the picker still opens, at sliding speed 0.
    w.edtNved->setText("0");
    QVERIFY(!w.siCalc->isEnabled());
    w.sbMaterial_1_Answer->click();
    QCOMPARE(st.Material.PickVs, 0.0);
    QCOMPARE(st.NVed, 0.0);

    // A cancelled pick changes nothing.
    setenv("KORVEX_TEST_PICKER_FLAG", "0", 1);
    w.edtMaterial->setText("СЧ18");
    w.sbMaterial_1_Answer->click();
    QCOMPARE(w.edtMaterial->text(), QString("СЧ18"));
    QCOMPARE(w.edtSigmaHd->text(), QString("230"));
    unsetenv("KORVEX_TEST_PICKER_ANSWER");
    unsetenv("KORVEX_TEST_PICKER_FLAG");
  }
};

QTEST_MAIN(FormStrengthTest)
#include "qtest_form_strength.moc"
