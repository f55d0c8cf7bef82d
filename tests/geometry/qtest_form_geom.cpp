// The geometry window: page 2 opens only for a complete page 1 while the engineer keeps typing
// where he was; the worm type sets its coefficients; field 7 follows the variant; the
// calculation runs with the length dialog and completes with the result file.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <fstream>

#include "data/calc_state.h"
#include "data/run_mode.h"
#include "file_bytes.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/dlg_input_q.h"
#include "geometry/ui/form_geom.h"
#include "qtest_keys.h"
#include "qtest_modal.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/ui/tnumedit.h"

using namespace korvex;
using korvex::testing::PressKey;
using korvex::testing::TypeText;
using korvex::testing::WhenModal;

namespace {

const QString kAllInOrder = "Контролируемые, измерительные параметры и параметры качества зацепления в норме";

/// A window over its own state, shown and active, with the reference pair's page 1 when asked.
struct Fixture {
  CalcState st;
  RunMode run;
  TFormGeom w{st, run};

  explicit Fixture(bool reference = false) {
    st.DllDir = QDir(KORVEX_TEST_TMP).absolutePath().toStdString() + "/no-roller-table/";
    run.ResultFileName = QDir(KORVEX_TEST_TMP).filePath("qtest_form_geom.tas").toStdString();
    QFile::remove(QString::fromStdString(run.ResultFileName));
    if (reference) {
      GeomFields f = NewCalculationFields();
      f.Z1 = 2;
      f.Z2 = 40;
      f.ModuleText = "5.00";
      f.ModuleItem = ModuleItemFor(5);
      w.SetFields(f);
    }
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }
  bool Page2Open() const { return w.pcMain->isTabEnabled(1) && w.pcMain->isTabVisible(1); }
  void Retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) {
      PressKey(e, Qt::Key_Backspace);
    } else {
      TypeText(e, text);
    }
  }
  QStringList Course() const {
    QStringList l;
    for (int i = 0; i < w.lbxCourseCalc->count(); ++i) l << w.lbxCourseCalc->item(i)->text();
    return l;
  }
  QColor CourseColour() const { return w.lbxCourseCalc->palette().color(QPalette::Text); }
};

void ExpectCaretAtEnd(QWidget* focused, QLineEdit* e) {
  QCOMPARE(QApplication::focusWidget(), focused);
  QCOMPARE(e->cursorPosition(), int(e->text().size()));
  QVERIFY(!e->hasSelectedText());
}

}  // namespace

class TestFormGeom : public QObject {
  Q_OBJECT

 private slots:
  void createdWithDefaultsAndNames();
  void fieldsFilledFromRecordWithoutHandlers();
  void newCalculationRestoresDefaults();
  void textsTranslatedWhenShown();
  void page2FollowsPage1WhileTyping();
  void emptyModuleHidesPage2KeepingFocus();
  void incompletePageRefusesPageChange();
  void minusSignFilter_data();
  void minusSignFilter();
  void wormTypeSetsCoefficients();
  void profileAngleRangeAndValue();
  void fieldsTellTheirRanges();
  void invalidAccuracyStopsTheCalculation();
  void noCentreDistanceSaysSo();
  void subjectPageKeepsResultsViewable();
  void field7FollowsVariant();
  void quotientDialogPutsChoiceOrNothing();
  void referenceCalculationFromWindow();
  void shiftOutOfRangeStopsWithoutDialog();
  void unwritableResultFileKeepsStage();
};

