#include "support/ui/tnumedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "support/field_text.h"
#include "support/numtext.h"
#include "support/ui/translate_window.h"

namespace korvex {

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  normalColor_ = palette().color(QPalette::Text);
  resize(55, sizeHint().height());
  setAcceptDrops(false);  // dropped text would bypass the key filter
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
  setText(QStringLiteral("0.00"));
}

double TNumEdit::Value() {
  stored_ = RealFromText(text().toStdString());
  return stored_;
}

double TNumEdit::Clamp(double v) const {
  if (minValue_ == maxValue_) return v;
  if (v < minValue_) return minValue_;
  if (v > maxValue_) return maxValue_;
  return v;
}

QString TNumEdit::FloatText(double v, int decimals) const {
  return QString::fromStdString(RealFieldText(v, decimals));
}

QString TNumEdit::EntryText(double v) const {
  if (valueType_ == TNumEditValueType::vtNmInteger) return QString::number(RoundHalfEven(v));
  return FloatText(v, decimals_);
}

void TNumEdit::SetTextIfDifferent(const QString& t) {
  if (t != text()) setText(t);
}

void TNumEdit::setValue(double v) {
  const double c = Clamp(v);
  if (c == stored_) return;
  stored_ = c;
  SetTextIfDifferent(FloatText(stored_, decimals_));
}

void TNumEdit::setMinValue(double v) {
  if (v == minValue_) return;
  minValue_ = v;
  setValue(stored_);
  UpdateColour();  // the colour follows the new limits even when the text stays
  UpdateToolTip();
}

void TNumEdit::setMaxValue(double v) {
  if (v == maxValue_) return;
  maxValue_ = v;
  setValue(stored_);
  UpdateColour();
  UpdateToolTip();
}

QString TNumEdit::RangeText() const {
  if (minValue_ == maxValue_) return rangeHint_;
  const int decimals = valueType_ == TNumEditValueType::vtNmInteger ? 0 : decimals_;
  return TranslateQText(QStringLiteral("от %1 до %2"))
      .arg(FloatText(minValue_, decimals), FloatText(maxValue_, decimals));
}

void TNumEdit::setRangeHint(const QString& words) {
  rangeHint_ = words;
  UpdateToolTip();
}

QString TNumEdit::RangeToolTip() const {
  const QString range = RangeText();
  if (range.isEmpty()) return {};
  return TranslateQText(QStringLiteral("Допустимые значения")) + QStringLiteral(": ") + TranslateQText(range);
}

void TNumEdit::UpdateToolTip() { setToolTip(RangeToolTip()); }

bool TNumEdit::event(QEvent* e) {
  // Built when shown, so it speaks the language of the dictionary loaded now.
  if (e->type() == QEvent::ToolTip) {
    const QString tip = RangeToolTip();
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
    }
    return true;
  }
  return QLineEdit::event(e);
}

void TNumEdit::setDecimals(int d) {
  if (d == decimals_) return;
  decimals_ = d;
  if (valueType_ == TNumEditValueType::vtNmFloat) SetTextIfDifferent(FloatText(Value(), decimals_));
  UpdateToolTip();
}

void TNumEdit::setValueType(TNumEditValueType t) {
  if (t == valueType_) return;
  valueType_ = t;
  SetTextIfDifferent(EntryText(Value()));
  UpdateToolTip();
}

void TNumEdit::TextChanged() {
  UpdateColour();
  emit Change();
}

void TNumEdit::UpdateColour() {
  // Out of range means clamping would change the parsed number; the text itself stays.
  const double v = RealFromText(text().toStdString());
  const bool out = Clamp(v) != v;
  if (out != outOfRange_) {
    outOfRange_ = out;
    QPalette p = palette();
    p.setColor(QPalette::Text, out ? QColor(Qt::red) : normalColor_);
    setPalette(p);
  }
}

QChar TNumEdit::FilterChar(QChar c, const QString& current) const {
  if (c == QChar('\b')) return c;
  if (valueType_ == TNumEditValueType::vtNmFloat) {
    if (c == QChar(',')) c = QChar('.');
    if (c == QChar('.') && current.contains(QChar('.'))) return QChar(0);
    if (c == QChar('-') && current.contains(QChar('-'))) return QChar(0);
    if (c == QChar('-') || c == QChar('.') || (c >= QChar('0') && c <= QChar('9'))) return c;
    return QChar(0);
  }
  if (c == QChar('-') && current.contains(QChar('-'))) return QChar(0);
  if (c == QChar('-') || (c >= QChar('0') && c <= QChar('9'))) return c;
  return QChar(0);
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
  // A paste goes through the same filter as typing, character by character.
  if (e->matches(QKeySequence::Paste)) {
    FilteredPaste(false);
    return;
  }
  const QString t = e->text();
  // Keys without a character (arrows, Delete, Home, function keys), shortcuts with Ctrl or Alt and
  // the dialog keys (Enter, Escape, Tab) keep their usual meaning; typed characters are filtered.
  const bool dialogKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                         e->key() == Qt::Key_Escape || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
  const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (t.size() != 1 || dialogKey || shortcut) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  const QChar f = FilterChar(t.at(0), text());
  // The field's own key-press event sees the character before it reaches the text.
  emit KeyPress(f);
  if (f == QChar(0)) {
    e->accept();
    return;
  }
  if (f == t.at(0)) {
    QLineEdit::keyPressEvent(e);
  } else {
    QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString(f), e->isAutoRepeat(),
                       static_cast<ushort>(e->count()));
    QLineEdit::keyPressEvent(&replaced);
  }
}

void TNumEdit::FilteredPaste(bool selection) {
  if (isReadOnly()) return;
  const QString clip =
      QApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
  const QString cur = text();
  QString accepted;
  for (QChar c : clip) {
    const QChar f = FilterChar(c, cur + accepted);
    if (f != QChar(0) && f != QChar('\b')) accepted += f;
  }
  if (!accepted.isEmpty()) insert(accepted);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* e) {
  // The menu's "Paste" goes through the filter as well.
  QMenu* menu = createStandardContextMenu();
  const QString pasteText = QLineEdit::tr("&Paste");  // the item as QLineEdit names it
  for (QAction* a : menu->actions()) {
    if (!a->text().startsWith(pasteText)) continue;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, [this] { FilteredPaste(false); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* e) {
  // The middle button pastes the X11 selection; it is filtered like any other paste.
  if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
    FilteredPaste(true);
    e->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
  // The text is rebuilt from its value on entry; the limits are not applied.
  SetTextIfDifferent(EntryText(Value()));
  QLineEdit::focusInEvent(e);
  emit Enter();
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  emit Exit();
}

}  // namespace korvex
