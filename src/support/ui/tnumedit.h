#pragma once
// TNumEdit: the single-line entry field bound to a number that every numeric input of the
// module uses. The text is the truth: `Value` parses it (a text that is not a number reads as 0)
// and writing `Value` rebuilds it in the shortest fixed-point form. Limits colour an out-of-range
// text red but never change what the engineer typed.

#include <QLineEdit>

namespace korvex {

enum class TNumEditValueType { vtNmFloat = 0, vtNmInteger = 1 };

class TNumEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double Value READ Value WRITE setValue)
  Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
  Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
  Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)

 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  /// Parses the text (0 when it is not a number), remembers it as the stored value and returns
  /// it. Limits are not applied.
  double Value();
  /// Clamps v to the limits; when the result differs from the stored value, stores it and shows
  /// it with `Decimals` decimals, trailing zeros dropped.
  void setValue(double v);

  double MinValue() const { return minValue_; }
  void setMinValue(double v);
  double MaxValue() const { return maxValue_; }
  void setMaxValue(double v);  ///< equal limits mean no limits
  int Decimals() const { return decimals_; }
  void setDecimals(int d);
  TNumEditValueType ValueType() const { return valueType_; }
  void setValueType(TNumEditValueType t);

  /// True when the current text lies outside the limits (shown red).
  bool OutOfRange() const { return outOfRange_; }

  /// The accepted values in words: "от 10 до 40" for a field with limits, otherwise the hint
  /// the window gave (setRangeHint, "больше 0"); empty when any number goes.
  QString RangeText() const;
  /// Words for the accepted values of a field without limits (what the calculation needs).
  void setRangeHint(const QString& words);
  /// The tool tip every numeric field shows: "Допустимые значения: ..." (translated when it is
  /// shown), or none when any number goes.
  QString RangeToolTip() const;

 signals:
  /// The text changed (typed or set); raised after the colour has been updated, never for a
  /// text set equal to the current one.
  void Change();
  /// A typed character after filtering; a refused character arrives as QChar(0).
  void KeyPress(QChar key);
  void Enter();  ///< the field received the focus (after its text was rebuilt)
  void Exit();   ///< the field lost the focus (the text is left as typed)

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  /// The filtered character for one typed character given the current text, or QChar(0).
  QChar FilterChar(QChar c, const QString& current) const;
  double Clamp(double v) const;
  QString FloatText(double v, int decimals) const;
  QString EntryText(double v) const;  ///< integer or float text, as on entering the field
  void SetTextIfDifferent(const QString& t);
  void TextChanged();
  /// Inserts the clipboard's text through the same filter as typing.
  void FilteredPaste(bool selection);
  void UpdateColour();
  void UpdateToolTip();

  double stored_ = 0;
  double minValue_ = 0;
  double maxValue_ = 0;
  int decimals_ = 3;
  TNumEditValueType valueType_ = TNumEditValueType::vtNmFloat;
  QColor normalColor_;
  bool outOfRange_ = false;
  QString rangeHint_;
};

}  // namespace korvex