void TestFormGeom::createdWithDefaultsAndNames() {
  Fixture fx;
  QCOMPARE(fx.w.objectName(), QString("FormGeom"));
  QCOMPARE(fx.w.property("HelpContext").toInt(), 512);
  QCOMPARE(fx.w.windowTitle(), QString("Геометрический расчет"));
  QVERIFY(fx.w.width() >= 566 && fx.w.height() >= 422);
  for (const char* name :
       {"pcMain",   "tsPage1",     "tsPage2",      "tsSubjectCalc",  "memoSubjectCalc", "edtZ1",
        "edtZ2",    "cbMn",        "edtQ",         "sbQ_Answer",     "cbTypeWorm",      "cbTypeMach",
        "lblXorAw", "edtX",        "edtAlf_Deg",   "edtAlf_Min",     "edtAlf_Sec",      "edtHa",
        "edtS",     "edtRof",      "edtC",         "EditGearStep_1", "EditGearStep_2",  "lbxCourseCalc",
        "siCalc",   "siWriteData", "siViewResult", "siGoMain",       "siCalcOk"}) {
    QVERIFY2(fx.w.findChild<QWidget*>(name), name);
  }
  QCOMPARE(fx.w.cbMn->currentText(), QString("2.00"));
  QCOMPARE(fx.w.cbMn->count(), 16);
  QCOMPARE(fx.w.edtQ->text(), QString("10"));
  QCOMPARE(fx.w.edtZ2->text(), QString("0"));
  QCOMPARE(fx.w.edtS->text(), QString("1.571"));
  QCOMPARE(fx.w.siViewResult->toolTip(), QString("Просмотр результата расчета"));
  QCOMPARE(fx.w.siViewResult->text(), fx.w.siViewResult->toolTip());
  // Z2 = 0: page 2 stays closed; the state holds page 1.
  QVERIFY(!fx.Page2Open());
  QCOMPARE(fx.st.Z1, 1);
  QCOMPARE(fx.st.M, 2.0);
  QCOMPARE(fx.st.Q, 10.0);
  QCOMPARE(fx.st.Alfx, 20.0);
  QCOMPARE(fx.st.TypeWormText, std::string("ZA "));
  QCOMPARE(fx.st.TypeMachining, std::string("точение"));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fx.w.edtZ1));
}

void TestFormGeom::fieldsFilledFromRecordWithoutHandlers() {
  Fixture fx;
  // A ZI worm read from a data file keeps the thickness and fillet radius of the file.
  GeomFields f = NewCalculationFields();
  f.Z1 = 2;
  f.Z2 = 40;
  f.ModuleText = "3.2";
  f.ModuleItem = -1;
  f.WormTypeItem = 1;
  f.S = 1.6;
  f.Rof = 0.25;
  f.AlfDeg = 14;
  f.AlfMin = 30;
  f.Accuracy1 = "8-7-6-Ba";
  f.SubjectText = "Привод\r\nВариант 2";
  const double zBefore = fx.st.Z2;
  fx.w.SetFields(f);
  QVERIFY(!fx.st.FieldLoading);
  QCOMPARE(fx.st.Z2, zBefore);  // nothing copied while filling
  QCOMPARE(fx.w.edtS->text(), QString("1.6"));
  QCOMPARE(fx.w.edtRof->text(), QString("0.25"));
  QCOMPARE(fx.w.cbMn->currentText(), QString("3.2"));
  QCOMPARE(fx.w.memoSubjectCalc->toPlainText(), QString("Привод\nВариант 2"));
  QCOMPARE(fx.w.Fields(), f);

  // The next show copies the record and opens page 2.
  fx.w.hide();
  fx.st.FieldLoading = true;  // left set by the data-file reader until the window shows
  fx.w.show();
  QVERIFY(!fx.st.FieldLoading);
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  QCOMPARE(fx.w.pcMain->currentIndex(), int(TFormGeom::kPage2));
  QCOMPARE(fx.st.M, 3.2);
  QCOMPARE(fx.st.S, 1.6);
  QCOMPARE(fx.st.Alfx, 14.5);
  QCOMPARE(fx.st.TypeWormText, std::string("ZI "));
  QCOMPARE(fx.st.DegreeOfAccuracy_1, std::string("8-7-6-Ba"));
  fx.w.close();
  QCOMPARE(fx.st.SubjectCalc, std::string("Привод\r\nВариант 2"));
}

