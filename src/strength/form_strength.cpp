#include "strength/form_strength.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "data/calc_state.h"
#include "data/datafile.h"
#include "entry/translate_window.h"
#include "report/form_report.h"
#include "strength/material.h"
#include "strength/strength_report.h"
#include "support/numtext.h"
#include "support/tnumedit.h"

namespace korvex {

namespace {

constexpr const char* kStrengthTemplate = "Forms/Report/Korvex_ST.frf";

QToolButton* MakeBarItem(QWidget* parent, const char* name, const QString& hint,
                         QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  b->setFixedSize(36, 36);
  return b;
}

TNumEdit* MakeNum(QWidget* parent, const char* name, TNumEditValueType type = TNumEditValueType::vtNmFloat) {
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

/// A refused run or a failed step: a message box over the window, translated.
void ShowMessage(QWidget* parent, const QString& text, bool error) {
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning,
                  TranslateQText(error ? QStringLiteral("Ошибка") : parent->windowTitle()),
                  TranslateQText(text), QMessageBox::Ok, parent);
  box.setObjectName(error ? QStringLiteral("ErrorMessage") : QStringLiteral("WarningMessage"));
  box.exec();
}

}  // namespace

TFormStrength::TFormStrength(CalcState& st, RunMode& runMode, QWidget* parent)
    : QDialog(parent), st_(st), run_(runMode) {
  setObjectName(QStringLiteral("FormStrength"));
  setWindowTitle(QStringLiteral("Расчет на прочность при действии максимальной нагрузки"));
  setProperty("HelpContext", kHelpContext);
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

  auto* page = new QHBoxLayout(tsPage1);
  page->setContentsMargins(2, 2, 6, 2);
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
  page->addWidget(bar);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(5);
  auto* head = new QLabel(QStringLiteral("Параметры"), tsPage1);
  head->setObjectName(QStringLiteral("lblParams"));
  QFont hf = head->font();
  hf.setBold(true);
  head->setFont(hf);
  grid->addWidget(head, 0, 0, 1, 2, Qt::AlignHCenter);
  int row = 1;
  auto addRow = [&](const char* name, const QString& text, QWidget* field, QWidget* extra = nullptr) {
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
  };
  edtTh = MakeNum(tsPage1, "edtTh");
  edtNved = MakeNum(tsPage1, "edtNved");
  edtMaterial = new QLineEdit(tsPage1);
  edtMaterial->setObjectName(QStringLiteral("edtMaterial"));
  edtMaterial->setFixedWidth(150);
  sbMaterial_1_Answer = new QToolButton(tsPage1);
  sbMaterial_1_Answer->setObjectName(QStringLiteral("sbMaterial_1_Answer"));
  sbMaterial_1_Answer->setText(QStringLiteral("..."));
  sbMaterial_1_Answer->setToolTip(QStringLiteral("Выбор материала"));
  edtGroupMaterial = MakeNum(tsPage1, "edtGroupMaterial");
  edtGroupMaterial->setReadOnly(true);
  edtGroupMaterial->setText(QStringLiteral("1"));
  edtGroupMaterial->setValue(1);
  edtSigmaHd = MakeNum(tsPage1, "edtSigmaHd");
  edtSigmaFd = MakeNum(tsPage1, "edtSigmaFd");
  edtHRCHB = MakeNum(tsPage1, "edtHRCHB", TNumEditValueType::vtNmInteger);
  addRow("lblTh", QStringLiteral("1. Расчетная нагрузка, Н*м"), edtTh);
  addRow("lblNved", QStringLiteral("2. Число оборотов на червяке, об/мин"), edtNved);
  addRow("lblMaterial", QStringLiteral("3. Материал венца червячного колеса"), edtMaterial,
         sbMaterial_1_Answer);
  addRow("lblGroupMaterial", QStringLiteral("4. Группа материала"), edtGroupMaterial);
  addRow("lblSigmaHd", QStringLiteral("5. Допускаемые напряжения по контакту, МПа"), edtSigmaHd);
  addRow("lblSigmaFd", QStringLiteral("6. Допускаемые напряжения по изгибу, МПа"), edtSigmaFd);
  addRow("lblHRCHB", QStringLiteral("7. Твердость активных поверхностей \n    витков червяка, HRC или HB"),
         edtHRCHB);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(row, 1);
  page->addLayout(grid, 1);

  for (TNumEdit* e : {edtTh, edtNved, edtGroupMaterial, edtSigmaHd, edtSigmaFd, edtHRCHB})
    connect(e, &TNumEdit::Change, this, &TFormStrength::viewMarkChainChange);
  connect(siCalc, &QToolButton::clicked, this, &TFormStrength::btnCalcClick);
  connect(siWriteData, &QToolButton::clicked, this, &TFormStrength::btnWriteDataClick);
  connect(siGoMain, &QToolButton::clicked, this, &TFormStrength::siGoMainClick);
  connect(sbMaterial_1_Answer, &QToolButton::clicked, this, &TFormStrength::sbMaterial_1_AnswerClick);
  siCalc->setEnabled(false);
}

QString TFormStrength::SubjectText() const {
  QString t = memoSubjectCalc->toPlainText();
  t.replace('\n', QStringLiteral("\r\n"));
  return t;
}

void TFormStrength::showEvent(QShowEvent* e) {
  FormShow();
  if (layout()) layout()->activate();
  setFixedSize(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight)));
  if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
}

