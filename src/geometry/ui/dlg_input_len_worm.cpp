#include "geometry/ui/dlg_input_len_worm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "geometry/geometry_inputs.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

constexpr QSize kClientSize(338, 161);

void SetupLengthField(TNumEdit* e, const char* name) {
  e->setObjectName(name);
  e->setDecimals(kLimitsB.Decimals);
  e->setMinimumWidth(90);
}

}  // namespace

TdlgInputLenWorm::TdlgInputLenWorm(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgInputLenWorm");
  setWindowTitle("Ввод данных");
  setProperty("HelpContext", 513);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  lblB1 = new QLabel("Длина нарезанной части червяка, мм", this);
  lblB1->setObjectName("lblB1");
  lblB2 = new QLabel("Ширина венца червячного колеса, мм", this);
  lblB2->setObjectName("lblB2");
  edtB1 = new TNumEdit(this);
  SetupLengthField(edtB1, "edtB1");
  edtB2 = new TNumEdit(this);
  SetupLengthField(edtB2, "edtB2");
  lblB1->setBuddy(edtB1);
  lblB2->setBuddy(edtB2);

  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Отмена", this);
  btnCancel->setObjectName("btnCancel");

  // The accepted ranges stand beside their fields, so a greyed-out OK explains itself.
  lblB1Range = new QLabel(this);
  lblB1Range->setObjectName("lblB1Range");
  lblB2Range = new QLabel(this);
  lblB2Range->setObjectName("lblB2Range");
  auto* grid = new QGridLayout;
  grid->addWidget(lblB1, 0, 0);
  grid->addWidget(edtB1, 0, 1);
  grid->addWidget(lblB1Range, 0, 2);
  grid->addWidget(lblB2, 1, 0);
  grid->addWidget(edtB2, 1, 1);
  grid->addWidget(lblB2Range, 1, 2);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(14);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(14, 16, 14, 12);
  top->addLayout(grid);
  top->addStretch();
  top->addLayout(buttons);

  connect(edtB1, &TNumEdit::Change, this, &TdlgInputLenWorm::edtB1Change);
  connect(edtB2, &TNumEdit::Change, this, &TdlgInputLenWorm::edtB2Change);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgInputLenWorm::SetProposal(const WormLengthProposal& p) {
  // The upper limit first: with a lower limit above the old upper one the field would clamp
  // its stored value against an empty range.
  edtB1->setMaxValue(p.B1Max);
  edtB1->setMinValue(p.B1Min);
  edtB1->setValue(p.B1);
  edtB2->setMaxValue(p.B2Max);
  edtB2->setMinValue(p.B2Min);
  edtB2->setValue(p.B2);
  lblB1Range->setText(edtB1->RangeText());
  lblB2Range->setText(edtB2->RangeText());
  UpdateOk();
}

// OK is offered only while both values lie within their ranges: a worm shorter than the
// proposal less half a millimetre, or a rim wider than the proposal, would not mesh over the
// whole face, so neither may be confirmed, whichever field was changed last.
void TdlgInputLenWorm::UpdateOk() {
  btnOk->setEnabled(!edtB1->OutOfRange() && !edtB2->OutOfRange());
  // The range of a refused value is shown red.
  for (auto [edit, label] : {std::pair{edtB1, lblB1Range}, std::pair{edtB2, lblB2Range}}) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText,
               edit->OutOfRange() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    label->setPalette(p);
  }
}

void TdlgInputLenWorm::edtB1Change() { UpdateOk(); }
void TdlgInputLenWorm::edtB2Change() { UpdateOk(); }

void TdlgInputLenWorm::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  if (layout()) layout()->activate();
  setFixedSize(sizeHint().expandedTo(kClientSize));
  if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
}

std::optional<WormLengthAnswer> ShowWormLengthDialog(QWidget* parent, const WormLengthProposal& p) {
  TdlgInputLenWorm dlg(parent);
  dlg.SetProposal(p);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return WormLengthAnswer{dlg.edtB1->Value(), dlg.edtB2->Value()};
}

}  // namespace korvex