void TestFormGeom::newCalculationRestoresDefaults() {
  Fixture fx(true);
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  fx.w.LengthDialog = AcceptProposedLengths;
  fx.w.btnCalcClick();
  fx.w.memoSubjectCalc->setPlainText("old");
  fx.w.EditGearStep_2->setText("9-B");
  fx.w.hide();
  fx.w.SetNewCalculationFields();
  QCOMPARE(fx.w.Fields(), NewCalculationFields());
  QCOMPARE(fx.w.lbxCourseCalc->count(), 0);
  QVERIFY(!fx.Page2Open());
  QCOMPARE(fx.w.EditGearStep_2->text(), QString("7-C"));
}

void TestFormGeom::textsTranslatedWhenShown() {
  const std::string path = std::string(KORVEX_TEST_TMP) + "/qtest_form_geom.Dic";
  korvex::testing::WriteBytes(
      path,
      Utf8ToCp1251("\"Страница 1\"=\"Page 1\"\r\"Расчет\"=\"Calculate\"\r"
                   "\"7. Коэффициент смещения червяка\"=\"7. Worm shift\"\r"
                   "\"11. Коэффициент радиуса кривизны переходной кривой||      в граничной точке профиля "
                   "зуба\"=\"11. Fillet radius||      at the boundary point\"\r"));
  LoadDictionary(path);
  {
    Fixture fx;
    QCOMPARE(fx.w.pcMain->tabText(0), QString("Page 1"));
    QCOMPARE(fx.w.siCalc->text(), QString("Calculate"));
    QCOMPARE(fx.w.lblXorAw->text(), QString("7. Worm shift"));
    QCOMPARE(fx.w.findChild<QLabel*>("lblRof")->text(),
             QString("11. Fillet radius\n      at the boundary point"));
  }
  ReleaseDictionary();
}

void TestFormGeom::page2FollowsPage1WhileTyping() {
  Fixture fx;
  fx.w.edtZ2->setFocus();
  fx.w.edtZ2->selectAll();
  TypeText(fx.w.edtZ2, "4");
  QVERIFY(fx.Page2Open());
  QCOMPARE(fx.w.pcMain->currentIndex(), 0);
  ExpectCaretAtEnd(fx.w.edtZ2, fx.w.edtZ2);
  TypeText(fx.w.edtZ2, "0");
  QCOMPARE(fx.w.edtZ2->text(), QString("40"));
  QCOMPARE(fx.st.Z2, 40);
  ExpectCaretAtEnd(fx.w.edtZ2, fx.w.edtZ2);

  // Removing the tooth count closes page 2 again; the caret stays in the field.
  PressKey(fx.w.edtZ2, Qt::Key_Backspace);
  PressKey(fx.w.edtZ2, Qt::Key_Backspace);
  QVERIFY(!fx.Page2Open());
  ExpectCaretAtEnd(fx.w.edtZ2, fx.w.edtZ2);
}

void TestFormGeom::emptyModuleHidesPage2KeepingFocus() {
  Fixture fx(true);
  QVERIFY(fx.Page2Open());
  QLineEdit* mn = fx.w.cbMn->lineEdit();
  fx.Retype(mn, "");
  QVERIFY(!fx.Page2Open());
  QCOMPARE(fx.st.M, 0.0);
  QVERIFY(fx.w.cbMn->hasFocus());
  TypeText(mn, "6.3");
  QVERIFY(fx.Page2Open());
  QCOMPARE(fx.st.M, 6.3);
  QVERIFY(fx.w.cbMn->hasFocus());
  QCOMPARE(mn->cursorPosition(), 3);

  // The empty item of the list closes it as well.
  fx.w.cbMn->setCurrentIndex(15);
  QVERIFY(!fx.Page2Open());
}

void TestFormGeom::incompletePageRefusesPageChange() {
  Fixture fx;
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPageSubject);
  QCOMPARE(fx.w.pcMain->currentIndex(), int(TFormGeom::kPage1));
  QCOMPARE(fx.w.ActivePage(), int(TFormGeom::kPage1));

  fx.Retype(fx.w.edtZ2, "40");
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPageSubject);
  QCOMPARE(fx.w.pcMain->currentIndex(), int(TFormGeom::kPageSubject));
  // Back on page 1 the focus goes to field 1.
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage1);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fx.w.edtZ1));

  // An incomplete page has no tool item to leave by, and a display without a window manager no
  // close box: Escape closes the window as the close box would.
  fx.Retype(fx.w.edtZ2, "0");
  QVERIFY(!fx.w.pcMain->isTabEnabled(TFormGeom::kPage2));
  QVERIFY(fx.w.isVisible());
  QTest::keyClick(fx.w.edtZ1, Qt::Key_Escape);
  QTRY_VERIFY(!fx.w.isVisible());
}

