// The thermal window: the show step (defaults and the nearest oil, or the oil's coefficients),
// the mode list and rows 11 and 12, the oil button, the calculation with its report and stage 3,
// host-mode writing and a missing oil catalogue.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "data/calc_state.h"
#include "file_bytes.h"
#include "qtest_modal.h"
#include "qtest_oil_fixture.h"
#include "qtest_pdf.h"
#include "report/ui/form_report.h"
#include "report/ui/report_engine.h"
#include "support/codepage.h"
#include "support/ui/tnumedit.h"
#include "thermal/ui/dlg_choice_oil.h"
#include "thermal/ui/form_resource.h"

using namespace korvex;
using korvex::testing::StopModalWatchers;
using korvex::testing::WhenModal;
using korvex::testing::WriteOilFixture;

namespace {

// The reference pair after its strength run: dw1 50 mm, 1500 rev/min, lead angle 11.31 degrees
// (sliding speed 4.005 m/s, recommended 180 mm2/s at 50 degC), d2 200 mm, aw 125 mm.
void PairAfterStrength(CalcState& st, const std::string& dllDir) {
  ResetCalcState(st);
  st.DllDir = dllDir;
  st.Z1 = 2;
  st.Z2 = 40;
  st.M = 5;
  st.Q = 10;
  st.D1 = st.Dw1 = 50;
  st.D2 = 200;
  st.V = st.Vw = 11.30993247402;
  st.Aw = 125;
  st.U = 20;
  st.B1 = 106;
  st.Th = 500;
  st.NVed = 1500;
  st.Mater_Group = 1;
  st.Hrc = 45;
  st.Mater_Gears = "БрА9Ж3Л";
  st.TypeWormText = "ZA ";
  st.Gr = 120;
  st.Gm = 6;
  st.CalcStage = 2;
}

/// Closes the next report window with `result`.
void CloseReport(bool* shown) {
  WhenModal<TfrSCalcReport>([shown](TfrSCalcReport* w) {
    if (shown) *shown = true;
    w->reject();
  });
}

}  // namespace

class FormResourceTest : public QObject {
  Q_OBJECT
  std::string dir;
  CalcState st;
  RunMode run;

 private slots:
  // A watcher whose window did not come must not answer the next test's windows.
  void cleanup() { StopModalWatchers(); }
  void initTestCase() { dir = WriteOilFixture(std::string(KORVEX_TEST_TMP) + "/thermal_window"); }
  void init() {
    PairAfterStrength(st, dir);
    run = RunMode{};
    TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/";  // the report templates
  }

  // The window's texts are keys of the translation dictionary: every caption, row label, list
  // item and hint as the window is built, in row order. The cooling items carry Latin letters
  // ("c" in the second word of both, "C" opening the second) and must keep them.
  void textsAndNamesAsBuilt() {
    TFormResource w(st, run, nullptr);
    QCOMPARE(w.windowTitle(), QString("Расчет на выносливость."));
    QCOMPARE(w.property("HelpContext").toInt(), 561);
    QCOMPARE(w.pcMain->tabText(0), QString("Страница 1"));
    QCOMPARE(w.pcMain->tabText(1), QString("Предмет расчета"));
    const std::pair<const char*, const char*> rows[] = {
        {"lblTypeCooling", "1. Режим работы передачи"},
        {"lblGr", "2. Масса редуктора, кг"},
        {"lblKpd_op", "3. К.П.Д. в опорах"},
        {"lblMark_Oil", "4. Марка масла"},
        {"lblGm", "5. Масса масла в ванне, кг"},
        {"lblVt50", "6. Кинематическая вязкость масла при  50°C,(•10**-6)м**2/с"},
        {"lblVt100", "7. Кинематическая вязкость масла при  100°C,(•10**-6  )м**2/с"},
        {"lblT0", "8. Температура окружающего воздуха, °C"},
        {"lblSsv", "9. Площадь свободной поверхности охлаждения корпуса, м**2"},
        {"lblKt", "10. Коэффициент теплопередачи корпуса, (Вт/м**2°C)"},
        {"lblDvent", "11. Диаметр вентилятора, мм"},
        {"lblSvent", "12. Площадь части поверхности корпуса, \n      обдуваемой вентилятором, м**2"},
    };
    for (const auto& [name, text] : rows) {
      auto* l = w.findChild<QLabel*>(name);
      QVERIFY2(l, name);
      QCOMPARE(l->text(), QString(text));
    }
    // Shown, the captions write their units as the sheet does.
    w.show();
    const std::pair<const char*, const char*> shown[] = {
        {"lblVt50", "6. Кинематическая вязкость масла при 50°C, мм²/с"},
        {"lblVt100", "7. Кинематическая вязкость масла при 100°C, мм²/с"},
        {"lblSsv", "9. Площадь свободной поверхности охлаждения корпуса, м²"},
        {"lblKt", "10. Коэффициент теплопередачи корпуса, Вт/(м²·°C)"},
        {"lblSvent", "12. Площадь части поверхности корпуса, \n      обдуваемой вентилятором, м²"},
    };
    for (const auto& [name, text] : shown) QCOMPARE(w.findChild<QLabel*>(name)->text(), QString(text));
    w.hide();
    QCOMPARE(w.cbTypeCooling->count(), 2);
    QCOMPARE(w.cbTypeCooling->itemText(0),
             QString("Без искус") + QChar('c') + QString("твенного охлаждения"));
    QCOMPARE(w.cbTypeCooling->itemText(1),
             QChar('C') + QString(" искус") + QChar('c') + QString("твенным охлаждением"));
    const std::pair<QToolButton*, const char*> items[] = {
        {w.siCalc, "Расчет"}, {w.siWriteData, "Записать данные"}, {w.siGoMain, "Возврат в главное окно"}};
    for (const auto& [item, hint] : items) QCOMPARE(item->toolTip(), QString(hint));
    for (const char* name : {"SpeedBar", "siCalc", "siWriteData", "siGoMain", "cbTypeCooling", "edtGr",
                             "edtKpd_op", "edtMark_Oil", "sbMark_Oil_Answer", "edtGm", "edtVt50", "edtVt100",
                             "edtT0", "edtSsv", "edtKt", "edtDvent", "edtSvent", "memoSubjectCalc"})
      QVERIFY2(w.findChild<QWidget*>(name), name);
    for (TNumEdit* e : {w.edtGr, w.edtKpd_op, w.edtGm, w.edtVt50, w.edtVt100, w.edtT0, w.edtSsv, w.edtKt,
                        w.edtDvent, w.edtSvent}) {
      QCOMPARE(e->Decimals(), 3);
      QCOMPARE(e->MinValue(), 0.0);
      QCOMPARE(e->MaxValue(), 0.0);
    }
  }

