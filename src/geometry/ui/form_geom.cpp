#include "geometry/ui/form_geom.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/calc_state.h"
#include "geometry/accuracy.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/dlg_input_q.h"
#include "session/finding_text.h"
#include "session/result_file.h"
#include "support/errors.h"
#include "support/numtext.h"
#include "support/ui/style_icons.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

constexpr QSize kClientSize(566, 422);

const char* const kCaptionX = "7. Коэффициент смещения червяка";
const char* const kCaptionAw = "7. Межосевое расстояние, мм";

/// Puts v into a numeric field as writing its value does (clamped, shortest text at the field's
/// decimals), also when the field's stored value is stale against a text typed meanwhile.
void SetNum(TNumEdit* e, const FieldLimits& lim, double v) {
  const QString t = QString::fromStdString(FieldTextFor(lim, v));
  if (e->text() != t) e->setText(t);
  e->Value();
}

TNumEdit* MakeNum(QWidget* parent, const char* name, const FieldLimits& lim, bool integer, double v) {
  auto* e = new TNumEdit(parent);
  e->setObjectName(name);
  if (integer) e->setValueType(TNumEditValueType::vtNmInteger);
  e->setDecimals(lim.Decimals);
  e->setMaxValue(lim.MaxValue);
  e->setMinValue(lim.MinValue);
  SetNum(e, lim, v);
  return e;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  return l;
}

QToolButton* MakeToolItem(QWidget* parent, const char* name, const QString& hint,
                          QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(hint);
  b->setToolTip(hint);
  b->setIcon(DeferredStandardIcon(parent->style(), icon));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

/// Restores FieldLoading to what it was when the scope began.
class FieldLoadingScope {
 public:
  explicit FieldLoadingScope(CalcState& st) : st_(st), was_(st.FieldLoading) { st_.FieldLoading = true; }
  ~FieldLoadingScope() { st_.FieldLoading = was_; }
  FieldLoadingScope(const FieldLoadingScope&) = delete;
  FieldLoadingScope& operator=(const FieldLoadingScope&) = delete;

 private:
  CalcState& st_;
  bool was_;
};

}  // namespace

TFormGeom::TFormGeom(CalcState& st, RunMode& runMode, QWidget* parent)
    : QDialog(parent), st_(st), run_(runMode), session_(st, runMode) {
  setObjectName("FormGeom");
  setWindowTitle("Геометрический расчет");
  setProperty("HelpContext", 512);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  pcMain = new QTabWidget(this);
  pcMain->setObjectName("pcMain");
  tsPage1 = new QWidget;
  tsPage1->setObjectName("tsPage1");
  tsPage2 = new QWidget;
  tsPage2->setObjectName("tsPage2");
  tsSubjectCalc = new QWidget;
  tsSubjectCalc->setObjectName("tsSubjectCalc");
  pcMain->addTab(tsPage1, "Страница 1");
  pcMain->addTab(tsPage2, "Страница 2");
  pcMain->addTab(tsSubjectCalc, "Предмет расчета");
  BuildPage1();
  BuildPage2();
  BuildSubjectPage();

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->addWidget(pcMain);

  // Page 2 opens only for a complete page 1.
  pcMain->setTabEnabled(kPage2, false);
  pcMain->setTabVisible(kPage2, false);
  PageSwitching = false;

  LengthDialog = [this](const WormLengthProposal& p) { return ShowWormLengthDialog(this, p); };

  for (TNumEdit* e : {edtZ1, edtZ2, edtQ, edtHa, edtS})
    connect(e, &TNumEdit::Change, this, &TFormGeom::edtZ1Change);
  connect(cbMn, &QComboBox::editTextChanged, this, &TFormGeom::edtZ1Change);
  // The fields without a change handler of their own (X or Aw, the fillet and the clearance) are
  // copied at the next ReadInputs; the hint under page 1 follows them as they are typed.
  for (TNumEdit* e : {edtX, edtRof, edtC})
    connect(e, &TNumEdit::Change, this, [this] {
      if (st_.FieldLoading) return;
      CalcState typed = st_;  // the page as typed, the state left to ReadInputs
      ApplyGeomFields(typed, Fields());
      SetStatusLines(PageOneFindings(typed, Fields()));
    });
  connect(cbTypeWorm, &QComboBox::activated, this, &TFormGeom::cbTypeWormChange);
  connect(sbQ_Answer, &QToolButton::clicked, this, &TFormGeom::sbQ_AnswerClick);
  connect(EditGearStep_1, &QLineEdit::textChanged, this, [this] { EditGearStep_1Change(EditGearStep_1); });
  connect(EditGearStep_2, &QLineEdit::textChanged, this, [this] { EditGearStep_1Change(EditGearStep_2); });
  connect(pcMain, &QTabWidget::currentChanged, this, &TFormGeom::OnCurrentChanged);
  connect(siCalc, &QToolButton::clicked, this, &TFormGeom::btnCalcClick);
  connect(siWriteData, &QToolButton::clicked, this, &TFormGeom::siWriteDataClick);
  connect(siViewResult, &QToolButton::clicked, this, &TFormGeom::btnViewResultClick);
  connect(siGoMain, &QToolButton::clicked, this, &TFormGeom::siGoMainClick);
  connect(siCalcOk, &QToolButton::clicked, this, &TFormGeom::siCalcOkClick);

  // A minus sign is refused in every page-1 field but field 7 (a shift may be negative).
  for (QWidget* w : std::initializer_list<QWidget*>{edtZ1, edtZ2, cbMn->lineEdit(), edtQ, edtHa, edtS, edtRof,
                                                    edtC, edtAlf_Deg, edtAlf_Min, edtAlf_Sec}) {
    w->installEventFilter(this);
  }
}

