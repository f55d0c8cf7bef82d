#include "report/ui/calc_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "data/calc_state.h"
#include "report/report_name.h"
#include "report/ui/form_report.h"
#include "session/finding_text.h"
#include "support/dictionary.h"
#include "support/ui/style_icons.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

QToolButton* MakeBarItem(QWidget* parent, const char* name, const QString& hint,
                         QStyle::StandardPixmap icon) {
  // The caption beside the icon, as on the geometry window's bar: an icon alone says little.
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(hint);
  b->setToolTip(hint);
  b->setIcon(DeferredStandardIcon(parent->style(), icon));
  b->setIconSize(QSize(24, 24));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setMinimumHeight(36);
  return b;
}

}  // namespace

TCalcWindow::TCalcWindow(CalcState& st, RunMode& runMode, const char* objectName, const QString& title,
                         int helpContext, QSize clientSize, QWidget* parent)
    : QDialog(parent), st_(st), run_(runMode), session_(st, runMode), clientSize_(clientSize) {
  setObjectName(objectName);
  setWindowTitle(title);
  setProperty("HelpContext", helpContext);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  outer->addWidget(pcMain);

  tsPage1 = new QWidget(pcMain);
  tsPage1->setObjectName(QStringLiteral("tsPage1"));
  pcMain->addTab(tsPage1, QStringLiteral("Страница 1"));
  tsSubjectCalc = new QWidget(pcMain);
  tsSubjectCalc->setObjectName(QStringLiteral("tsSubjectCalc"));
  pcMain->addTab(tsSubjectCalc, QStringLiteral("Предмет расчета"));
  auto* subjectLayout = new QVBoxLayout(tsSubjectCalc);
  memoSubjectCalc = new QPlainTextEdit(tsSubjectCalc);
  memoSubjectCalc->setObjectName(QStringLiteral("memoSubjectCalc"));
  subjectLayout->addWidget(memoSubjectCalc);

  page_ = new QHBoxLayout(tsPage1);
  page_->setContentsMargins(2, 2, 6, 2);
  auto* bar = new QFrame(tsPage1);
  SpeedBar = bar;
  bar->setObjectName(QStringLiteral("SpeedBar"));
  bar->setFrameShape(QFrame::StyledPanel);
  auto* barLayout = new QVBoxLayout(bar);
  barLayout->setContentsMargins(2, 2, 2, 2);
  siCalc = MakeBarItem(bar, "siCalc", QStringLiteral("Расчет"), QStyle::SP_MediaPlay);
  siWriteData =
      MakeBarItem(bar, "siWriteData", QStringLiteral("Записать данные"), QStyle::SP_DialogSaveButton);
  siGoMain = MakeBarItem(bar, "siGoMain", QStringLiteral("Возврат в главное окно"), QStyle::SP_ArrowBack);
  for (QToolButton* b : {siCalc, siWriteData, siGoMain}) barLayout->addWidget(b);
  barLayout->addStretch();
  page_->addWidget(bar);

  connect(siWriteData, &QToolButton::clicked, this, &TCalcWindow::btnWriteDataClick);
  connect(siGoMain, &QToolButton::clicked, this, &TCalcWindow::siGoMainClick);
}

QLabel* TCalcWindow::AddFieldRow(QGridLayout* grid, int& row, const char* name, const QString& text,
                                 QWidget* field, QWidget* extra) {
  auto* l = new QLabel(text, tsPage1);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setBuddy(field);
  grid->addWidget(l, row, 0);
  if (extra) {
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(field);
    h->addWidget(extra);
    grid->addLayout(h, row, 1, Qt::AlignLeft);
  } else {
    grid->addWidget(field, row, 1, Qt::AlignLeft);
  }
  ++row;
  return l;
}

TNumEdit* TCalcWindow::MakeNum(QWidget* parent, const char* name, TNumEditValueType type) {
  auto* e = new TNumEdit(parent);
  e->setObjectName(name);
  e->setDecimals(3);
  e->setMinValue(0);
  e->setMaxValue(0);
  e->setValueType(type);
  e->setText(QStringLiteral("0"));
  e->setFixedWidth(96);
  return e;
}

QLabel* TCalcWindow::StatusLine() {
  if (!status_) {
    status_ = new QLabel(tsPage1);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    status_->setPalette(p);
    status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing());
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  return status_;
}

void TCalcWindow::LoadSubject() {
  QString subject = QString::fromStdString(st_.SubjectCalc);
  subject.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memoSubjectCalc->setPlainText(subject);
}

QString TCalcWindow::SubjectText() const {
  QString t = memoSubjectCalc->toPlainText();
  t.replace('\n', QStringLiteral("\r\n"));
  return t;
}

void TCalcWindow::ShowBox(const QString& translated, bool error) {
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning,
                  TranslateQText(error ? QStringLiteral("Ошибка") : windowTitle()), translated,
                  QMessageBox::Ok, this);
  box.setObjectName(error ? QStringLiteral("ErrorMessage") : QStringLiteral("WarningMessage"));
  box.exec();
}

void TCalcWindow::ShowMessage(const QString& text, bool error) { ShowBox(TranslateQText(text), error); }

void TCalcWindow::ShowRefusal(const CalcOutcome& outcome) {
  QStringList lines;
  for (const std::string& line : FindingLines(outcome)) lines << QString::fromStdString(line);
  ShowBox(lines.join(QLatin1Char('\n')), false);
}

void TCalcWindow::ShowResults(const char* templatePath, void (CalcSession::*finishStage)(),
                              const char* calculation) {
  try {
    // The sheet prints the subject as it stands on the subject page now.
    st_.SubjectCalc = SubjectText().toStdString();
    session_.WriteHostData(st_.SubjectCalc);
    const bool closed = ShowCalcReport(
        this, frReport, QString::fromLatin1(templatePath),
        [this](std::string_view n) { return frReportGetValue(n); },
        [this, calculation](TfrSCalcReport& w) {
          w.ProposedName = QString::fromStdString(ProposedReportName(TranslateText(calculation), st_));
        });
    if (closed) (session_.*finishStage)();
  } catch (const std::exception& e) {
    ShowMessage(QString::fromStdString(e.what()), true);
  }
}

void TCalcWindow::showEvent(QShowEvent* e) {
  FormShow();
  if (layout()) layout()->activate();
  setFixedSize(sizeHint().expandedTo(clientSize_));
  if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
}

void TCalcWindow::btnWriteDataClick() {
  st_.SubjectCalc = SubjectText().toStdString();
  ReadInputs();
  emit WriteDataRequested();
}

void TCalcWindow::siGoMainClick() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void TCalcWindow::done(int r) {
  ReadInputs();
  st_.SubjectCalc = SubjectText().toStdString();
  QDialog::done(r);
}

}  // namespace korvex