void TestFormGeom::minusSignFilter_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("threads") << "edtZ1"
                           << "-2"
                           << "2";
  QTest::newRow("addendum") << "edtHa"
                            << "-1.2"
                            << "1.2";
  QTest::newRow("angle minutes") << "edtAlf_Min"
                                 << "-30"
                                 << "30";
  QTest::newRow("clearance") << "edtC"
                             << "-0.25"
                             << "0.25";
  QTest::newRow("shift may be negative") << "edtX"
                                         << "-0.5"
                                         << "-0.5";
}

void TestFormGeom::minusSignFilter() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  Fixture fx;
  auto* e = fx.w.findChild<QLineEdit*>(field);
  fx.Retype(e, typed);
  QCOMPARE(e->text(), shown);
}

void TestFormGeom::wormTypeSetsCoefficients() {
  Fixture fx;
  fx.Retype(fx.w.edtS, "2");
  fx.Retype(fx.w.edtRof, "0.5");
  fx.w.cbTypeWorm->setCurrentIndex(1);
  emit fx.w.cbTypeWorm->activated(1);
  QCOMPARE(fx.w.edtS->text(), QString("1.414"));
  QCOMPARE(fx.w.edtRof->text(), QString("0.2"));
  QCOMPARE(fx.st.S, 1.414);
  QCOMPARE(fx.st.TypeWormText, std::string("ZI "));

  fx.Retype(fx.w.edtRof, "0.45");
  fx.w.cbTypeWorm->setCurrentIndex(4);
  emit fx.w.cbTypeWorm->activated(4);
  QCOMPARE(fx.w.edtS->text(), QString("1.571"));
  QCOMPARE(fx.w.edtRof->text(), QString("0.3"));
  QCOMPARE(fx.st.TypeWormText, std::string("ZK1"));
  QCOMPARE(int(fx.st.TypeWorm), int(TTypeWorm::ZK1));
}

void TestFormGeom::profileAngleRangeAndValue() {
  Fixture fx(true);
  fx.Retype(fx.w.edtAlf_Deg, "45");
  QVERIFY(fx.w.edtAlf_Deg->OutOfRange());
  QCOMPARE(fx.w.edtAlf_Deg->palette().color(QPalette::Text), QColor(Qt::red));
  QVERIFY(!fx.Page2Open());

  fx.Retype(fx.w.edtAlf_Deg, "20");
  fx.Retype(fx.w.edtAlf_Min, "30");
  QVERIFY(fx.Page2Open());
  QCOMPARE(fx.st.Alfx, 20.5);
  fx.Retype(fx.w.edtAlf_Sec, "61");
  QVERIFY(!fx.Page2Open());
}