void TFormGeom::BuildPage1() {
  auto* grid = new QGridLayout(tsPage1);
  grid->setContentsMargins(10, 6, 10, 6);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(3);

  auto* heading = MakeLabel(tsPage1, "lblParameters", "Параметры");
  QFont hf = heading->font();
  hf.setBold(true);
  heading->setFont(hf);
  grid->addWidget(heading, 0, 0, 1, 2, Qt::AlignHCenter);

  edtZ1 = MakeNum(tsPage1, "edtZ1", kLimitsZ1, true, 1);
  edtZ2 = MakeNum(tsPage1, "edtZ2", kLimitsZ2, true, 0);
  cbMn = new QComboBox(tsPage1);
  cbMn->setObjectName("cbMn");
  cbMn->setEditable(true);
  cbMn->setInsertPolicy(QComboBox::NoInsert);
  for (size_t item = 0; item < kModuleItemCount; ++item)
    cbMn->addItem(QString::fromStdString(ModuleItemText(item)));
  cbMn->setCurrentIndex(kDefaultModuleItem);
  edtQ = MakeNum(tsPage1, "edtQ", kLimitsQ, false, 10);
  sbQ_Answer = new QToolButton(tsPage1);
  sbQ_Answer->setObjectName("sbQ_Answer");
  sbQ_Answer->setText("...");
  sbQ_Answer->setToolTip("Ввод коэффициента диаметра червяка");
  cbTypeWorm = new QComboBox(tsPage1);
  cbTypeWorm->setObjectName("cbTypeWorm");
  for (const WormTypeInfo& w : kWormTypes)
    cbTypeWorm->addItem(QString::fromUtf8(w.Item.data(), qsizetype(w.Item.size())));
  cbTypeWorm->setCurrentIndex(0);
  cbTypeMach = new QComboBox(tsPage1);
  cbTypeMach->setObjectName("cbTypeMach");
  for (const MachiningInfo& m : kMachiningTypes)
    cbTypeMach->addItem(QString::fromUtf8(m.Text.data(), qsizetype(m.Text.size())));
  cbTypeMach->setCurrentIndex(0);
  lblXorAw = MakeLabel(tsPage1, "lblXorAw", kCaptionX);
  edtX = MakeNum(tsPage1, "edtX", kLimitsShiftOrCentreDistance, false, 0);
  edtAlf_Deg = MakeNum(tsPage1, "edtAlf_Deg", kLimitsAlfDeg, true, 20);
  edtAlf_Min = MakeNum(tsPage1, "edtAlf_Min", kLimitsAlfMin, true, 0);
  edtAlf_Sec = MakeNum(tsPage1, "edtAlf_Sec", kLimitsAlfSec, true, 0);
  edtHa = MakeNum(tsPage1, "edtHa", kLimitsHa, false, 1);
  edtS = MakeNum(tsPage1, "edtS", kLimitsS, false, 1.571);
  edtRof = MakeNum(tsPage1, "edtRof", kLimitsRof, false, 0.3);
  edtC = MakeNum(tsPage1, "edtC", kLimitsC, false, 0.2);

  const int fieldWidth = 96;
  for (QWidget* w : std::initializer_list<QWidget*>{edtZ1, edtZ2, cbMn, edtQ, cbTypeWorm, cbTypeMach, edtX,
                                                    edtHa, edtS, edtRof, edtC}) {
    w->setFixedWidth(fieldWidth);
  }
  for (TNumEdit* e : {edtAlf_Deg, edtAlf_Min, edtAlf_Sec}) e->setFixedWidth(34);

  auto field = [](QWidget* w) {
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(w);
    h->addStretch();
    return h;
  };

  int row = 1;
  auto addRow = [&](const char* name, const QString& text, QLayout* f) {
    auto* l = MakeLabel(tsPage1, name, text);
    grid->addWidget(l, row, 0);
    grid->addLayout(f, row, 1);
    ++row;
    return l;
  };
  addRow("lblZ1", "1. Число витков червяка", field(edtZ1));
  addRow("lblZ2", "2. Число зубьев колеса", field(edtZ2));
  addRow("lblMn", "3. Модуль, мм", field(cbMn));
  auto* qRow = new QHBoxLayout;
  qRow->setSpacing(2);
  qRow->addWidget(edtQ);
  qRow->addWidget(sbQ_Answer);
  qRow->addStretch();
  addRow("lblQ", "4. Коэффициент диаметра червяка", qRow);
  addRow("lblTypeWorm", "5. Вид червяка", field(cbTypeWorm));
  addRow("lblTypeMach", "6. Вид обработки червяка", field(cbTypeMach));
  grid->addWidget(lblXorAw, row, 0);
  grid->addLayout(field(edtX), row, 1);
  ++row;
  auto* alfRow = new QHBoxLayout;
  alfRow->setSpacing(2);
  alfRow->addWidget(edtAlf_Deg);
  alfRow->addWidget(MakeLabel(tsPage1, "lblAlf_Deg", "°"));
  alfRow->addSpacing(4);
  alfRow->addWidget(edtAlf_Min);
  alfRow->addWidget(MakeLabel(tsPage1, "lblAlf_Min", "'"));
  alfRow->addSpacing(4);
  alfRow->addWidget(edtAlf_Sec);
  alfRow->addWidget(MakeLabel(tsPage1, "lblAlf_Sec", "\""));
  alfRow->addStretch();
  addRow("lblAlf", "8. Угол профиля зацепления, °", alfRow);
  addRow("lblHa", "9. Коэффициент высоты головки зуба", field(edtHa));
  addRow("lblS", "10. Коэффициент расчетной толщины", field(edtS));
  addRow("lblRof", "11. Коэффициент радиуса кривизны переходной кривой\n      в граничной точке профиля зуба",
         field(edtRof));
  addRow("lblC", "12. Коэффициент радиального зазора у поверхности\n      впадин червячного колеса",
         field(edtC));
  // Words for the accepted values of the fields the limits do not bound (the angle's parts
  // carry their limits themselves).
  const QString positive = QStringLiteral("больше 0");
  const QString wholePositive = QStringLiteral("целое число больше 0");
  const QString nonNegative = QStringLiteral("0 и больше");
  for (TNumEdit* e : {edtZ1, edtZ2}) e->setRangeHint(wholePositive);
  for (TNumEdit* e : {edtQ, edtHa, edtS}) e->setRangeHint(positive);
  for (TNumEdit* e : {edtRof, edtC}) e->setRangeHint(nonNegative);
  cbMn->setToolTip(QStringLiteral("Допустимые значения: больше 0 (стандартные модули в списке)"));
  UpdateShiftOrCentreDistanceHint();

  lblStatus = MakeLabel(tsPage1, "lblStatus", QString());
  lblStatus->setWordWrap(true);
  QPalette sp = lblStatus->palette();
  sp.setColor(QPalette::WindowText, Qt::red);
  lblStatus->setPalette(sp);
  lblStatus->setMinimumHeight(3 * lblStatus->fontMetrics().lineSpacing());
  lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(lblStatus, row, 0, 1, 2);
  ++row;
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(row, 1);
}

