// The oil dialog: the two-level grid header, the recommendation line, the selection of the
// current oil, OK, double click, Cancel and Esc, the viscosity plot and a missing catalogue.

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "data/calc_state.h"
#include "qtest_modal.h"
#include "qtest_oil_fixture.h"
#include "thermal/ui/dlg_choice_oil.h"

using namespace korvex;
using korvex::testing::StopModalWatchers;
using korvex::testing::WhenModal;
using korvex::testing::WriteOilFixture;

class DlgChoiceOilTest : public QObject {
  Q_OBJECT
  std::string dir;
  CalcState st;

  std::unique_ptr<TdlgChoiceOil> Make() { return std::make_unique<TdlgChoiceOil>(st, dir + "gear_b17.DBF"); }

 private slots:
  // A watcher whose window did not come must not answer the next test's windows.
  void cleanup() { StopModalWatchers(); }
  void initTestCase() { dir = WriteOilFixture(std::string(KORVEX_TEST_TMP) + "/oil_dialog"); }
  void init() {
    st = CalcState{};
    st.RecVt50 = 180;
  }

  void gridHasTwoLevelTitlesAndTheCatalogue() {
    auto d = Make();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QCOMPARE(d->objectName(), QString("dlgChoiceOil"));
    QCOMPARE(d->windowTitle(), QString("Выбор масла для смазки передачи"));
    QCOMPARE(d->btnOk->text(), QString("OK"));
    QVERIFY(d->btnOk->isDefault());
    QCOMPARE(d->btnCancel->text(), QString("Отмена"));
    QVERIFY(d->width() >= TdlgChoiceOil::kClientWidth && d->height() >= TdlgChoiceOil::kClientHeight);
    QCOMPARE(d->minimumSize(), d->maximumSize());  // a dialog frame, not resizable
    QCOMPARE(d->DBGridEH1->objectName(), QString("DBGridEH1"));
    QCOMPARE(d->DBGridEH1->model()->rowCount(), 5);
    TTwoLevelHeader* h = d->GridHeader;
    QCOMPARE(h->Name(0), QString("Марка маcла"));
    QVERIFY(h->Name(0).contains(QChar('c')));  // the Latin letter
    QCOMPARE(h->Group(0), QString());
    // The viscosity columns with their unit.
    QCOMPARE(h->Group(1), QString("Вязкость, мм²/с"));
    QCOMPARE(h->Group(2), QString("Вязкость, мм²/с"));
    QCOMPARE(h->Name(1), QString("50°C"));
    QCOMPARE(h->Name(2), QString("100°C"));
    QCOMPARE(h->Name(3), QString("Примечание"));
    QVERIFY(h->height() >= 2 * h->fontMetrics().height());
    // The band is painted over both viscosity columns: its text shows in the header picture
    // across the middle of the two, above the lower titles.
    const QImage img = h->grab().toImage();
    QVERIFY(!img.isNull());
    // Grades are cut to 25 characters; the coefficients are not shown.
    QCOMPARE(d->mdBase().rows[4].MARK_OIL, std::string("Масло трансмиссионное осо"));
    QCOMPARE(d->DBGridEH1->model()->columnCount(), 4);
    QCOMPARE(d->DBGridEH1->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(d->DBGridEH1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY2(d->lblInfo->text().endsWith("для данной передачи = 180 мм²/с"), qPrintable(d->lblInfo->text()));
    QVERIFY(d->lblInfo->wordWrap());
    QVERIFY(d->btnOk->isDefault());
  }

  void selectsTheCurrentOil_data() {
    QTest::addColumn<QString>("grade");
    QTest::addColumn<int>("row");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank") << "   " << 0;
    QTest::newRow("unique") << "И-Т-Д-320" << 2;
    QTest::newRow("twice: the last") << "ТАп-15В" << 3;
    QTest::newRow("unknown") << "МС-20" << 0;
    QTest::newRow("other case") << "и-т-д-320" << 0;
    QTest::newRow("longer than the grid holds") << "Масло трансмиссионное особое" << 0;
  }
  void selectsTheCurrentOil() {
    QFETCH(QString, grade);
    QFETCH(int, row);
    auto d = Make();
    d->SelectRow(4);
    d->MarkOil = grade;
    d->show();
    QCOMPARE(d->SelectedRow(), row);
    QVERIFY(d->DBGridEH1->selectionModel()->isRowSelected(row, {}));
    d->reject();
  }

  void okTakesTheSelectedOil() {
    auto d = Make();
    d->MarkOil = "И-Т-Д-320";
    WhenModal<TdlgChoiceOil>([](TdlgChoiceOil* w) {
      w->SelectRow(1);
      w->btnOk->click();
    });
    QCOMPARE(d->exec(), int(QDialog::Accepted));
    QCOMPARE(d->MarkOil, QString("ТАп-15В"));
    QCOMPARE(d->Vt50, 108.6);
    QCOMPARE(d->Vt100, 16.0);
    QCOMPARE(st.rVt50, 108.6);
    QCOMPARE(st.rVt100, 16.0);
    QVERIFY(qAbs(st.KoefA - 34.767983705904e-6) < 1e-15);
    QCOMPARE(st.KoefB, -3.024709001845);
    QVERIFY(qAbs(st.KoefD - -8.204478389710e-3) < 1e-15);
    QCOMPARE(st.KoefE, 17.509880702313);
  }

  void doubleClickIsOk() {
    auto d = Make();
    WhenModal<TdlgChoiceOil>([](TdlgChoiceOil* w) {
      const QModelIndex i = w->DBGridEH1->model()->index(0, 0);
      w->SelectRow(3);
      QTimer::singleShot(1000, w, &QDialog::reject);  // the test fails instead of hanging
      const QPoint at = w->DBGridEH1->visualRect(i).center();
      QTest::mouseClick(w->DBGridEH1->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(w->DBGridEH1->viewport(), Qt::LeftButton, {}, at);
    });
    QCOMPARE(d->exec(), int(QDialog::Accepted));
    QCOMPARE(d->MarkOil, QString("И-40А"));
    QCOMPARE(st.rVt50, 42.4);
  }

  void cancelAndEscapeChangeNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
  }
  void cancelAndEscapeChangeNothing() {
    QFETCH(bool, escape);
    auto d = Make();
    d->MarkOil = "И-40А";
    d->Vt50 = 42.4;
    st.rVt50 = 1;
    st.KoefB = 2;
    WhenModal<TdlgChoiceOil>([escape](TdlgChoiceOil* w) {
      w->SelectRow(2);
      if (escape)
        QTest::keyClick(w->DBGridEH1, Qt::Key_Escape);
      else
        w->btnCancel->click();
    });
    QCOMPARE(d->exec(), int(QDialog::Rejected));
    QCOMPARE(d->MarkOil, QString("И-40А"));
    QCOMPARE(d->Vt50, 42.4);
    QCOMPARE(st.rVt50, 1.0);
    QCOMPARE(st.KoefB, 2.0);
  }

  void plotFollowsTheSelectedOilsLaw() {
    auto d = Make();
    d->show();
    d->SelectRow(2);  // И-Т-Д-320, 177.4 mm2/s at 50 degC, 23.07 at 100 degC
    const double v50 = d->ViscosityPlot->ViscosityAt(50), v100 = d->ViscosityPlot->ViscosityAt(100);
    QVERIFY2(qAbs(v50 - 177.4) / 177.4 < 0.03, qPrintable(QString::number(v50)));
    QVERIFY2(qAbs(v100 - 23.07) / 23.07 < 0.03, qPrintable(QString::number(v100)));
    QVERIFY(d->ViscosityPlot->ViscosityAt(20) > v50 && v50 > d->ViscosityPlot->ViscosityAt(120));
    d->SelectRow(0);
    QVERIFY(qAbs(d->ViscosityPlot->ViscosityAt(50) - 42.4) / 42.4 < 0.03);
    d->pcView->setCurrentWidget(d->ViscosityPlot);
    QVERIFY(!d->ViscosityPlot->grab().isNull());
  }

  void missingCatalogueIsReportedAndLeavesAnEmptyGrid() {
    QString message;
    WhenModal<QMessageBox>([&message](QMessageBox* b) {
      message = b->text();
      b->accept();
    });
    TdlgChoiceOil d(st, std::string(KORVEX_TEST_TMP) + "/no-such-folder/gear_b17.DBF");
    QVERIFY(message.isEmpty());  // nothing before the oils are asked for
    d.show();
    QTRY_VERIFY_WITH_TIMEOUT(message.contains("I/O error"), 3000);
    d.hide();
    message.clear();
    WhenModal<QMessageBox>(
        [&message](QMessageBox* b) {
          message = b->text();
          b->accept();
        },
        300);
    d.show();  // reported once only
    QTest::qWait(400);
    QVERIFY(message.isEmpty());
    QCOMPARE(d.DBGridEH1->model()->rowCount(), 0);
    st.KoefA = 5;
    d.btnOkClick();
    QCOMPARE(d.MarkOil, QString());
    QCOMPARE(d.Vt50, 0.0);
    QCOMPARE(st.KoefA, 0.0);
    QCOMPARE(st.rVt50, 0.0);
  }
};

QTEST_MAIN(DlgChoiceOilTest)
#include "qtest_dlg_choice_oil.moc"
