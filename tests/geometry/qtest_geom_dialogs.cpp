// The small dialogs of the geometric calculation: the calculation variant, the diameter
// quotient series and the worm-length confirmation.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <numbers>

#include "data/calc_state.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/dlg_input_q.h"
#include "geometry/ui/form_variant_calc.h"
#include "qtest_keys.h"
#include "qtest_modal.h"
#include "support/ui/tnumedit.h"

using namespace korvex;
using korvex::testing::TypeText;
using korvex::testing::WhenModal;

class TestGeomDialogs : public QObject {
  Q_OBJECT

 private slots:
  void variantButtonsSetVariantAndResetPair_data();
  void variantButtonsSetVariantAndResetPair();
  void variantClosedByTitleBarKeepsVariant();
  void quotientRowForModule_data();
  void quotientRowForModule();
  void quotientMenuOffersRowAndPutsChoice();
  void lengthDialogRangesControlOk();
  void lengthDialogAnswers();
};

void TestGeomDialogs::variantButtonsSetVariantAndResetPair_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("after");
  QTest::newRow("by shift from vcAw") << "btnVarX" << int(TVariantCalc::vcAw) << int(TVariantCalc::vcX);
  QTest::newRow("by centre distance") << "btnVarAw" << int(TVariantCalc::vcX) << int(TVariantCalc::vcAw);
}

void TestGeomDialogs::variantButtonsSetVariantAndResetPair() {
  QFETCH(QString, button);
  QFETCH(int, before);
  QFETCH(int, after);
  CalcState st;
  st.VariantCalc = TVariantCalc(before);
  st.Alfx = 14.5;
  st.Ha = 0.8;
  st.S = 2;
  st.C2 = 0.25;
  st.Rof1 = 0.4;
  st.TypeWorm = TTypeWorm::ZN2;
  st.TypeMach = TTypeMach::tmShlif;
  st.Aw = 125;
  st.X = 0.5;
  st.Z1 = 4;
  st.Z2 = 40;
  st.TypeWormText = "ZN2";
  st.TypeMachining = "шлифование";
  TFormVariantCalc dlg(st);
  QCOMPARE(dlg.objectName(), QString("FormVariantCalc"));
  QCOMPARE(dlg.property("HelpContext").toInt(), 511);
  QVERIFY(dlg.btnVarX->isDefault());
  auto found = WhenModal<TFormVariantCalc>(
      [button](TFormVariantCalc* d) { d->findChild<QPushButton*>(button)->click(); });
  dlg.exec();
  QVERIFY(*found);
  QCOMPARE(int(st.VariantCalc), after);
  QCOMPARE(st.Alfx, 20.0);
  QCOMPARE(st.Ha, 1.0);
  QCOMPARE(st.S, std::numbers::pi / 2);
  QCOMPARE(st.C2, 0.2);
  QCOMPARE(st.Rof1, 0.3);
  QCOMPARE(int(st.TypeWorm), int(TTypeWorm::ZA));
  QCOMPARE(int(st.TypeMach), int(TTypeMach::tmToch));
  QCOMPARE(st.Aw, 0.0);
  QCOMPARE(st.X, 0.0);
  QCOMPARE(st.Z1, 1);
  // Not part of the reset: the wheel and the texts of worm type and machining.
  QCOMPARE(st.Z2, 40);
  QCOMPARE(st.TypeWormText, std::string("ZN2"));
  QCOMPARE(st.TypeMachining, std::string("шлифование"));
}

void TestGeomDialogs::variantClosedByTitleBarKeepsVariant() {
  CalcState st;
  st.VariantCalc = TVariantCalc::vcAw;
  TFormVariantCalc dlg(st);
  auto found = WhenModal<TFormVariantCalc>([](TFormVariantCalc* d) { d->close(); });
  QCOMPARE(dlg.exec(), int(QDialog::Rejected));
  QVERIFY(*found);
  QCOMPARE(int(st.VariantCalc), int(TVariantCalc::vcAw));
}

void TestGeomDialogs::quotientRowForModule_data() {
  QTest::addColumn<double>("module");
  QTest::addColumn<QString>("row");
  QTest::newRow("1") << 1.0 << "1; 1.25";
  QTest::newRow("1.5 in the gap below 1.6") << 1.5 << "1.6";
  QTest::newRow("1.6") << 1.6 << "1.6";
  QTest::newRow("1.805 in no range") << 1.805 << "25";
  QTest::newRow("5") << 5.0 << "2; 2.5; 3.15; 4; 5; 6.3; 8; 10";
  QTest::newRow("12.5") << 12.5 << "12.5";
  QTest::newRow("16") << 16.0 << "16";
  QTest::newRow("18 goes to the row of 20") << 18.0 << "20";
  QTest::newRow("20") << 20.0 << "20";
  QTest::newRow("25") << 25.0 << "25";
}

