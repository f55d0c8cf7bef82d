#include "thermal/ui/form_resource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "data/calc_state.h"
#include "session/finding_text.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"
#include "thermal/thermal_inputs.h"
#include "thermal/thermal_report.h"
#include "thermal/ui/dlg_choice_oil.h"
#include "thermal/worm_stiffness.h"

namespace korvex {

namespace {

constexpr const char* kThermalTemplate = "Forms/Report/Korvex_RS.frf";

/// The units of the field captions as the sheet writes them: the captions are the dictionary's
/// texts (with "м**2" and "(•10**-6)м**2/с" for m² and mm²/s), translated first and then shown
/// in this readable form.
QString ReadableUnits(QString caption) {
  static const QRegularExpression viscosity(QStringLiteral(",\\s*\\(•10\\*\\*-6\\s*\\)м\\*\\*2/с"));
  caption.replace(viscosity, QStringLiteral(", мм²/с"));
  caption.replace(QStringLiteral("при  "), QStringLiteral("при "));
  caption.replace(QStringLiteral("(Вт/м**2°C)"), QStringLiteral("Вт/(м²·°C)"));
  caption.replace(QStringLiteral("м**2"), QStringLiteral("м²"));
  return caption;
}

}  // namespace

TFormResource::TFormResource(CalcState& st, RunMode& runMode, TdlgChoiceOil* oilDialog, QWidget* parent)
    : TCalcWindow(st, runMode, "FormResource", QStringLiteral("Расчет на выносливость."), kHelpContext,
                  QSize(kClientWidth, kClientHeight + kExtraRowsHeight), parent),
      oilDialog_(oilDialog) {
  QHBoxLayout* page = PageLayout();

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  int row = 0;
  cbTypeCooling = new QComboBox(tsPage1);
  cbTypeCooling->setObjectName(QStringLiteral("cbTypeCooling"));
  // The items of the cooling table: both carry a Latin "c" as the sixth letter of the second
  // word, and the second begins with a Latin "C", as the dictionary knows them.
  for (const CoolingInfo& mode : kCoolingModes)
    cbTypeCooling->addItem(QString::fromUtf8(mode.Item.data(), qsizetype(mode.Item.size())));
  edtGr = MakeNum(tsPage1, "edtGr");
  edtKpd_op = MakeNum(tsPage1, "edtKpd_op");
  edtMark_Oil = new QLineEdit(tsPage1);
  edtMark_Oil->setObjectName(QStringLiteral("edtMark_Oil"));
  edtMark_Oil->setFixedWidth(190);
  sbMark_Oil_Answer = new QToolButton(tsPage1);
  sbMark_Oil_Answer->setObjectName(QStringLiteral("sbMark_Oil_Answer"));
  sbMark_Oil_Answer->setText(QStringLiteral("..."));
  sbMark_Oil_Answer->setToolTip(QStringLiteral("Выбор масла"));
  edtGm = MakeNum(tsPage1, "edtGm");
  edtVt50 = MakeNum(tsPage1, "edtVt50");
  edtVt100 = MakeNum(tsPage1, "edtVt100");
  edtT0 = MakeNum(tsPage1, "edtT0");
  edtSsv = MakeNum(tsPage1, "edtSsv");
  edtKt = MakeNum(tsPage1, "edtKt");
  edtDvent = MakeNum(tsPage1, "edtDvent");
  edtSvent = MakeNum(tsPage1, "edtSvent");
  AddFieldRow(grid, row, "lblTypeCooling", QStringLiteral("1. Режим работы передачи"), cbTypeCooling);
  AddFieldRow(grid, row, "lblGr", QStringLiteral("2. Масса редуктора, кг"), edtGr);
  AddFieldRow(grid, row, "lblKpd_op", QStringLiteral("3. К.П.Д. в опорах"), edtKpd_op);
  AddFieldRow(grid, row, "lblMark_Oil", QStringLiteral("4. Марка масла"), edtMark_Oil, sbMark_Oil_Answer);
  AddFieldRow(grid, row, "lblGm", QStringLiteral("5. Масса масла в ванне, кг"), edtGm);
  AddFieldRow(grid, row, "lblVt50",
              QStringLiteral("6. Кинематическая вязкость масла при  50°C,(•10**-6)м**2/с"), edtVt50);
  AddFieldRow(grid, row, "lblVt100",
              QStringLiteral("7. Кинематическая вязкость масла при  100°C,(•10**-6  )м**2/с"), edtVt100);
  AddFieldRow(grid, row, "lblT0", QStringLiteral("8. Температура окружающего воздуха, °C"), edtT0);
  AddFieldRow(grid, row, "lblSsv",
              QStringLiteral("9. Площадь свободной поверхности охлаждения корпуса, м**2"), edtSsv);
  AddFieldRow(grid, row, "lblKt", QStringLiteral("10. Коэффициент теплопередачи корпуса, (Вт/м**2°C)"),
              edtKt);
  lblDvent = AddFieldRow(grid, row, "lblDvent", QStringLiteral("11. Диаметр вентилятора, мм"), edtDvent);
  lblSvent = AddFieldRow(
      grid, row, "lblSvent",
      QStringLiteral("12. Площадь части поверхности корпуса, \n      обдуваемой вентилятором, м**2"),
      edtSvent);
  edtWormSpan = MakeNum(tsPage1, "edtWormSpan");
  lblWormSpan = AddFieldRow(grid, row, "lblWormSpan",
                            QStringLiteral("13. Расстояние между опорами червяка, мм (0 — по предложению)"),
                            edtWormSpan);
  grid->addWidget(StatusLine(), row++, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(row, 1);
  page->addLayout(grid, 1);

  // What the calculation needs of each field, in its tool tip.
  for (TNumEdit* e : {edtKt, edtSsv, edtVt50, edtVt100}) e->setRangeHint(QStringLiteral("больше 0"));
  for (TNumEdit* e : {edtGr, edtGm, edtDvent, edtSvent}) e->setRangeHint(QStringLiteral("0 и больше"));
  edtKpd_op->setRangeHint(QStringLiteral("больше 0, не больше 1"));
  edtT0->setRangeHint(QStringLiteral("любое число"));

  for (TNumEdit* e :
       {edtGr, edtKpd_op, edtGm, edtVt50, edtVt100, edtT0, edtSsv, edtKt, edtDvent, edtSvent, edtWormSpan})
    connect(e, &TNumEdit::Change, this, &TFormResource::viewMarkChainChange);
  connect(cbTypeCooling, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &TFormResource::cbTypeCoolingChange);
  connect(siCalc, &QToolButton::clicked, this, &TFormResource::btnCalcClick);
  connect(sbMark_Oil_Answer, &QToolButton::clicked, this, &TFormResource::sbMark_Oil_AnswerClick);
}

void TFormResource::FormShow() {
  TranslateWindow(this);
  for (QLabel* l : tsPage1->findChildren<QLabel*>()) {
    const QString readable = ReadableUnits(l->text());
    if (readable != l->text()) l->setText(readable);
  }
  std::string catalogueError;
  {
    FieldLoadingGuard loading(st_);
    LoadSubject();

    // Sliding speed and recommended viscosity, then defaults or the oil's coefficients.
    const ThermalSetup setup = session_.SetUpThermal();
    st_.FieldLoading = true;  // the set-up clears the flag on its way out; the fields follow
    catalogueError = setup.error;

    SetFields(ThermalFieldsFromState(st_));
    pcMain->setCurrentWidget(tsPage1);
  }
  ReadInputs();
  // Reported after the fields are filled, so the window behind the message is complete.
  if (!catalogueError.empty())
    QMetaObject::invokeMethod(
        this, [this, catalogueError] { ShowMessage(QString::fromStdString(catalogueError), true); },
        Qt::QueuedConnection);
}

ThermalFields TFormResource::Fields() {
  ThermalFields f;
  f.CoolingItem = cbTypeCooling->currentIndex();
  f.Gr = edtGr->Value();
  f.Kpd_Op = edtKpd_op->Value();
  f.Mark_Oil = edtMark_Oil->text().toStdString();
  f.Gm = edtGm->Value();
  f.Kt = edtKt->Value();
  f.Ssv = edtSsv->Value();
  f.T0 = edtT0->Value();
  f.Vt50 = edtVt50->Value();
  f.Vt100 = edtVt100->Value();
  f.DVent = edtDvent->Value();
  f.SVent = edtSvent->Value();
  f.WormSpan = edtWormSpan->Value();
  return f;
}

void TFormResource::SetFields(const ThermalFields& f) {
  if (cbTypeCooling->currentIndex() != f.CoolingItem) cbTypeCooling->setCurrentIndex(f.CoolingItem);
  cbTypeCoolingChange();
  edtGr->setValue(f.Gr);
  edtKpd_op->setValue(f.Kpd_Op);
  edtMark_Oil->setText(QString::fromStdString(f.Mark_Oil));
  edtGm->setValue(f.Gm);
  edtKt->setValue(f.Kt);
  edtSsv->setValue(f.Ssv);
  edtT0->setValue(f.T0);
  edtVt50->setValue(f.Vt50);
  edtVt100->setValue(f.Vt100);
  edtDvent->setValue(f.DVent);
  edtSvent->setValue(f.SVent);
  edtWormSpan->setValue(f.WormSpan);
  // The handbook's proposal, the wheel's outer diameter, as the field's hint.
  const double dam2 = session_.Geometry().Dam2;
  edtWormSpan->setToolTip(
      dam2 > 0 ? TranslateQText(QStringLiteral("0 — предложение: наружный диаметр колеса %1 мм"))
                     .arg(QString::number(ProposedWormSpan(dam2), 'f', 1))
               : TranslateQText(QStringLiteral("0 — предложение: наружный диаметр колеса")));
}

void TFormResource::ReadInputs() {
  if (st_.FieldLoading) return;
  ApplyThermalFields(st_, Fields());
  siCalc->setEnabled(true);
  // What the calculation would refuse, in words under the fields before it is started.
  QStringList why;
  for (const std::string& line : FindingLines(ThermalInputFindings(st_))) why << QString::fromStdString(line);
  StatusLine()->setText(why.join(QLatin1Char('\n')));
}

void TFormResource::viewMarkChainChange() {
  if (!st_.FieldLoading) ReadInputs();
}

void TFormResource::cbTypeCoolingChange() {
  const bool fan = FanFieldsEnabled(cbTypeCooling->currentIndex());
  for (QWidget* w : std::initializer_list<QWidget*>{edtDvent, lblDvent, edtSvent, lblSvent})
    w->setEnabled(fan);
}

void TFormResource::sbMark_Oil_AnswerClick() {
  if (!oilDialog_) return;
  oilDialog_->MarkOil = edtMark_Oil->text();
  oilDialog_->Vt50 = edtVt50->Value();
  oilDialog_->Vt100 = edtVt100->Value();
  if (oilDialog_->exec() != QDialog::Accepted) return;
  edtMark_Oil->setText(oilDialog_->MarkOil);
  edtVt50->setValue(oilDialog_->Vt50);
  edtVt100->setValue(oilDialog_->Vt100);
  ReadInputs();  // the grade field has no change event of its own
}

void TFormResource::btnCalcClick() {
  ReadInputs();
  const CalcOutcome out = session_.CalculateThermal();
  if (!out.Completed()) {
    ShowRefusal(out);
    return;
  }
  ShowResults(kThermalTemplate, &CalcSession::FinishThermal, "Теплостойкость");
}

std::optional<ReportValue> TFormResource::frReportGetValue(std::string_view name) const {
  if (auto v = ThermalReportValue(st_, session_.Thermal(), name)) return v;
  if (name == "SubjectCalc") return ReportValue::Text(st_.SubjectCalc);
  return std::nullopt;
}

}  // namespace korvex
