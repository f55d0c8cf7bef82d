#pragma once
// Typing as a keyboard does in the window tests, also Cyrillic, which QTest's key table refuses.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace korvex::testing {

/// Sends one key press and release per character, each carrying its text.
inline void TypeText(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

/// Sends one key without text (Backspace, Return, ...).
inline void PressKey(QWidget* w, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

}  // namespace korvex::testing
