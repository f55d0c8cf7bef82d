#include "geometry/ui/form_variant_calc.h"

#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "data/calc_state.h"
#include "geometry/geometry_inputs.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {
constexpr QSize kClientSize(280, 101);
}

TFormVariantCalc::TFormVariantCalc(CalcState& st, QWidget* parent) : QDialog(parent), st_(st) {
  setObjectName("FormVariantCalc");
  setWindowTitle("Вариант расчета");
  setProperty("HelpContext", 511);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  btnVarX = new QPushButton("По коэффициенту смещения червяка", this);
  btnVarX->setObjectName("btnVarX");
  btnVarX->setDefault(true);
  btnVarX->setAutoDefault(true);
  btnVarAw = new QPushButton("По межосевому расстоянию", this);
  btnVarAw->setObjectName("btnVarAw");
  for (QPushButton* b : {btnVarX, btnVarAw}) b->setMinimumHeight(32);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(14, 12, 14, 12);
  top->setSpacing(10);
  top->addWidget(btnVarX);
  top->addWidget(btnVarAw);

  connect(btnVarX, &QPushButton::clicked, this, &TFormVariantCalc::btnVarXClick);
  connect(btnVarAw, &QPushButton::clicked, this, &TFormVariantCalc::btnVarAwClick);
}

void TFormVariantCalc::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  // Room around the (translated) captions on both sides, whatever the font's width.
  for (QPushButton* b : {btnVarX, btnVarAw})
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 40);
  if (layout()) layout()->activate();
  setFixedSize(sizeHint().expandedTo(kClientSize));
  if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());

  // A new pair starts from the standard basic rack and a single-start ZA worm turned on a lathe.
  ResetPairForNewVariant(st_);
  btnVarX->setFocus();
  QDialog::showEvent(e);
}

void TFormVariantCalc::btnVarXClick() {
  st_.VariantCalc = TVariantCalc::vcX;
  accept();
}

void TFormVariantCalc::btnVarAwClick() {
  st_.VariantCalc = TVariantCalc::vcAw;
  accept();
}

}  // namespace korvex
