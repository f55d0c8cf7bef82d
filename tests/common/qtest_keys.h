#pragma once
// Helpers of the window tests: typing as a keyboard does (also Cyrillic, which QTest's key
// table refuses) and answering a modal dialog that a handler is about to open.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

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

/// Watches for a modal window of type T (other than `except`) for up to timeoutMs and hands it
/// to `act`, which must close it. If none appears, `found` stays false. The returned flag is
/// shared so the caller can check it after the modal run has ended.
template <class T>
std::shared_ptr<bool> WhenModal(std::function<void(T*)> act, int timeoutMs = 5000,
                                QWidget* except = nullptr) {
  auto found = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, act, found, clock, timeoutMs, except] {
    QWidget* m = QApplication::activeModalWidget();
    T* t = m && m != except ? qobject_cast<T*>(m) : nullptr;
    if (t && t->isVisible()) {
      timer->stop();
      timer->deleteLater();
      *found = true;
      act(t);
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
  return found;
}

}  // namespace korvex::testing