  void firstShowingSetsTheDefaultsAndTheNearestOil() {
    TdlgChoiceOil oil(st, dir + "gear_b17.DBF");
    TFormResource w(st, run, &oil);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QString("FormResource"));
    QCOMPARE(w.cbTypeCooling->objectName(), QString("cbTypeCooling"));
    QVERIFY(qAbs(w.Result().Vs - 4.00476) < 1e-4);
    QCOMPARE(st.RecVt50, 180.0);
    QCOMPARE(w.edtDvent->text(), QString("140"));
    QCOMPARE(w.edtSsv->text(), QString("0.391"));
    QCOMPARE(w.edtSvent->text(), QString("0.117"));
    QCOMPARE(w.edtKt->text(), QString("13.1"));
    QCOMPARE(w.edtT0->text(), QString("20"));
    QCOMPARE(w.edtKpd_op->text(), QString("0.99"));
    QCOMPARE(w.edtMark_Oil->text(), QString("И-Т-Д-320"));
    QCOMPARE(w.edtVt50->text(), QString("177.4"));
    QCOMPARE(w.edtVt100->text(), QString("23.07"));
    QCOMPARE(w.edtGr->text(), QString("120"));
    QVERIFY(qAbs(st.KoefB - -3.123584271565) < 1e-12);
    QCOMPARE(w.pcMain->currentWidget(), w.tsPage1);
    QVERIFY(w.siCalc->isEnabled());
    QVERIFY(!st.FieldLoading);
    QVERIFY(w.width() >= TFormResource::kClientWidth && w.height() >= TFormResource::kClientHeight);
    // The reset chose the fan; the list enables rows 11 and 12 with it.
    QCOMPARE(w.cbTypeCooling->currentIndex(), 1);
    QVERIFY(w.edtDvent->isEnabled() && w.lblDvent->isEnabled() && w.edtSvent->isEnabled() &&
            w.lblSvent->isEnabled());
    w.cbTypeCooling->setCurrentIndex(0);
    QVERIFY(!w.edtDvent->isEnabled() && !w.lblDvent->isEnabled() && !w.edtSvent->isEnabled() &&
            !w.lblSvent->isEnabled());
    QCOMPARE(w.edtDvent->text(), QString("140"));  // the fields keep their values
    // The list index reaches the state with the next reading, with its text.
    w.edtGm->setText("7");
    QCOMPARE(st.Type_Cooling, TTypeCooling::thWithoutArtificialCooling);
    QCOMPARE(st.Type_CoolingText, std::string("Без искусcтвенного охлаждения"));
    QCOMPARE(st.Gm, 7.0);