// Every numeric field tells what it accepts; a refused value is named in words under the page,
// so a page 2 that disappears explains itself.
void TestFormGeom::fieldsTellTheirRanges() {
  Fixture fx(true);
  const struct {
    TNumEdit* e;
    const char* tip;
  } tips[] = {
      {fx.w.edtZ1, "Допустимые значения: целое число больше 0"},
      {fx.w.edtZ2, "Допустимые значения: целое число больше 0"},
      {fx.w.edtQ, "Допустимые значения: больше 0"},
      {fx.w.edtX, "Допустимые значения: любое число"},
      {fx.w.edtAlf_Deg, "Допустимые значения: от 10 до 40"},
      {fx.w.edtAlf_Min, "Допустимые значения: от 0 до 60"},
      {fx.w.edtAlf_Sec, "Допустимые значения: от 0 до 60"},
      {fx.w.edtHa, "Допустимые значения: больше 0"},
      {fx.w.edtS, "Допустимые значения: больше 0"},
      {fx.w.edtRof, "Допустимые значения: 0 и больше"},
      {fx.w.edtC, "Допустимые значения: 0 и больше"},
  };
  for (const auto& t : tips) QCOMPARE(t.e->toolTip(), QString::fromUtf8(t.tip));
  QVERIFY(fx.w.cbMn->toolTip().startsWith(QStringLiteral("Допустимые значения: больше 0")));
  QVERIFY(fx.w.lblStatus->text().isEmpty());

  fx.Retype(fx.w.edtAlf_Deg, "45");
  QVERIFY(!fx.Page2Open());
  QCOMPARE(fx.w.lblStatus->text(),
           QStringLiteral("Угол профиля зацепления: градусы 45 вне допустимого диапазона от 10 до 40"));
  QCOMPARE(fx.w.lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
  fx.Retype(fx.w.edtZ2, "0");
  QCOMPARE(fx.w.lblStatus->text(),
           QStringLiteral("Число зубьев червячного колеса должно быть больше нуля\n"
                          "Угол профиля зацепления: градусы 45 вне допустимого диапазона от 10 до 40"));
  fx.Retype(fx.w.edtZ2, "40");
  fx.Retype(fx.w.edtAlf_Deg, "20");
  QVERIFY(fx.Page2Open());
  QVERIFY(fx.w.lblStatus->text().isEmpty());

  // Field 7 follows the variant in its tool tip too; a missing centre distance is named at once.
  fx.w.hide();
  fx.st.VariantCalc = TVariantCalc::vcAw;
  fx.w.show();
  QCOMPARE(fx.w.edtX->toolTip(), QStringLiteral("Допустимые значения: больше 0, мм"));
  fx.Retype(fx.w.edtX, "0");
  QVERIFY(fx.w.lblStatus->text().startsWith(QStringLiteral("Не задано межосевое расстояние")));
  // ... and the hint goes as soon as a centre distance is typed and the field is left.
  fx.Retype(fx.w.edtX, "160");
  QTest::keyClick(fx.w.edtX, Qt::Key_Tab);
  QVERIFY2(fx.w.lblStatus->text().isEmpty(), qPrintable(fx.w.lblStatus->text()));

  // The length dialog shows its ranges beside the fields; the refused one turns red.
  TdlgInputLenWorm len;
  len.SetProposal({106, 105.5, 10000, 45, 0, 45.5});
  len.show();
  QCOMPARE(len.lblB1Range->text(), QStringLiteral("от 105.5 до 10000"));
  QCOMPARE(len.lblB2Range->text(), QStringLiteral("от 0 до 45.5"));
  QCOMPARE(len.edtB1->toolTip(), QStringLiteral("Допустимые значения: от 105.5 до 10000"));
  len.edtB1->setText("100");
  QVERIFY(!len.btnOk->isEnabled());
  QCOMPARE(len.lblB1Range->palette().color(QPalette::WindowText), QColor(Qt::red));
  QVERIFY(len.lblB2Range->palette().color(QPalette::WindowText) != QColor(Qt::red));
}

// A designation shown red is not calculated with: the course says which field and what form.
void TestFormGeom::invalidAccuracyStopsTheCalculation() {
  for (const char* wrong : {"abc", "13-Q"}) {
    Fixture fx(true);
    fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
    fx.w.EditGearStep_2->setText(QString::fromUtf8(wrong));
    int asked = 0;
    fx.w.LengthDialog = [&asked](const WormLengthProposal& p) {
      ++asked;
      return AcceptProposedLengths(p);
    };
    fx.w.btnCalcClick();
    QCOMPARE(asked, 0);
    QCOMPARE(fx.Course().size(), 1);
    QVERIFY2(fx.Course()[0].startsWith(QStringLiteral("Степень точности червячного колеса «") +
                                       QString::fromUtf8(wrong) + QStringLiteral("» не распознана")),
             qPrintable(fx.Course()[0]));
    QVERIFY(fx.Course()[0].contains(QStringLiteral("7-C или 8-7-6-Ba")));
    QCOMPARE(fx.CourseColour(), QColor(Qt::red));
    QCOMPARE(fx.w.EditGearStep_2->palette().color(QPalette::Text), QColor(Qt::red));
    QVERIFY(fx.w.EditGearStep_2->toolTip().startsWith(QStringLiteral("Обозначение вида 7-C или 8-7-6-Ba")));
    QCOMPARE(fx.st.CalcStage, 0);
    QVERIFY(!fx.run.ResultsReady);
    QVERIFY(!fx.w.siViewResult->isEnabled());
  }
}

void TestFormGeom::noCentreDistanceSaysSo() {
  Fixture fx(true);
  fx.w.hide();
  fx.st.VariantCalc = TVariantCalc::vcAw;
  fx.w.show();
  fx.Retype(fx.w.edtX, "0");
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  fx.w.LengthDialog = AcceptProposedLengths;
  fx.w.btnCalcClick();
  QCOMPARE(fx.Course().size(), 1);
  QVERIFY2(fx.Course()[0].startsWith(QStringLiteral("Не задано межосевое расстояние")),
           qPrintable(fx.Course()[0]));
  QCOMPARE(fx.st.CalcStage, 0);
}

// The subject page changes no input: back on page 2 the results stay viewable, and the sheet
// takes the subject as typed.
void TestFormGeom::subjectPageKeepsResultsViewable() {
  Fixture fx(true);
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  fx.w.LengthDialog = AcceptProposedLengths;
  fx.w.btnCalcClick();
  QVERIFY(fx.w.siViewResult->isEnabled());
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPageSubject);
  fx.w.memoSubjectCalc->setPlainText(QStringLiteral("Привод конвейера\nВариант 2"));
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  QVERIFY(fx.w.siViewResult->isEnabled());
  QVERIFY(fx.w.siCalcOk->isEnabled());
  bool requested = false;
  connect(&fx.w, &TFormGeom::ViewResultRequested, &fx.w, [&] { requested = true; });
  fx.w.siViewResult->click();
  QVERIFY(requested);
  QCOMPARE(fx.st.SubjectCalc, std::string("Привод конвейера\r\nВариант 2"));
}

