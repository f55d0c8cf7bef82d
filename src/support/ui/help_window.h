#pragma once
// Help on F1: the manual beside the module (help/<language>/, one HTML page per help context of
// the windows, index.html its contents) shown in a help window at the topic of the window where
// F1 was pressed.

#include <QDialog>
#include <QObject>
#include <QString>
#include <QUrl>

class QTextBrowser;
class QPushButton;

namespace korvex {

/// The manual's folder for `language` under the module folder `moduleDir` (with its trailing
/// "/"): help/<language>/ when it holds the contents page, otherwise the Russian manual.
QString HelpFolder(const QString& moduleDir, const QString& language);

/// The page and anchor of the topic of `window`: its "HelpContext" property, or the topic that a
/// dialog without a context of its own belongs to, or that of the window it was opened over.
/// Empty when neither it nor its owners belong to the module.
QString HelpTopicOf(const QWidget* window);

/// The help window: the manual's pages with back, forward and contents.
class THelpWindow : public QDialog {
  Q_OBJECT

 public:
  THelpWindow(const QString& folder, QWidget* parent);

  /// Shows `topic` ("512.html", "561.html#oil"); a page the manual lacks shows the contents.
  void ShowTopic(const QString& topic);
  QUrl Source() const;

  QTextBrowser* Browser = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnForward = nullptr;
  QPushButton* btnContents = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString folder_;
};

/// F1 on a window of the module opens (or raises) a help window over it at the window's topic.
/// Lives for one run of the module: it filters the application's key presses and lets every
/// window that is not the module's keep its F1.
class THelpKey : public QObject {
  Q_OBJECT

 public:
  explicit THelpKey(QString folder, QObject* parent = nullptr);
  ~THelpKey() override;

  /// Opens the help of `window` as F1 does; nullptr when the window has no topic.
  THelpWindow* ShowHelpFor(QWidget* window);
  const QString& Folder() const { return folder_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString folder_;
};

}  // namespace korvex