void TFormGeom::UpdateShiftOrCentreDistanceHint() {
  edtX->setRangeHint(st_.VariantCalc == TVariantCalc::vcAw ? QStringLiteral("больше 0, мм")
                                                           : QStringLiteral("любое число"));
}

void TFormGeom::UpdateStatus() { SetStatusLines(PageOneFindings(st_, Fields())); }

void TFormGeom::SetStatusLines(const CalcOutcome& findings) {
  QStringList lines;
  for (const std::string& line : FindingLines(findings)) lines << QString::fromStdString(line);
  lblStatus->setText(lines.join(QLatin1Char('\n')));
}

void TFormGeom::BuildPage2() {
  auto* bar = new QFrame(tsPage2);
  bar->setObjectName("tbGeom");
  bar->setFrameShape(QFrame::StyledPanel);
  auto* barLayout = new QVBoxLayout(bar);
  barLayout->setContentsMargins(2, 2, 2, 2);
  barLayout->setSpacing(2);
  siCalc = MakeToolItem(bar, "siCalc", "Расчет", QStyle::SP_MediaPlay);
  siWriteData = MakeToolItem(bar, "siWriteData", "Записать данные", QStyle::SP_DialogSaveButton);
  siViewResult =
      MakeToolItem(bar, "siViewResult", "Просмотр результата расчета", QStyle::SP_FileDialogContentsView);
  siGoMain = MakeToolItem(bar, "siGoMain", "Возврат в главное окно", QStyle::SP_ArrowBack);
  siCalcOk = MakeToolItem(bar, "siCalcOk", "Закончить расчеты", QStyle::SP_DialogApplyButton);
  for (QToolButton* b : {siCalc, siWriteData, siViewResult, siGoMain, siCalcOk}) barLayout->addWidget(b);
  barLayout->addStretch();

  auto* right = new QGridLayout;
  right->setHorizontalSpacing(6);
  right->setVerticalSpacing(4);
  auto bold = [](QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
  };
  right->addWidget(bold(MakeLabel(tsPage2, "lblHeadParams", "Параметры")), 0, 0);
  right->addWidget(bold(MakeLabel(tsPage2, "lblHeadWorm", "Червяк")), 0, 1, Qt::AlignHCenter);
  right->addWidget(bold(MakeLabel(tsPage2, "lblHeadWheel", "Червячное колесо")), 0, 2, Qt::AlignHCenter);
  right->addWidget(MakeLabel(tsPage2, "lblGearStep", "Степень точности"), 1, 0);
  EditGearStep_1 = new QLineEdit("7-C", tsPage2);
  EditGearStep_1->setObjectName("EditGearStep_1");
  EditGearStep_2 = new QLineEdit("7-C", tsPage2);
  EditGearStep_2->setObjectName("EditGearStep_2");
  for (QLineEdit* e : {EditGearStep_1, EditGearStep_2}) {
    e->setFixedWidth(72);
    e->setToolTip(
        QStringLiteral("Обозначение вида 7-C или 8-7-6-Ba: степени от 3 до 12, вид сопряжения A, B, C, D, "
                       "E или H, вид допуска a, b, c, d, h, x, y или z"));
  }
  right->addWidget(EditGearStep_1, 1, 1, Qt::AlignHCenter);
  right->addWidget(EditGearStep_2, 1, 2, Qt::AlignHCenter);
  auto* course = MakeLabel(tsPage2, "lblCourseCalc", "Ход расчета");
  QFont uf = course->font();
  uf.setUnderline(true);
  course->setFont(uf);
  right->addWidget(course, 2, 0, 1, 3, Qt::AlignHCenter);
  lbxCourseCalc = new QListWidget(tsPage2);
  lbxCourseCalc->setObjectName("lbxCourseCalc");
  lbxCourseCalc->setWordWrap(true);
  right->addWidget(lbxCourseCalc, 3, 0, 1, 3);
  right->setRowStretch(3, 1);

  auto* h = new QHBoxLayout(tsPage2);
  h->setContentsMargins(6, 6, 6, 6);
  h->addWidget(bar);
  h->addLayout(right, 1);
}