void TestFormGeom::field7FollowsVariant() {
  Fixture fx(true);
  fx.w.hide();
  fx.st.VariantCalc = TVariantCalc::vcAw;
  fx.w.show();
  QCOMPARE(fx.w.lblXorAw->text(), QString("7. Межосевое расстояние, мм"));
  fx.Retype(fx.w.edtX, "125");
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  QCOMPARE(fx.st.Aw, 125.0);
  QCOMPARE(fx.st.X, 0.0);

  fx.w.hide();
  fx.st.VariantCalc = TVariantCalc::vcX;
  fx.w.show();
  QCOMPARE(fx.w.lblXorAw->text(), QString("7. Коэффициент смещения червяка"));
}

void TestFormGeom::quotientDialogPutsChoiceOrNothing() {
  Fixture fx(true);
  auto chosen = WhenModal<TdlgInputQ>([](TdlgInputQ* d) {
    if (d->Module() == 5 && d->edtQ->text() == "10" && d->SelectedRow() == 2) {
      d->pmQPopup();
      d->pmQ->actions().at(7)->trigger();  // (18)
    }
    d->btnOk->click();
  });
  fx.w.sbQ_Answer->click();
  QVERIFY(*chosen);
  QCOMPARE(fx.w.edtQ->text(), QString("18"));
  QCOMPARE(fx.st.Q, 18.0);

  auto cancelled = WhenModal<TdlgInputQ>([](TdlgInputQ* d) {
    d->edtQ->setText("25");
    d->btnCancel->click();
  });
  fx.w.sbQ_Answer->click();
  QVERIFY(*cancelled);
  QCOMPARE(fx.w.edtQ->text(), QString("18"));
}

