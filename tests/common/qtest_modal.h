#pragma once
// Playing a user against modal windows: a timer polls for the next modal window and acts on it.
// One watcher serves every window test, picking its window by a match (an object name, a state
// of the window) or by its class.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace korvex::testing {

/// How long a watcher waits for its window before it gives up.
inline constexpr int kModalTimeoutMs = 30000;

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

/// Waits (without blocking the event loop) until a visible modal window that `match` accepts is
/// active, then runs `act` on it once; `act` closes it or leaves it to the test. The returned
/// flag, shared so that it can be read after the modal run has ended, tells whether the window
/// came. After `timeoutMs` without it `*timedOut` is set, a warning names the wait, and the modal
/// windows open then are closed so that the test cannot hang.
inline std::shared_ptr<bool> WhenModal(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act,
                                       bool* timedOut = nullptr, int timeoutMs = kModalTimeoutMs) {
  auto found = std::make_shared<bool>(false);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto* timer = new QTimer(qApp);
  timer->setObjectName(QStringLiteral("korvex-modal-watcher"));
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible() && match(w)) {
      timer->stop();
      timer->deleteLater();
      *found = true;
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
  return found;
}

/// Ends every watcher that is still waiting. Called when a test function ends (its cleanup()): a
/// watcher whose window never came would otherwise act on the next test's window with the state
/// of a test that has ended.
inline void StopModalWatchers() {
  for (QTimer* t :
       qApp->findChildren<QTimer*>(QStringLiteral("korvex-modal-watcher"), Qt::FindDirectChildrenOnly)) {
    t->stop();
    t->deleteLater();
  }
}

/// The same for the first modal window of class T other than `except`.
template <class T>
std::shared_ptr<bool> WhenModal(std::function<void(T*)> act, int timeoutMs = kModalTimeoutMs,
                                QWidget* except = nullptr) {
  return WhenModal([except](QWidget* w) { return w != except && qobject_cast<T*>(w) != nullptr; },
                   [act](QWidget* w) { act(qobject_cast<T*>(w)); }, nullptr, timeoutMs);
}

/// A modal window with this object name.
inline std::function<bool(QWidget*)> Named(const QString& name) {
  return [name](QWidget* w) { return w->objectName() == name; };
}

/// Types `name` into the file dialog's name field (in the folder `dir` when one is given) and
/// accepts, again every 100 ms while the dialog stays the active modal window: its file model fills
/// itself on a thread of its own and may reset the name typed before. Once a question of the
/// dialog (overwrite?) has come up, the name was taken. With `queued` the first try waits for the
/// event loop, so that a watcher for that question can be set up first.
inline QTimer* AcceptFileName(QFileDialog* d, const QString& name, const QString& dir = {},
                              bool queued = false) {
  auto* retry = new QTimer(d);
  auto answer = [d, name, dir, retry] {
    if (!d->isVisible() || QApplication::activeModalWidget() != d) {
      retry->stop();
      return;
    }
    if (!dir.isEmpty()) d->setDirectory(dir);
    if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(name);
    else
      d->selectFile(dir.isEmpty() ? name : dir + '/' + name);
    static_cast<QDialog*>(d)->accept();
  };
  retry->setInterval(100);
  QObject::connect(retry, &QTimer::timeout, d, answer);
  // A dialog kept for the next use (the main window's save dialog is) would otherwise meet this
  // retry again at its next showing and be answered with this name before its own watcher runs.
  QObject::connect(d, &QDialog::finished, retry, [retry] {
    retry->stop();
    retry->deleteLater();
  });
  retry->start();
  if (queued)
    QTimer::singleShot(0, d, answer);
  else
    answer();
  return retry;
}

/// Answers the next file dialog with `path` (Cancel when empty).
inline void AnswerFileDialog(const QString& path) {
  WhenModal<QFileDialog>([path](QFileDialog* d) {
    if (path.isEmpty()) {
      d->reject();
      return;
    }
    const QFileInfo target(path);
    AcceptFileName(d, target.fileName(), target.absolutePath());
  });
}

}  // namespace korvex::testing
