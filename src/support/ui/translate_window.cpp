#include "support/ui/translate_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include "support/dictionary.h"

namespace korvex {

namespace {

/// Empty or made only of spaces and zero characters: such a caption is left alone.
bool IsBlankText(const QString& s) {
  for (QChar c : s)
    if (c != QChar(' ') && c != QChar(0)) return false;
  return true;
}

/// Translates a text property unless it is blank; calls set only when the text changes, so a
/// window translated again raises no change events.
template <class Get, class Set>
void TranslateProperty(Get get, Set set, bool blankCheck = true) {
  const QString before = get();
  if (blankCheck && IsBlankText(before)) return;
  const QString after = TranslateQText(before);
  if (after != before) set(after);
}

void TranslateHint(QWidget* w) {
  TranslateProperty([w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
}

/// Column titles of a list view or grid, held by its model's horizontal header.
void TranslateColumnTitles(QAbstractItemView* view) {
  QAbstractItemModel* m = view->model();
  if (!m) return;
  for (int c = 0; c < m->columnCount(); ++c) {
    TranslateProperty([m, c] { return m->headerData(c, Qt::Horizontal).toString(); },
                      [m, c](const QString& t) { m->setHeaderData(c, Qt::Horizontal, t); }, false);
  }
}

void TranslateCombo(QComboBox* cb) {
  const int index = cb->currentIndex();
  const QString edited = cb->currentText();
  // An editable field keeps what the engineer typed unless it was the selected item's text.
  const bool typed = cb->isEditable() && (index < 0 || edited != cb->itemText(index));
  for (int i = 0; i < cb->count(); ++i) {
    TranslateProperty([cb, i] { return cb->itemText(i); },
                      [cb, i](const QString& t) { cb->setItemText(i, t); }, false);
  }
  if (cb->currentIndex() != index) cb->setCurrentIndex(index);
  if (typed && cb->currentText() != edited) cb->setEditText(edited);
}

void TranslateAction(QAction* a) {
  // A menu's own action carries its title, which the menu translates.
  if (auto* owner = qobject_cast<QMenu*>(a->parent()); owner && owner->menuAction() == a) return;
  // QAction answers its text as tool tip when none was set: such a tip follows the translated
  // text by itself. A tip of its own, also one set equal to the text, is translated as a hint.
  const QString tip = a->toolTip();
  TranslateProperty([a] { return a->text(); }, [a](const QString& t) { a->setText(t); });
  if (!IsBlankText(tip)) {
    const QString t = TranslateQText(tip);
    if (t != a->toolTip()) a->setToolTip(t);
  }
}

/// Pre-order walk of the components inside a window. Qt's own inner widgets (named "qt_...") are
/// reached through their owners and skipped; other windows translate themselves when shown.
void TranslateTree(QObject* o) {
  for (QObject* child : o->children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
    if (!child->objectName().startsWith(QLatin1String("qt_"))) TranslateComponent(child);
    TranslateTree(child);
  }
}

}  // namespace

QString TranslateQText(const QString& text) {
  QString s = text;
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  QString r = QString::fromStdString(TranslateText(s.toStdString()));
  r.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return r;
}

void TranslateComponent(QObject* component) {
  if (auto* t = dynamic_cast<TTranslatable*>(component)) t->TranslateTexts();

  if (auto* a = qobject_cast<QAction*>(component)) {
    TranslateAction(a);
    return;
  }
  auto* w = qobject_cast<QWidget*>(component);
  if (!w) return;

  if (auto* v = qobject_cast<QTreeView*>(w)) {
    TranslateColumnTitles(v);
  } else if (auto* tv = qobject_cast<QTableView*>(w)) {
    TranslateColumnTitles(tv);
  } else if (auto* tw = qobject_cast<QTabWidget*>(w)) {
    for (int i = 0; i < tw->count(); ++i)
      TranslateProperty([tw, i] { return tw->tabText(i); },
                        [tw, i](const QString& t) { tw->setTabText(i, t); }, false);
  } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
    // A tab set: its tabs only, the selected tab kept; its hint is not translated.
    const int current = tb->currentIndex();
    for (int i = 0; i < tb->count(); ++i)
      TranslateProperty([tb, i] { return tb->tabText(i); },
                        [tb, i](const QString& t) { tb->setTabText(i, t); }, false);
    if (tb->currentIndex() != current) tb->setCurrentIndex(current);
    return;
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    TranslateCombo(cb);
  } else if (auto* gb = qobject_cast<QGroupBox*>(w)) {
    TranslateProperty([gb] { return gb->title(); }, [gb](const QString& t) { gb->setTitle(t); });
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    TranslateProperty([pe] { return pe->toPlainText(); }, [pe](const QString& t) { pe->setPlainText(t); });
  } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
    TranslateProperty([te] { return te->toPlainText(); }, [te](const QString& t) { te->setPlainText(t); });
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    TranslateProperty([b] { return b->text(); }, [b](const QString& t) { b->setText(t); });
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    TranslateProperty([l] { return l->text(); }, [l](const QString& t) { l->setText(t); });
  } else if (auto* m = qobject_cast<QMenu*>(w)) {
    TranslateProperty([m] { return m->title(); }, [m](const QString& t) { m->setTitle(t); });
  }
  TranslateHint(w);
}

void TranslateWindow(QWidget* window) {
  if (!window) return;
  TranslateProperty([window] { return window->windowTitle(); },
                    [window](const QString& t) { window->setWindowTitle(t); });
  TranslateHint(window);
  TranslateTree(window);
}

}  // namespace korvex