void TestFormGeom::referenceCalculationFromWindow() {
  Fixture fx(true);
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  QCOMPARE(fx.w.pcMain->currentIndex(), int(TFormGeom::kPage2));
  QVERIFY(!fx.w.siViewResult->isEnabled());
  QVERIFY(!fx.w.siCalcOk->isEnabled());

  QString shown;
  auto dialog = WhenModal<TdlgInputLenWorm>([&shown](TdlgInputLenWorm* d) {
    shown = d->edtB1->text() + " " + d->edtB2->text();
    d->btnOk->click();
  });
  fx.w.siCalc->click();
  QVERIFY(*dialog);
  QCOMPARE(shown, QString("106 45"));
  QCOMPARE(fx.Course(), QStringList{kAllInOrder});
  QCOMPARE(fx.CourseColour(), QColor(Qt::black));
  QCOMPARE(fx.w.lbxCourseCalc->item(0)->foreground().color(), QColor(Qt::black));
  QVERIFY(fx.w.siViewResult->isEnabled());
  QVERIFY(fx.w.siCalcOk->isEnabled());
  QCOMPARE(fx.st.CalcStage, 1);
  QVERIFY(fx.run.ResultsReady);
  QCOMPARE(fx.st.Aw, 125.0);
  QVERIFY(std::abs(fx.w.LastResult().Mr - 61.617) < 0.0005);
  const auto read = korvex::testing::TryReadBytes(fx.run.ResultFileName);
  QVERIFY(read);
  const QByteArray bytes = QByteArray::fromStdString(*read);
  QVERIFY(bytes.startsWith("[CalcData]"));
  QVERIFY(bytes.contains("\r\nAw=125.000\r\n"));
  QVERIFY(bytes.contains("\r\nB1=106.000\r\n"));

  // Entering page 2 again closes the way to the report and to finishing until the next run.
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage1);
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  QVERIFY(!fx.w.siViewResult->isEnabled());
  QVERIFY(!fx.w.siCalcOk->isEnabled());
}

void TestFormGeom::shiftOutOfRangeStopsWithoutDialog() {
  Fixture fx(true);
  fx.w.hide();
  fx.st.VariantCalc = TVariantCalc::vcAw;
  fx.w.show();
  fx.Retype(fx.w.edtX, "135");
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  int asked = 0;
  fx.w.LengthDialog = [&asked](const WormLengthProposal& p) {
    ++asked;
    return AcceptProposedLengths(p);
  };
  fx.w.btnCalcClick();
  QCOMPARE(asked, 0);
  QCOMPARE(fx.Course(), QStringList({"Расчетное значение коэффициента смещения червяка = 2.000",
                                     "При таком значении возможно заострение и подрезание червячного колеса",
                                     "Рекомендуется увеличить коэффициент диаметра червяка или изменить "
                                     "межосевое расстояние"}));
  QCOMPARE(fx.CourseColour(), QColor(Qt::red));
  QCOMPARE(fx.st.CalcStage, 0);
  QVERIFY(!fx.run.ResultsReady);
  QVERIFY(!QFile::exists(QString::fromStdString(fx.run.ResultFileName)));
  QVERIFY(!fx.w.siViewResult->isEnabled());
}

void TestFormGeom::unwritableResultFileKeepsStage() {
  Fixture fx(true);
  fx.run.ResultFileName = QDir(KORVEX_TEST_TMP).filePath("no-such-dir/korvexw.tas").toStdString();
  fx.w.pcMain->setCurrentIndex(TFormGeom::kPage2);
  fx.w.LengthDialog = AcceptProposedLengths;
  QString message;
  auto box = WhenModal<QMessageBox>([&message](QMessageBox* b) {
    message = b->text();
    b->accept();
  });
  fx.w.btnCalcClick();
  QVERIFY(*box);
  QCOMPARE(message, "Unable to write to " + QString::fromStdString(fx.run.ResultFileName));
  QCOMPARE(fx.st.CalcStage, 0);
  QVERIFY(!fx.run.ResultsReady);
  QCOMPARE(fx.Course(), QStringList{kAllInOrder});
}

QTEST_MAIN(TestFormGeom)
#include "qtest_form_geom.moc"