void TFormStrength::FormShow() {
  TranslateWindow(this);
  {
    FieldLoadingGuard loading(st_);
    edtGroupMaterial->setValue(st_.Mater_Group);
    edtMaterial->setText(QString::fromStdString(st_.Mater_Gears));
    edtSigmaHd->setValue(st_.Sigma_Hd);
    edtSigmaFd->setValue(st_.Sigma_Fd);
    edtHRCHB->setValue(st_.HRCHB);
    edtTh->setValue(st_.Th);
    edtNved->setValue(st_.NVed);
    QString subject = QString::fromStdString(st_.SubjectCalc);
    subject.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memoSubjectCalc->setPlainText(subject);
    pcMain->setCurrentWidget(tsPage1);
    edtTh->setFocus();
    DataComplete = false;
  }
  ReadInputs();
}

void TFormStrength::ReadInputs() {
  if (st_.FieldLoading) return;
  DataComplete = true;
  st_.Mater_Group = RoundHalfEven(edtGroupMaterial->Value());
  st_.Mater_Gears = edtMaterial->text().toStdString();
  st_.Sigma_Hd = edtSigmaHd->Value();
  st_.Sigma_Fd = edtSigmaFd->Value();
  st_.HRCHB = RoundHalfEven(edtHRCHB->Value());
  st_.Th = edtTh->Value();
  st_.NVed = edtNved->Value();
  if (!(st_.Sigma_Hd > 0 && st_.Sigma_Fd > 0 && st_.HRCHB > 0 && st_.Th > 0 && st_.NVed > 0))
    DataComplete = false;
  siCalc->setEnabled(DataComplete);
}

void TFormStrength::viewMarkChainChange() {
  if (!st_.FieldLoading) ReadInputs();
}

void TFormStrength::btnCalcClick() {
  ReadInputs();
  const StrengthOutcome out = CalcStrength(st_);
  if (!out.ok) {
    ShowMessage(this, QString::fromStdString(out.message), false);
    return;
  }
  result_ = out.result;
  try {
    if (run_.HostMode) {
      st_.SubjectCalc = SubjectText().toStdString();
      WriteDataFile(st_, run_.ResultFileName);
    }
    const bool closed = ShowCalcReport(this, frReport, QString::fromLatin1(kStrengthTemplate),
                                       [this](std::string_view n) { return frReportGetValue(n); });
    if (closed) st_.CalcStage = 2;
  } catch (const std::exception& e) {
    ShowMessage(this, QString::fromStdString(e.what()), true);
  }
}

void TFormStrength::sbMaterial_1_AnswerClick() {
  MaterialFields fields;
  fields.Group = edtGroupMaterial->Value();
  fields.Name = edtMaterial->text().toStdString();
  fields.SigmaHd = edtSigmaHd->Value();
  fields.SigmaFd = edtSigmaFd->Value();
  const PickResult pick = ChooseMaterial(st_, TheMaterialExchange(), fields, edtNved->Value());
  if (pick.status == PickStatus::ConversionError) {
    ShowMessage(this, QString::fromStdString(pick.message), true);
    return;
  }
  if (pick.code() != 1) return;
  // The numeric fields report their changes, so the state follows each one that changed.
  edtGroupMaterial->setValue(fields.Group);
  edtMaterial->setText(QString::fromStdString(fields.Name));
  edtSigmaHd->setValue(fields.SigmaHd);
  edtSigmaFd->setValue(fields.SigmaFd);
}

void TFormStrength::btnWriteDataClick() {
  st_.SubjectCalc = SubjectText().toStdString();
  ReadInputs();
  emit WriteDataRequested();
}

void TFormStrength::siGoMainClick() {
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormStrength::done(int r) {
  ReadInputs();
  st_.SubjectCalc = SubjectText().toStdString();
  QDialog::done(r);
}

std::optional<ReportValue> TFormStrength::frReportGetValue(std::string_view name) const {
  if (auto v = StrengthReportValue(st_, result_, name)) return v;
  if (name == "SubjectCalc") return ReportValue::Text(st_.SubjectCalc);
  return std::nullopt;
}

}  // namespace korvex
