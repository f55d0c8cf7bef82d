#pragma once
// Helpers of the tests that play a whole host run as a user: finding a window's components by
// name, retyping a field, and reading the sections of the host's result file.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "qtest_keys.h"
#include "qtest_modal.h"

namespace korvex::testing {

/// The component `name` of window `w`; a missing one is reported, so a failed step names it.
template <class T>
T* Find(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  if (!c) qWarning("no component %s in %s", name, qPrintable(w->objectName()));
  return c;
}

/// Replaces the field's text as typed keys.
inline void Retype(QLineEdit* e, const QString& text) {
  e->selectAll();
  TypeText(e, text);
}

/// The main window, once `button` has been enabled by the window that closed.
inline std::function<bool(QWidget*)> MainWith(const char* button) {
  return [button](QWidget* w) {
    auto* b = w->findChild<QPushButton*>(button);
    return w->objectName() == "MainForm" && b && b->isEnabled();
  };
}

/// In the geometry window: types the reference pair Z1 2, Z2 40, module 5 on page 1 and turns to
/// page 2. False, with every modal window closed, when page 2 stays shut.
inline bool EnterReferencePair(QWidget* geom) {
  Retype(Find<QLineEdit>(geom, "edtZ1"), "2");
  Retype(Find<QLineEdit>(geom, "edtZ2"), "40");
  Retype(Find<QComboBox>(geom, "cbMn")->lineEdit(), "5.00");
  auto* pages = Find<QTabWidget>(geom, "pcMain");
  pages->setCurrentIndex(1);
  if (pages->currentIndex() == 1) return true;
  CloseAllModals();
  return false;
}

/// The lines of one section of a result file, heading included (section names compared
/// without regard to case).
inline QStringList Section(const QStringList& lines, const QString& name) {
  QStringList out;
  bool in = false;
  for (const QString& l : lines) {
    if (l.startsWith('[')) in = l.compare("[" + name + "]", Qt::CaseInsensitive) == 0;
    if (in) out << l;
  }
  return out;
}

}  // namespace korvex::testing
