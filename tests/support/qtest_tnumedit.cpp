// The numeric entry field: value reading and writing, limits, the key filter, colour, focus.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "support/ui/tnumedit.h"

using korvex::TNumEdit;
using korvex::TNumEditValueType;

namespace {

void Type(TNumEdit& e, const QString& s) {
  for (QChar ch : s) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&e, &press);
  }
}

void FocusIn(TNumEdit& e) {
  QFocusEvent ev(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&e, &ev);
}

void FocusOut(TNumEdit& e) {
  QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&e, &ev);
}

bool IsRed(const TNumEdit& e) { return e.palette().color(QPalette::Text) == QColor(Qt::red); }

}  // namespace

class TestNumEdit : public QObject {
  Q_OBJECT

 private slots:
  void newFieldDefaults() {
    TNumEdit e;
    QCOMPARE(e.text(), QString("0.00"));
    QCOMPARE(e.Decimals(), 3);
    QCOMPARE(e.ValueType(), TNumEditValueType::vtNmFloat);
    QCOMPARE(e.width(), 55);
    QCOMPARE(e.Value(), 0.0);
  }

  // The accepted values in words, for the tool tip: the limits at the field's decimals, the
  // window's words where the field has no limits, nothing where any number goes.
  void rangeInTheToolTip() {
    TNumEdit e;
    QCOMPARE(e.toolTip(), QString());
    e.setValueType(TNumEditValueType::vtNmInteger);
    e.setMaxValue(40);
    e.setMinValue(10);
    QCOMPARE(e.RangeText(), QString("от 10 до 40"));
    QCOMPARE(e.toolTip(), QString("Допустимые значения: от 10 до 40"));
    TNumEdit b;
    b.setDecimals(3);
    b.setMaxValue(10000);
    b.setMinValue(105.5);
    QCOMPARE(b.toolTip(), QString("Допустимые значения: от 105.5 до 10000"));
    TNumEdit h;
    h.setRangeHint("больше 0");
    QCOMPARE(h.toolTip(), QString("Допустимые значения: больше 0"));
    h.setMaxValue(1);  // limits, once set, are what the field tells
    h.setMinValue(0.5);
    QCOMPARE(h.RangeText(), QString("от 0.5 до 1"));
  }

