#pragma once
// Applying the interface dictionary to a window: every caption, hint, item and column title of
// the window and of the components it holds goes through TranslateText each time it is shown.

#include <QString>

class QObject;
class QWidget;

namespace korvex {

/// TranslateText for Qt texts: "\n" line breaks are looked up as "||" and come back as "\n".
QString TranslateQText(const QString& text);

/// A component with texts of its own that the kinds below do not reach (a painted header band,
/// for example) translates them itself through TranslateQText.
class TTranslatable {
 public:
  virtual ~TTranslatable() = default;
  virtual void TranslateTexts() = 0;
};

/// The window's title and hint, then every component inside it in creation order. Child windows
/// (dialogs owned by this one) are left to translate themselves; pop-up menus are included.
void TranslateWindow(QWidget* window);
/// One component by its kind: tabs, combo items, column titles, multi-line text as one text,
/// group titles, button and label captions, action texts; then its hint.
void TranslateComponent(QObject* component);

}  // namespace korvex