    // What the calculation would refuse is said under the fields as it is typed; each field
    // tells its accepted values.
    auto* status = w.findChild<QLabel*>("lblStatus");
    QVERIFY(status && status->text().isEmpty());
    w.edtKt->setText("0");
    w.edtVt100->setText("");
    QCOMPARE(status->text(),
             QStringLiteral("Коэффициент теплопередачи корпуса Kt должен быть больше нуля.\n"
                            "Кинематическая вязкость масла при 100°C Vt100 должна быть больше нуля: "
                            "выберите масло."));
    w.edtKt->setText("13.1");
    w.edtVt100->setText("23.07");
    QVERIFY(status->text().isEmpty());
    QCOMPARE(w.edtKt->toolTip(), QStringLiteral("Допустимые значения: больше 0"));
    QCOMPARE(w.edtKpd_op->toolTip(), QStringLiteral("Допустимые значения: больше 0, не больше 1"));
  }

  void laterShowingsLookUpTheOilsCoefficients() {
    st.DVent = 150;
    st.Ssv = 0.5;
    st.Mark_Oil = "ТАп-15В";
    st.Vt50 = st.rVt50 = 105.1;  // the second of the two oils of that grade
    st.Vt100 = st.rVt100 = 16;
    st.Type_Cooling = TTypeCooling::thWithoutArtificialCooling;
    TFormResource w(st, run, nullptr);
    w.show();
    QCOMPARE(st.KoefB, -2.920514524884);
    QCOMPARE(w.edtDvent->text(), QString("150"));
    QCOMPARE(w.edtSsv->text(), QString("0.5"));
    QCOMPARE(w.cbTypeCooling->currentIndex(), 0);
    QVERIFY(!w.edtDvent->isEnabled());
  }

  void oilButtonTakesTheChosenOil() {
    TdlgChoiceOil oil(st, dir + "gear_b17.DBF");
    TFormResource w(st, run, &oil);
    w.show();
    int selectedAtShow = -1;
    WhenModal<TdlgChoiceOil>([&](TdlgChoiceOil* d) {
      selectedAtShow = d->SelectedRow();
      d->SelectRow(0);
      d->btnOk->click();
    });
    w.sbMark_Oil_Answer->click();
    QCOMPARE(selectedAtShow, 2);  // the oil of the field
    QCOMPARE(w.edtMark_Oil->text(), QString("И-40А"));
    QCOMPARE(w.edtVt50->text(), QString("42.4"));
    QCOMPARE(st.Mark_Oil, std::string("И-40А"));
    QCOMPARE(st.Vt50, 42.4);
    QCOMPARE(st.rVt50, 42.4);
    QVERIFY(UsesOilLaw(st));
    // Cancel leaves everything as it was.
    WhenModal<TdlgChoiceOil>([](TdlgChoiceOil* d) {
      d->SelectRow(3);
      d->btnCancel->click();
    });
    w.sbMark_Oil_Answer->click();
    QCOMPARE(w.edtMark_Oil->text(), QString("И-40А"));
    QCOMPARE(st.rVt50, 42.4);
    // Editing a viscosity away from the catalogue value switches to the general law.
    w.edtVt50->setText("45");
    QVERIFY(!UsesOilLaw(st));
  }

  void calculationShowsTheReportThenStage3_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("kt");
    QTest::addColumn<bool>("never90");
    QTest::newRow("with a fan") << 1 << "13.1" << false;
    QTest::newRow("without a fan") << 0 << "13.1" << false;
    QTest::newRow("housing sheds more than the losses") << 0 << "5000" << true;
  }
  void calculationShowsTheReportThenStage3() {
    QFETCH(int, mode);
    QFETCH(QString, kt);
    QFETCH(bool, never90);
    TFormResource w(st, run, nullptr);
    w.show();
    w.cbTypeCooling->setCurrentIndex(mode);
    w.edtKt->setText(kt);
    w.edtGr->setText("120");
    w.memoSubjectCalc->setPlainText("Редуктор червячный РЧ-125\nПривод ленточного конвейера");
    bool shown = false;
    CloseReport(&shown);
    w.siCalc->click();
    QVERIFY(shown);
    QCOMPARE(st.CalcStage, 3);
    const ThermalResult& r = w.Result();
    QVERIFY(r.Tr > st.T0 && r.Tr <= 300);
    QVERIFY(r.Kpd > 0 && r.Kpd < 1);
    const QString html = w.frReport.PreparedHtml();
    QVERIFY(html.contains("ТЕПЛОСТОЙКОСТЬ"));
    QVERIFY(html.contains(">" + QString::fromStdString(w.frReportGetValue("Tr")->text) + "<"));
    QVERIFY(html.contains(">И-Т-Д-320<"));
    QVERIFY(html.contains(">БрА9Ж3Л<"));
    QCOMPARE(html.contains("Диаметр вентилятора"), mode == 1);
    // One statement of the worm power (that of the unit's final efficiency), the fan's results
    // with a fan.
    QVERIFY(!html.contains(">Мощность на червяке<"));
    QCOMPARE(html.count(">Мощность на валу червяка<"), 1);
    QVERIFY(html.contains(">" + QString::fromStdString(w.frReportGetValue("Power1")->text) + "<"));
    for (const char* fan :
         {"Скорость воздуха у лопастей вентилятора", "Коэффициент теплопередачи обдуваемой поверхности",
          "Коэффициент потерь на привод вентилятора"})
      QCOMPARE(html.contains(QString::fromUtf8(fan)), mode == 1);
    QVERIFY(html.contains(mode == 1 ? "С искусcтвенным охлаждением" : "Без искусcтвенного охлаждения"));
    QVERIFY(!html.contains(QRegularExpression(R"(\[[A-Za-z_][A-Za-z0-9_]*\])")));
    // The words of the warm-up times follow their values and agree with the steady temperature:
    // the time of the cooling as run is reached exactly when Tr exceeds 90 degC; a time never
    // reached is written in words, never as -1.
    QCOMPARE(r.TimeR < 0, never90);
    const double asRun = mode == 1 ? r.TimeRFan : r.TimeRNoFan;
    QCOMPARE(asRun >= 0, r.Tr > 90);
    QVERIFY(!html.contains("-1.0"));
    QCOMPARE(html.contains("Время разогрева масла до 90 °C с вентилятором"), mode == 1);
    for (double t : mode == 1 ? QList<double>{r.TimeRNoFan, r.TimeRFan} : QList<double>{r.TimeRNoFan}) {
      if (t < 0)
        QVERIFY(html.contains("не достигается"));
      else
        QVERIFY(html.contains("примерно за " + QString::number(t, 'f', 1) + " ч"));
    }
    if (never90) QVERIFY(html.contains(">не достигается<"));
    QVERIFY(!w.frReportGetValue("tr"));
    const QStringList cut = korvex::testing::LinesAcrossPages(w.frReport);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
  }

  void hostModeRewritesTheInitialDataInTheResultFile() {
    const QString path = QDir(KORVEX_TEST_TMP).filePath("thermal_host.tas");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("[CalcData]\r\nAw=125.000\r\n");
    }
    run.HostMode = true;
    run.ResultFileName = path.toStdString();
    TFormResource w(st, run, nullptr);
    w.show();
    w.memoSubjectCalc->setPlainText("Тепловой\nрасчет");
    CloseReport(nullptr);
    w.siCalc->click();
    QCOMPARE(st.CalcStage, 3);
    const auto bytes = korvex::testing::TryReadBytes(path.toStdString());
    QVERIFY(bytes);
    const QString text = QString::fromStdString(Cp1251ToUtf8(*bytes));
    QVERIFY(text.contains("Aw=125.000"));
    QVERIFY(text.contains("[IniResourceData]"));
    QVERIFY(text.contains("И-Т-Д-320"));
    QVERIFY(text.contains(QRegularExpression(R"(DVent=\s*140\.000)")));
    QVERIFY(text.contains("Тепловой"));
  }

  void missingCatalogueIsReportedOnceAndTheWindowWorks() {
    const std::string empty = std::string(KORVEX_TEST_TMP) + "/thermal_no_catalogue/";
    QDir().mkpath(QString::fromStdString(empty));
    st.DllDir = empty;
    int messages = 0;
    QString text;
    auto answer = [&](QMessageBox* b) {
      ++messages;
      text = b->text();
      b->accept();
    };
    WhenModal<QMessageBox>(answer, 2000);
    TFormResource w(st, run, nullptr);
    w.show();
    QTRY_COMPARE_WITH_TIMEOUT(messages, 1, 3000);
    QVERIFY2(text.contains("I/O error"), qPrintable(text));
    WhenModal<QMessageBox>(answer, 300);  // a second message would be answered here
    QTest::qWait(400);
    QCOMPARE(messages, 1);
    // The defaults are there, no oil is defined, the window is usable.
    QCOMPARE(w.edtDvent->text(), QString("140"));
    QCOMPARE(w.edtMark_Oil->text(), QString());
    QVERIFY(!st.FieldLoading);
    QVERIFY(w.siCalc->isEnabled());
    w.edtGr->setText("150");
    QCOMPARE(st.Gr, 150.0);
  }
};

QTEST_MAIN(FormResourceTest)
#include "qtest_form_resource.moc"
