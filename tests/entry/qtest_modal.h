#pragma once
// Playing a user against modal windows: a timer polls for the next modal window and acts on it.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace korvex::testing {

/// Closes the modal windows open now, innermost first (a window opened later is left alone): after
/// a failed step the test ends with a failure instead of waiting for a window nobody will close.
inline void CloseAllModals() {
  auto open = std::make_shared<QList<QPointer<QWidget>>>();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) open->append(w);
  auto* sweeper = new QTimer(qApp);  // owned by the application: one still pending at exit is freed
  sweeper->setInterval(20);
  QObject::connect(sweeper, &QTimer::timeout, [sweeper, open] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && open->contains(w)) {
      w->close();
    } else {
      sweeper->stop();
      sweeper->deleteLater();
    }
  });
  sweeper->start();
}

/// Waits (without blocking the event loop) until a modal window that `match` accepts is active,
/// then runs `act` on it once. After `timeoutMs` every modal window is closed so the test cannot
/// hang, and `*timedOut` is set.
inline void WhenModal(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act,
                      bool* timedOut = nullptr, int timeoutMs = 30000) {
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && match(w)) {
      timer->stop();
      timer->deleteLater();
      act(w);
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      if (timedOut) *timedOut = true;
      qWarning("no matching modal window within %d ms", timeoutMs);
      CloseAllModals();
    }
  });
  timer->start();
}

/// A modal window with this object name.
inline std::function<bool(QWidget*)> Named(const QString& name) {
  return [name](QWidget* w) { return w->objectName() == name; };
}

/// Types text, Cyrillic included, as key events carrying the characters.
inline void TypeText(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

}  // namespace korvex::testing
