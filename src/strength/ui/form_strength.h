#pragma once
// The strength window: the design load, the worm speed, the wheel-rim material and its allowable
// stresses, the worm hardness; the strength check, its report and the calculation stage 2.

#include "report/ui/calc_window.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"

class QLineEdit;
class QToolButton;

namespace korvex {

class TFormStrength : public TCalcWindow {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 531;
  static constexpr int kClientWidth = 492;
  static constexpr int kClientHeight = 273;
  static constexpr int kExtraRowsHeight = 96;  ///< the life, duty-cycle and peak rows

  TFormStrength(CalcState& st, RunMode& runMode, QWidget* parent = nullptr);

  /// The results of the last strength run (zero before the first).
  const StrengthResult& Result() const { return session_.Strength(); }
  /// Every input the calculation needs is positive; it enables siCalc.
  bool DataComplete = false;

  // --- components (the frame's are in TCalcWindow) ---
  TNumEdit* edtTh = nullptr;
  TNumEdit* edtNved = nullptr;
  QLineEdit* edtMaterial = nullptr;
  QToolButton* sbMaterial_1_Answer = nullptr;
  TNumEdit* edtGroupMaterial = nullptr;
  TNumEdit* edtSigmaHd = nullptr;
  TNumEdit* edtSigmaFd = nullptr;
  TNumEdit* edtHRCHB = nullptr;
  // Beside the design load: the life, the duty cycle and the peak ratio (0 or blank: not given).
  TNumEdit* edtLifeHours = nullptr;
  QLineEdit* edtDuty = nullptr;
  TNumEdit* edtPeakRatio = nullptr;

  // --- handlers ---
  void FormShow() override;
  /// Copies the fields into the state (not while fields are being loaded) and enables siCalc
  /// when the data are complete.
  void ReadInputs() override;
  void viewMarkChainChange();
  /// What the fields hold, and the fields set from such a record.
  StrengthFields Fields();
  void SetFields(const StrengthFields& f);
  /// The strength check; a refused run shows its message and leaves the stage. In host mode the
  /// initial data go into the result file; then the report, and stage 2 once it has closed.
  void btnCalcClick();
  /// The wheel-rim material through the external picker.
  void sbMaterial_1_AnswerClick();
  /// The strength report's variables, and "SubjectCalc".
  std::optional<ReportValue> frReportGetValue(std::string_view name) const override;
};

}  // namespace korvex