void TFormGeom::BuildSubjectPage() {
  memoSubjectCalc = new QPlainTextEdit(tsSubjectCalc);
  memoSubjectCalc->setObjectName("memoSubjectCalc");
  auto* v = new QVBoxLayout(tsSubjectCalc);
  v->setContentsMargins(6, 6, 6, 6);
  v->addWidget(memoSubjectCalc);
}

QString TFormGeom::SubjectText() const {
  QString t = memoSubjectCalc->toPlainText();
  t.replace('\n', QStringLiteral("\r\n"));
  return t;
}

GeomFields TFormGeom::Fields() {
  GeomFields f;
  f.Z1 = edtZ1->Value();
  f.Z2 = edtZ2->Value();
  f.ModuleText = cbMn->currentText().toStdString();
  f.ModuleItem = cbMn->currentIndex();
  f.Q = edtQ->Value();
  f.WormTypeItem = cbTypeWorm->currentIndex();
  f.MachiningItem = cbTypeMach->currentIndex();
  f.ShiftOrCentreDistance = edtX->Value();
  f.AlfDeg = edtAlf_Deg->Value();
  f.AlfMin = edtAlf_Min->Value();
  f.AlfSec = edtAlf_Sec->Value();
  f.Ha = edtHa->Value();
  f.S = edtS->Value();
  f.Rof = edtRof->Value();
  f.C = edtC->Value();
  f.Accuracy1 = EditGearStep_1->text().toStdString();
  f.Accuracy2 = EditGearStep_2->text().toStdString();
  f.SubjectText = SubjectText().toStdString();
  return f;
}