  void writeValue_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minV");
    QTest::addColumn<double>("maxV");
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 decimals rounds") << 0 << 3 << 0.0 << 0.0 << 0.12345 << "0.123";
    QTest::newRow("trailing zeros go") << 0 << 3 << 0.0 << 0.0 << 2.0 << "2";
    QTest::newRow("half rounds away") << 0 << 2 << 0.0 << 0.0 << 0.125 << "0.13";
    QTest::newRow("negative") << 0 << 3 << 0.0 << 0.0 << -0.5 << "-0.5";
    QTest::newRow("integer shows decimals") << 1 << 3 << 0.0 << 0.0 << 45.7 << "45.7";
    QTest::newRow("integer whole") << 1 << 3 << 0.0 << 0.0 << 45.0 << "45";
    QTest::newRow("clamped above") << 0 << 3 << 1.0 << 10.0 << 12.0 << "10";
    QTest::newRow("clamped below") << 0 << 3 << 1.0 << 10.0 << -3.0 << "1";
    QTest::newRow("equal limits: none") << 0 << 3 << 5.0 << 5.0 << 123.0 << "123";
  }
  void writeValue() {
    QFETCH(int, type);
    QFETCH(int, decimals);
    QFETCH(double, minV);
    QFETCH(double, maxV);
    QFETCH(double, v);
    QFETCH(QString, text);
    TNumEdit e;
    e.setValueType(static_cast<TNumEditValueType>(type));
    e.setDecimals(decimals);
    e.setMinValue(minV);
    e.setMaxValue(maxV);
    e.setValue(v);
    QCOMPARE(e.text(), text);
    QVERIFY(!IsRed(e));
  }

  void writingStoredValueLeavesTypedText() {
    TNumEdit e;
    e.setValue(5);
    e.setText("7");
    QSignalSpy changes(&e, &TNumEdit::Change);
    e.setValue(5);  // equals the stored value: nothing happens
    QCOMPARE(e.text(), QString("7"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(e.Value(), 7.0);  // reading refreshes the stored value
    e.setValue(5);
    QCOMPARE(e.text(), QString("5"));
    QCOMPARE(changes.count(), 1);
  }

  void changeOnlyWhenTextChanges() {
    TNumEdit e;
    e.setValue(3);
    QSignalSpy changes(&e, &TNumEdit::Change);
    e.setText("3");
    e.setValue(3.0001);  // 3 decimals: the text stays "3"
    QCOMPARE(e.text(), QString("3"));
    QCOMPARE(changes.count(), 0);
    Type(e, "1");
    QCOMPARE(changes.count(), 1);
  }

  void limitsChangeClampsStoredValue() {
    TNumEdit e;
    e.setValue(0.5);
    e.setMaxValue(10);  // limits 0..10: 0.5 stays
    QCOMPARE(e.text(), QString("0.5"));
    e.setMinValue(1);
    QCOMPARE(e.text(), QString("1"));
    QCOMPARE(e.Value(), 1.0);
  }

  void outOfRangeIsRedAndNotClamped() {
    TNumEdit e;
    e.setMinValue(1);
    e.setMaxValue(10);
    e.setText("12");
    QVERIFY(IsRed(e));
    QVERIFY(e.OutOfRange());
    QCOMPARE(e.Value(), 12.0);
    FocusOut(e);
    QCOMPARE(e.text(), QString("12"));
    FocusIn(e);  // rebuilt from the read value, limits not applied
    QCOMPARE(e.text(), QString("12"));
    QVERIFY(IsRed(e));
    e.setText("5");
    QVERIFY(!IsRed(e));
    e.setText("0");
    QVERIFY(IsRed(e));
    e.setMinValue(0);  // the new limits cover the text again
    QVERIFY(!IsRed(e));
  }

  void decimalsAndTypeRebuildText() {
    TNumEdit e;
    e.setText("1.23456");
    e.setDecimals(2);
    QCOMPARE(e.text(), QString("1.23"));
    e.setText("2.5");
    e.setValueType(TNumEditValueType::vtNmInteger);
    QCOMPARE(e.text(), QString("2"));  // halves to the even neighbour
    e.setText("7");
    e.setDecimals(4);  // integer fields keep their text
    QCOMPARE(e.text(), QString("7"));
    e.setText("7.25");
    e.setValueType(TNumEditValueType::vtNmFloat);
    QCOMPARE(e.text(), QString("7.25"));
  }

  void typingFilter_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("comma becomes point") << 0 << ""
                                         << "1,5"
                                         << "1.5";
    QTest::newRow("second point refused") << 0 << ""
                                          << "1.5.2"
                                          << "1.52";
    QTest::newRow("comma after point refused") << 0 << ""
                                               << "1.5,2"
                                               << "1.52";
    QTest::newRow("second minus refused") << 0 << ""
                                          << "-1-2"
                                          << "-12";
    QTest::newRow("letters refused") << 0 << ""
                                     << "1e3x"
                                     << "13";
    QTest::newRow("cyrillic refused") << 0 << ""
                                      << "2ж,б5"
                                      << "2.5";
    QTest::newRow("space refused") << 0 << ""
                                   << " 4 "
                                   << "4";
    QTest::newRow("caret ignored: text has point") << 0 << "3.1"
                                                   << "."
                                                   << "3.1";
    QTest::newRow("integer: point refused") << 1 << ""
                                            << "1.5"
                                            << "15";
    QTest::newRow("integer: comma refused") << 1 << ""
                                            << "1,5"
                                            << "15";
    QTest::newRow("integer: one minus") << 1 << ""
                                        << "--7"
                                        << "-7";
  }
  void typingFilter() {
    QFETCH(int, type);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    TNumEdit e;
    e.setValueType(static_cast<TNumEditValueType>(type));
    e.setText(start);
    e.setCursorPosition(e.text().size());
    Type(e, typed);
    QCOMPARE(e.text(), result);
  }

  void keyPressSeesRefusedAsNull() {
    TNumEdit e;
    e.setText("");
    QList<QChar> seen;
    connect(&e, &TNumEdit::KeyPress, [&](QChar c) { seen << c; });
    Type(e, "1,x");
    QCOMPARE(seen, (QList<QChar>{QChar('1'), QChar('.'), QChar(0)}));
  }

  void editingKeysStillWork() {
    TNumEdit e;
    e.setText("123");
    e.setCursorPosition(3);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.text(), QString("12"));
    QTest::keyClick(&e, Qt::Key_Home);
    QTest::keyClick(&e, Qt::Key_Delete);
    QCOMPARE(e.text(), QString("2"));
    QSignalSpy enter(&e, &QLineEdit::returnPressed);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
  }

  void pasteIsFiltered() {
    TNumEdit e;
    e.setText("");
    QApplication::clipboard()->setText("1a,5.3");
    QTest::keySequence(&e, QKeySequence::Paste);
    if (QApplication::clipboard()->text() != "1a,5.3") QSKIP("no clipboard on this platform");
    QCOMPARE(e.text(), QString("1.53"));

    // The same through the context menu's paste item.
    e.setText("");
    e.show();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), e.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&e, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith("&Paste")) paste = a;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(e.text(), QString("1.53"));
  }

  void enteringRebuildsText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rebuilt");
    QTest::newRow("float zeros") << 0 << "1.500"
                                 << "1.5";
    QTest::newRow("float comma") << 0 << "2,25"
                                 << "2.25";
    QTest::newRow("float garbage") << 0 << "-"
                                   << "0";
    QTest::newRow("float rounds") << 0 << "0.12345"
                                  << "0.123";
    QTest::newRow("integer half even") << 1 << "3.5"
                                       << "4";
    QTest::newRow("integer half even down") << 1 << "2.5"
                                            << "2";
    QTest::newRow("integer garbage") << 1 << ""
                                     << "0";
  }
  void enteringRebuildsText() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, rebuilt);
    TNumEdit e;
    e.setValueType(static_cast<TNumEditValueType>(type));
    e.setText(text);
    QSignalSpy enter(&e, &TNumEdit::Enter);
    FocusIn(e);
    QCOMPARE(e.text(), rebuilt);
    QCOMPARE(enter.count(), 1);
  }
};

QTEST_MAIN(TestNumEdit)
#include "qtest_tnumedit.moc"
