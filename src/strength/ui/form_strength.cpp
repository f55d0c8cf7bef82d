#include "strength/ui/form_strength.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/calc_state.h"
#include "session/finding_text.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"
#include "strength/strength_report.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

constexpr const char* kStrengthTemplate = "Forms/Report/Korvex_ST.frf";

}  // namespace

TFormStrength::TFormStrength(CalcState& st, RunMode& runMode, QWidget* parent)
    : TCalcWindow(st, runMode, "FormStrength",
                  QStringLiteral("Расчет на прочность при действии максимальной нагрузки"), kHelpContext,
                  // three rows beside the design load below the seven of the method
                  QSize(kClientWidth, kClientHeight + kExtraRowsHeight), parent) {
  // A material picked in an earlier window or run, or read from a data file, keeps its
  // catalogue row for the check (its sliding-speed limit, peak limits and life factors).
  session_.RecogniseStoredMaterial();
  QHBoxLayout* page = PageLayout();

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
  AddFieldRow(grid, row, "lblTh", QStringLiteral("1. Расчетная нагрузка, Н*м"), edtTh);
  AddFieldRow(grid, row, "lblNved", QStringLiteral("2. Число оборотов на червяке, об/мин"), edtNved);
  AddFieldRow(grid, row, "lblMaterial", QStringLiteral("3. Материал венца червячного колеса"), edtMaterial,
              sbMaterial_1_Answer);
  AddFieldRow(grid, row, "lblGroupMaterial", QStringLiteral("4. Группа материала"), edtGroupMaterial);
  AddFieldRow(grid, row, "lblSigmaHd", QStringLiteral("5. Допускаемые напряжения по контакту, МПа"),
              edtSigmaHd);
  AddFieldRow(grid, row, "lblSigmaFd", QStringLiteral("6. Допускаемые напряжения по изгибу, МПа"),
              edtSigmaFd);
  AddFieldRow(grid, row, "lblHRCHB",
              QStringLiteral("7. Твердость активных поверхностей \n    витков червяка, HRC или HB"),
              edtHRCHB);
  edtLifeHours = MakeNum(tsPage1, "edtLifeHours");
  edtDuty = new QLineEdit(tsPage1);
  edtDuty->setObjectName(QStringLiteral("edtDuty"));
  edtDuty->setFixedWidth(150);
  edtPeakRatio = MakeNum(tsPage1, "edtPeakRatio");
  AddFieldRow(grid, row, "lblLifeHours", QStringLiteral("8. Требуемый ресурс, ч (0 — не задан)"),
              edtLifeHours);
  AddFieldRow(grid, row, "lblDuty", QStringLiteral("9. Режим нагружения: 0 или ступени Ti/T:ti/t;..."),
              edtDuty);
  AddFieldRow(grid, row, "lblPeakRatio", QStringLiteral("10. Пиковый момент к расчетному Tpk/T (0 — нет)"),
              edtPeakRatio);
  grid->addWidget(StatusLine(), row++, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(row, 1);
  page->addLayout(grid, 1);

  // What the calculation needs of each field, in its tool tip.
  for (TNumEdit* e : {edtTh, edtNved, edtSigmaHd, edtSigmaFd}) e->setRangeHint(QStringLiteral("больше 0"));
  edtHRCHB->setRangeHint(QStringLiteral("целое число больше 0 (до 100 — HRC, свыше — HB)"));
  edtGroupMaterial->setRangeHint(QStringLiteral("1, 2 или 3 (по выбранному материалу)"));
  edtLifeHours->setRangeHint(QStringLiteral("0 или больше 0"));
  edtPeakRatio->setRangeHint(QStringLiteral("0 или больше 0"));
  edtDuty->setToolTip(QStringLiteral("0 — постоянная нагрузка; ступени, например 1:0.2;0.6:0.5;0.3:0.3"));

  for (TNumEdit* e :
       {edtTh, edtNved, edtGroupMaterial, edtSigmaHd, edtSigmaFd, edtHRCHB, edtLifeHours, edtPeakRatio})
    connect(e, &TNumEdit::Change, this, &TFormStrength::viewMarkChainChange);
  connect(edtDuty, &QLineEdit::textChanged, this, &TFormStrength::viewMarkChainChange);
  connect(siCalc, &QToolButton::clicked, this, &TFormStrength::btnCalcClick);
  connect(sbMaterial_1_Answer, &QToolButton::clicked, this, &TFormStrength::sbMaterial_1_AnswerClick);
  siCalc->setEnabled(false);
}

void TFormStrength::FormShow() {
  TranslateWindow(this);
  {
    FieldLoadingGuard loading(st_);
    SetFields(StrengthFieldsFromState(st_));
    LoadSubject();
    pcMain->setCurrentWidget(tsPage1);
    edtTh->setFocus();
    DataComplete = false;
  }
  ReadInputs();
}

StrengthFields TFormStrength::Fields() {
  StrengthFields f;
  f.GroupMaterial = edtGroupMaterial->Value();
  f.Material = edtMaterial->text().toStdString();
  f.SigmaHd = edtSigmaHd->Value();
  f.SigmaFd = edtSigmaFd->Value();
  f.HRCHB = edtHRCHB->Value();
  f.Th = edtTh->Value();
  f.NVed = edtNved->Value();
  f.LifeHours = edtLifeHours->Value();
  f.Duty = edtDuty->text().toStdString();
  f.PeakRatio = edtPeakRatio->Value();
  return f;
}

void TFormStrength::SetFields(const StrengthFields& f) {
  edtGroupMaterial->setValue(f.GroupMaterial);
  edtMaterial->setText(QString::fromStdString(f.Material));
  edtSigmaHd->setValue(f.SigmaHd);
  edtSigmaFd->setValue(f.SigmaFd);
  edtHRCHB->setValue(f.HRCHB);
  edtTh->setValue(f.Th);
  edtNved->setValue(f.NVed);
  edtLifeHours->setValue(f.LifeHours);
  edtDuty->setText(QString::fromStdString(f.Duty));
  edtPeakRatio->setValue(f.PeakRatio);
}

void TFormStrength::ReadInputs() {
  if (st_.FieldLoading) return;
  DataComplete = ApplyStrengthFields(st_, Fields());
  siCalc->setEnabled(DataComplete);
  // The calculate button is greyed out for a reason the engineer can read.
  const std::optional<Finding> missing = StrengthDataMissing(st_);
  StatusLine()->setText(missing ? QString::fromStdString(FindingText(*missing)) : QString());
}

void TFormStrength::viewMarkChainChange() {
  if (!st_.FieldLoading) ReadInputs();
}

void TFormStrength::btnCalcClick() {
  ReadInputs();
  const CalcOutcome out = session_.CalculateStrength();
  if (session_.StrengthMaterial()) {
    // A catalogue material: its allowable stresses at this run's sliding speed with the life
    // factors, as the check took them, shown in their fields.
    FieldLoadingGuard loading(st_);
    edtSigmaHd->setValue(StrengthFieldAsShown(st_.Sigma_Hd));
    edtSigmaFd->setValue(StrengthFieldAsShown(st_.Sigma_Fd));
  }
  if (!out.Completed()) {
    ShowRefusal(out);
    return;
  }
  ShowResults(kStrengthTemplate, &CalcSession::FinishStrength, "Прочность");
}

void TFormStrength::sbMaterial_1_AnswerClick() {
  StrengthFields fields = Fields();
  const PickResult pick = session_.PickStrengthMaterial(fields);
  if (pick.status == PickStatus::ConversionError) {
    ShowMessage(QString::fromStdString(pick.message), true);
    return;
  }
  if (pick.code() != 1) return;
  // The numeric fields report their changes, so the state follows each one that changed.
  edtGroupMaterial->setValue(fields.GroupMaterial);
  edtMaterial->setText(QString::fromStdString(fields.Material));
  edtSigmaHd->setValue(fields.SigmaHd);
  edtSigmaFd->setValue(fields.SigmaFd);
}

std::optional<ReportValue> TFormStrength::frReportGetValue(std::string_view name) const {
  if (auto v = StrengthReportValue(st_, session_.Strength(), name)) return v;
  if (name == "SubjectCalc") return ReportValue::Text(st_.SubjectCalc);
  return std::nullopt;
}

}  // namespace korvex