void TFormGeom::SetFields(const GeomFields& f) {
  FieldLoadingScope loading(st_);
  SetNum(edtZ1, kLimitsZ1, f.Z1);
  SetNum(edtZ2, kLimitsZ2, f.Z2);
  if (f.ModuleItem >= 0 && f.ModuleItem < cbMn->count()) {
    cbMn->setCurrentIndex(f.ModuleItem);
  } else {
    cbMn->setCurrentIndex(-1);
  }
  const QString moduleText = QString::fromStdString(f.ModuleText);
  if (cbMn->currentText() != moduleText) cbMn->setEditText(moduleText);
  SetNum(edtQ, kLimitsQ, f.Q);
  cbTypeWorm->setCurrentIndex(f.WormTypeItem >= 0 && f.WormTypeItem < cbTypeWorm->count() ? f.WormTypeItem
                                                                                          : -1);
  cbTypeMach->setCurrentIndex(f.MachiningItem >= 0 && f.MachiningItem < cbTypeMach->count() ? f.MachiningItem
                                                                                            : -1);
  SetNum(edtX, kLimitsShiftOrCentreDistance, f.ShiftOrCentreDistance);
  SetNum(edtAlf_Deg, kLimitsAlfDeg, f.AlfDeg);
  SetNum(edtAlf_Min, kLimitsAlfMin, f.AlfMin);
  SetNum(edtAlf_Sec, kLimitsAlfSec, f.AlfSec);
  SetNum(edtHa, kLimitsHa, f.Ha);
  SetNum(edtS, kLimitsS, f.S);
  SetNum(edtRof, kLimitsRof, f.Rof);
  SetNum(edtC, kLimitsC, f.C);
  EditGearStep_1->setText(QString::fromStdString(f.Accuracy1));
  EditGearStep_2->setText(QString::fromStdString(f.Accuracy2));
  QString subject = QString::fromStdString(f.SubjectText);
  subject.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memoSubjectCalc->setPlainText(subject);
}

