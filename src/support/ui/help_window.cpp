#include "support/ui/help_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "support/ui/translate_window.h"

namespace korvex {

namespace {

/// Dialogs without a help context of their own and the topic that describes them.
struct OwnTopic {
  const char* objectName;
  const char* topic;
};
constexpr OwnTopic kOwnTopics[] = {
    {"FormReadData", "501.html#read"},
    {"frSCalcReport", "501.html#report"},
    {"dlgChoiceOil", "561.html#oil"},
    {"dlgChoiceMaterial", "531.html#material"},
};

constexpr const char* kContents = "index.html";

}  // namespace

QString HelpFolder(const QString& moduleDir, const QString& language) {
  const QString wanted = moduleDir + "help/" + language + "/";
  if (QFileInfo(wanted + kContents).isFile()) return wanted;
  return moduleDir + "help/ru/";
}

QString HelpTopicOf(const QWidget* window) {
  for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    if (qobject_cast<const THelpWindow*>(w)) return {};
    bool ok = false;
    const int context = w->property("HelpContext").toInt(&ok);
    if (ok && context > 0) return QString::number(context) + ".html";
    for (const OwnTopic& t : kOwnTopics)
      if (w->objectName() == QLatin1String(t.objectName)) return QString::fromLatin1(t.topic);
  }
  return {};
}

THelpWindow::THelpWindow(const QString& folder, QWidget* parent) : QDialog(parent), folder_(folder) {
  setObjectName("HelpWindow");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowModality(Qt::NonModal);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Справка"));
  resize(760, 560);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btnBack = new QPushButton(QStringLiteral("Назад"), this);
  btnForward = new QPushButton(QStringLiteral("Вперед"), this);
  btnContents = new QPushButton(QStringLiteral("Содержание"), this);
  btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  for (QPushButton* b : {btnBack, btnForward, btnContents}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  bar->addStretch();
  btnClose->setAutoDefault(false);
  bar->addWidget(btnClose);
  layout->addLayout(bar);

  Browser = new QTextBrowser(this);
  Browser->setObjectName("Browser");
  Browser->setOpenExternalLinks(false);
  Browser->setOpenLinks(true);
  Browser->setSearchPaths({folder_});
  layout->addWidget(Browser);

  btnBack->setEnabled(false);
  btnForward->setEnabled(false);
  connect(btnBack, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(btnForward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(btnContents, &QPushButton::clicked, this, [this] { ShowTopic(kContents); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(Browser, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, btnForward, &QPushButton::setEnabled);
  // A page's own title names the window.
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Browser->documentTitle();
    setWindowTitle(title.isEmpty() ? TranslateQText(QStringLiteral("Справка")) : title);
  });
}

void THelpWindow::ShowTopic(const QString& topic) {
  const QString page = topic.section('#', 0, 0);
  const QString anchor = topic.section('#', 1);
  QString path = QDir(folder_).filePath(page);
  if (page.isEmpty() || !QFileInfo(path).isFile()) path = QDir(folder_).filePath(kContents);
  QUrl url = QUrl::fromLocalFile(path);
  if (!anchor.isEmpty() && path.endsWith(page)) url.setFragment(anchor);
  Browser->setSource(url);
}

QUrl THelpWindow::Source() const { return Browser->source(); }

void THelpWindow::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  QDialog::showEvent(e);
}

THelpKey::THelpKey(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {
  qApp->installEventFilter(this);
}

THelpKey::~THelpKey() {
  if (qApp) qApp->removeEventFilter(this);
}

THelpWindow* THelpKey::ShowHelpFor(QWidget* window) {
  // A menu or a list popped up from a window: the help goes over the window, which outlives it.
  while (window && window->windowType() == Qt::Popup && window->parentWidget())
    window = window->parentWidget()->window();
  if (!window) return nullptr;
  const QString topic = HelpTopicOf(window);
  if (topic.isEmpty()) return nullptr;
  // One help window over each window of the module: a second F1 brings it to the topic again.
  auto* help = window->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!help) help = new THelpWindow(folder_, window);
  help->ShowTopic(topic);
  help->show();
  help->raise();
  help->activateWindow();
  return help;
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  QWidget* window = widget->window();
  if (qobject_cast<THelpWindow*>(window)) return true;  // F1 over the help itself: nothing more
  return ShowHelpFor(window) != nullptr;
}

}  // namespace korvex
