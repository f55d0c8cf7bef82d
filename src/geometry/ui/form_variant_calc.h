#pragma once
// The choice of the calculation variant at the start of a new calculation: the geometry is
// calculated either from the shift coefficient of the worm or from the centre distance.

#include <QDialog>

class QPushButton;

namespace korvex {

struct CalcState;

class TFormVariantCalc : public QDialog {
  Q_OBJECT

 public:
  explicit TFormVariantCalc(CalcState& st, QWidget* parent = nullptr);

  QPushButton* btnVarX = nullptr;   ///< by the shift coefficient of the worm
  QPushButton* btnVarAw = nullptr;  ///< by the centre distance

  void btnVarXClick();
  void btnVarAwClick();

 protected:
  /// Translates the texts and puts the geometry inputs of the state back to a new pair's values.
  void showEvent(QShowEvent* e) override;

 private:
  CalcState& st_;
};

}  // namespace korvex