void TFormGeom::SetNewCalculationFields() {
  SetFields(NewCalculationFields());
  memoSubjectCalc->clear();
  lbxCourseCalc->clear();
  pcMain->setTabEnabled(kPage2, false);
  pcMain->setTabVisible(kPage2, false);
}

void TFormGeom::MarkAccuracy(QLineEdit* edit, bool valid) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, valid ? QApplication::palette(edit).color(QPalette::Text) : QColor(Qt::red));
  edit->setPalette(p);
}

void TFormGeom::EditGearStep_1Change(QLineEdit* sender) {
  const std::string text = sender->text().toStdString();
  if (st_.FieldLoading) {
    MarkAccuracy(sender, ParseAccuracy(text).has_value());
    return;
  }
  const AccuracyTarget target = sender == EditGearStep_1 ? AccuracyTarget::Worm : AccuracyTarget::Wheel;
  MarkAccuracy(sender, ApplyAccuracy(st_, target, text));
}

void TFormGeom::ReadInputs() {
  if (st_.FieldLoading) return;
  InputComplete = true;
  const ReadInputsResult r = ApplyGeomFields(st_, Fields());
  if (!r.Copied) return;
  MarkAccuracy(EditGearStep_1, r.Accuracy1Valid);
  MarkAccuracy(EditGearStep_2, r.Accuracy2Valid);
  InputComplete = r.InputComplete;
  UpdateStatus();
  RefreshPage2();
}

void TFormGeom::RefreshPage2() {
  if (PageSwitching || activePage_ != kPage1) return;
  PageSwitching = true;
  const bool wasEnabled = pcMain->isTabEnabled(kPage2);
  setUpdatesEnabled(false);
  struct End {
    TFormGeom* w;
    ~End() {
      w->setUpdatesEnabled(true);
      w->PageSwitching = false;
    }
  } end{this};

  QWidget* focused = focusWidget();
  pcMain->setTabEnabled(kPage2, InputComplete);
  pcMain->setTabVisible(kPage2, InputComplete);
  if (wasEnabled != InputComplete) {
    // The engineer goes on typing where he was: the focus stays in its field and the caret at
    // the end of the text, with nothing selected.
    if (pcMain->currentIndex() != kPage1) pcMain->setCurrentIndex(kPage1);
    if (focused) {
      if (focusWidget() != focused) focused->setFocus();
      QLineEdit* le = qobject_cast<QLineEdit*>(focused);
      if (!le) {
        if (auto* cb = qobject_cast<QComboBox*>(focused)) le = cb->lineEdit();
      }
      if (le) {
        le->deselect();
        le->end(false);
      }
    }
  }
}

void TFormGeom::cbTypeWormChange(int item) {
  GeomFields f;
  if (!ChooseWormType(st_, f, item)) return;
  SetNum(edtS, kLimitsS, f.S);
  SetNum(edtRof, kLimitsRof, f.Rof);
}

void TFormGeom::sbQ_AnswerClick() {
  TdlgInputQ dlg(this);
  SetNum(dlg.edtQ, kLimitsQ, edtQ->Value());
  dlg.SetModule(ModuleFromText(cbMn->currentText().toStdString()));
  if (dlg.exec() == QDialog::Accepted) SetNum(edtQ, kLimitsQ, dlg.edtQ->Value());
}

bool TFormGeom::pcMainChanging() {
  if (PageSwitching) return true;
  ReadInputs();
  return InputComplete;
}

void TFormGeom::pcMainChange() {
  if (PageSwitching) return;
  if (activePage_ == kPage1) {
    lblXorAw->setText(TranslateQText(st_.VariantCalc == TVariantCalc::vcAw ? kCaptionAw : kCaptionX));
    UpdateShiftOrCentreDistanceHint();
    edtZ1->setFocus();
  }
}

void TFormGeom::tsPage2Enter() {
  if (PageSwitching) return;
  if (pcMain->isTabEnabled(kPage2)) {
    siViewResult->setEnabled(false);
    siCalcOk->setEnabled(false);
  }
}