void TestGeomDialogs::quotientRowForModule() {
  QFETCH(double, module);
  QFETCH(QString, row);
  TdlgInputQ dlg;
  dlg.SetModule(module);
  dlg.show();
  QCOMPARE(dlg.dbgQ->item(dlg.SelectedRow(), 0)->text(), row);
}

void TestGeomDialogs::quotientMenuOffersRowAndPutsChoice() {
  TdlgInputQ dlg;
  QCOMPARE(dlg.property("HelpContext").toInt(), 514);
  dlg.SetModule(5);
  dlg.edtQ->setValue(10);
  dlg.show();
  // A right click on the grid opens the menu of the selected row.
  const QRect cell = dlg.dbgQ->visualItemRect(dlg.dbgQ->item(2, 1));
  QContextMenuEvent ev(QContextMenuEvent::Mouse, cell.center(),
                       dlg.dbgQ->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(dlg.dbgQ->viewport(), &ev);
  QStringList items;
  for (QAction* a : dlg.pmQ->actions()) items << a->text();
  QCOMPARE(items, QStringList({"8", "(9)", "10", "(11.2)", "12.5", "(14)", "16", "(18)", "20", "25"}));
  QVERIFY(dlg.pmQ->isVisible());
  dlg.pmQ->actions().at(3)->trigger();
  QCOMPARE(dlg.edtQ->text(), QString("11.2"));
  QCOMPARE(dlg.edtQ->Value(), 11.2);

  // A double click on the quotient field opens the same menu; the last row has three items.
  dlg.pmQ->hide();
  dlg.dbgQ->selectRow(6);
  QTest::mouseDClick(dlg.edtQ, Qt::LeftButton);
  QCOMPARE(dlg.pmQ->actions().size(), 3);
  QCOMPARE(dlg.pmQ->actions().at(2)->text(), QString("16"));
}

void TestGeomDialogs::lengthDialogRangesControlOk() {
  TdlgInputLenWorm dlg;
  QCOMPARE(dlg.property("HelpContext").toInt(), 513);
  dlg.SetProposal({106, 105.5, 10000, 45, 0, 45.5});
  dlg.show();
  QCOMPARE(dlg.edtB1->text(), QString("106"));
  QCOMPARE(dlg.edtB2->text(), QString("45"));
  QVERIFY(dlg.btnOk->isEnabled());

  // Below the lower bound: red and no OK; corrected: OK again.
  dlg.edtB1->setFocus();
  dlg.edtB1->selectAll();
  TypeText(dlg.edtB1, "100");
  QVERIFY(dlg.edtB1->OutOfRange());
  QVERIFY(!dlg.btnOk->isEnabled());
  dlg.edtB1->selectAll();
  TypeText(dlg.edtB1, "110");
  QVERIFY(!dlg.edtB1->OutOfRange());
  QVERIFY(dlg.btnOk->isEnabled());

  // A wheel rim wider than the proposal allows is refused too, and a valid change of the
  // other field does not bring OK back while one field is still out of range.
  dlg.edtB2->selectAll();
  TypeText(dlg.edtB2, "46");
  QVERIFY(!dlg.btnOk->isEnabled());
  dlg.edtB1->selectAll();
  TypeText(dlg.edtB1, "120");
  QVERIFY(!dlg.btnOk->isEnabled());
  dlg.edtB2->selectAll();
  TypeText(dlg.edtB2, "45.5");
  QVERIFY(dlg.btnOk->isEnabled());
}

void TestGeomDialogs::lengthDialogAnswers() {
  const WormLengthProposal p{106, 105.5, 10000, 45, 0, 45.5};
  auto cancel = WhenModal<TdlgInputLenWorm>([](TdlgInputLenWorm* d) {
    d->edtB1->setText("120");
    d->btnCancel->click();
  });
  QVERIFY(!ShowWormLengthDialog(nullptr, p).has_value());
  QVERIFY(*cancel);

  auto ok = WhenModal<TdlgInputLenWorm>([](TdlgInputLenWorm* d) {
    d->edtB1->setText("120.25");
    d->edtB2->setText("40.0004");
    d->btnOk->click();
  });
  const auto answer = ShowWormLengthDialog(nullptr, p);
  QVERIFY(*ok);
  QVERIFY(answer.has_value());
  // The values as the fields hold them, not rounded further.
  QCOMPARE(answer->B1, 120.25);
  QCOMPARE(answer->B2, 40.0004);
}

QTEST_MAIN(TestGeomDialogs)
#include "qtest_geom_dialogs.moc"
