#pragma once
// The worm-length dialog: the engineer confirms or changes the proposed threaded length of the
// worm and rim width of the wheel in the middle of the geometric calculation.

#include <QDialog>
#include <optional>

#include "geometry/geometry_calc.h"

class QLabel;
class QPushButton;

namespace korvex {

class TNumEdit;

class TdlgInputLenWorm : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgInputLenWorm(QWidget* parent = nullptr);

  /// Puts the proposals and their allowed ranges into the two fields.
  void SetProposal(const WormLengthProposal& p);

  TNumEdit* edtB1 = nullptr;  ///< threaded length of the worm, mm
  TNumEdit* edtB2 = nullptr;  ///< rim width of the wheel, mm
  QLabel* lblB1 = nullptr;
  QLabel* lblB2 = nullptr;
  QLabel* lblB1Range = nullptr;  ///< the accepted range of edtB1, "от 105.5 до 10000"
  QLabel* lblB2Range = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  void edtB1Change();
  void edtB2Change();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void UpdateOk();
};

/// The dialog as the calculation's callback: shows it modally over `parent` with the proposals;
/// OK answers both fields as they stand, Cancel or closing answers nothing.
std::optional<WormLengthAnswer> ShowWormLengthDialog(QWidget* parent, const WormLengthProposal& p);

}  // namespace korvex