void TFormGeom::OnCurrentChanged(int index) {
  if (PageSwitching || index == activePage_ || index < 0) return;
  const bool allowed = pcMainChanging();
  PageSwitching = true;
  // A refused change goes back to the page it came from; an allowed one may have been moved by
  // the refresh of page 2 and is made again.
  pcMain->setCurrentIndex(allowed ? index : activePage_);
  PageSwitching = false;
  if (!allowed) return;
  const int from = activePage_;
  activePage_ = index;
  pcMainChange();
  // Coming back from the subject page changes no input: the results shown stay viewable.
  if (index == kPage2 && from != kPageSubject) tsPage2Enter();
}

void TFormGeom::SetCourseColour(CourseColour c) {
  const QColor colour = c == CourseColour::Red ? QColor(Qt::red) : QColor(Qt::black);
  QPalette p = lbxCourseCalc->palette();
  p.setColor(QPalette::Text, colour);
  lbxCourseCalc->setPalette(p);
  for (int i = 0; i < lbxCourseCalc->count(); ++i) lbxCourseCalc->item(i)->setForeground(colour);
}

void TFormGeom::btnCalcClick() {
  const AccuracyEdits edits{EditGearStep_1->text().toStdString(), EditGearStep_2->text().toStdString()};
  try {
    session_.CalculateGeometry(LengthDialog, &edits);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, TranslateQText(windowTitle()),
                          TranslateQText(QString::fromStdString(e.what())));
    return;
  }
  const GeomResult& r = session_.Geometry();
  MarkAccuracy(EditGearStep_1, r.Accuracy1Valid);
  MarkAccuracy(EditGearStep_2, r.Accuracy2Valid);
  lbxCourseCalc->clear();
  for (const std::string& line : FindingLines(r.Outcome))
    lbxCourseCalc->addItem(QString::fromStdString(line));
  SetCourseColour(OutcomeColour(r.Outcome));
  if (!r.Outcome.Completed()) return;

  siViewResult->setEnabled(true);
  siCalcOk->setEnabled(true);
  try {
    session_.CompleteGeometry(SubjectText().toStdString());
  } catch (const std::exception& e) {
    QMessageBox::critical(this, TranslateQText(windowTitle()),
                          TranslateQText(QString::fromStdString(e.what())));
  }
}

void TFormGeom::siWriteDataClick() {
  st_.SubjectCalc = SubjectText().toStdString();
  emit WriteDataRequested();
}

void TFormGeom::btnViewResultClick() {
  // The sheet prints the subject as it stands on the subject page now.
  st_.SubjectCalc = SubjectText().toStdString();
  emit ViewResultRequested();
}

void TFormGeom::siGoMainClick() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void TFormGeom::siCalcOkClick() {
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  emit FinishRequested();
}

void TFormGeom::showEvent(QShowEvent* e) {
  if (!angleHandlersConnected_) {
    for (TNumEdit* a : {edtAlf_Deg, edtAlf_Min, edtAlf_Sec})
      connect(a, &TNumEdit::Change, this, &TFormGeom::edtZ1Change);
    angleHandlersConnected_ = true;
  }
  PageSwitching = true;
  pcMain->setCurrentIndex(kPage1);
  PageSwitching = false;
  activePage_ = kPage1;
  pcMainChange();
  edtZ1->setFocus();
  ReadInputs();
  InputComplete = false;
  PageSwitching = false;
  st_.FieldLoading = false;
  TranslateWindow(this);

  if (layout()) layout()->activate();
  setFixedSize(sizeHint().expandedTo(kClientSize));
  if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
}

void TFormGeom::done(int r) {
  st_.SubjectCalc = SubjectText().toStdString();
  QDialog::done(r);
}

void TFormGeom::keyPressEvent(QKeyEvent* e) {
  // Escape closes the window as its close box does (siGoMainClick): on a display without a
  // window manager there is no close box, and with page 1 incomplete no tool item to reach.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    siGoMainClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool TFormGeom::eventFilter(QObject* watched, QEvent* e) {
  // edtAlf_DegKeyPress: the key filter of the page-1 fields that take no negative number.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QStringLiteral("-")) return true;
  return QDialog::eventFilter(watched, e);
}

}  // namespace korvex
