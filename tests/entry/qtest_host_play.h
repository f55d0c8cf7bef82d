#pragma once
// Helpers of the tests that play a whole host run as a user: finding a window's components by
// name, retyping a field, and reading the sections of the host's result file.

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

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
