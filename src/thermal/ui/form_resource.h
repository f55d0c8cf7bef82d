#pragma once
// The thermal window: mode of operation, masses, oil, temperatures, cooling surfaces and fan;
// the thermal check, its report and the calculation stage 3.

#include "report/ui/calc_window.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_inputs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace korvex {

class TdlgChoiceOil;

class TFormResource : public TCalcWindow {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 561;
  static constexpr int kClientWidth = 609;
  static constexpr int kClientHeight = 416;
  static constexpr int kExtraRowsHeight = 30;  ///< the row of the worm's bearing span

  /// `oilDialog` is the module's oil dialog (may be null: the oil button then does nothing).
  TFormResource(CalcState& st, RunMode& runMode, TdlgChoiceOil* oilDialog, QWidget* parent = nullptr);

  /// The results of the last calculation (Vs and RecVt50 from the last showing).
  const ThermalResult& Result() const { return session_.Thermal(); }

  // --- components (the frame's are in TCalcWindow) ---
  QComboBox* cbTypeCooling = nullptr;
  TNumEdit* edtGr = nullptr;
  TNumEdit* edtKpd_op = nullptr;
  QLineEdit* edtMark_Oil = nullptr;
  QToolButton* sbMark_Oil_Answer = nullptr;
  TNumEdit* edtGm = nullptr;
  TNumEdit* edtVt50 = nullptr;
  TNumEdit* edtVt100 = nullptr;
  TNumEdit* edtT0 = nullptr;
  TNumEdit* edtSsv = nullptr;
  TNumEdit* edtKt = nullptr;
  QLabel* lblDvent = nullptr;
  TNumEdit* edtDvent = nullptr;
  QLabel* lblSvent = nullptr;
  TNumEdit* edtSvent = nullptr;
  QLabel* lblWormSpan = nullptr;    ///< beside the method: the span between the worm's bearings
  TNumEdit* edtWormSpan = nullptr;  ///< 0: the proposal (the wheel's outer diameter)

  // --- handlers ---
  /// The show step: recommended viscosity, defaults or the oil's coefficients from the
  /// catalogue, the mode list, the fields. An unreadable catalogue is reported once and the
  /// fields are still filled, so the window stays usable.
  void FormShow() override;
  void ReadInputs() override;
  void viewMarkChainChange();
  void cbTypeCoolingChange();
  void sbMark_Oil_AnswerClick();
  /// What the fields hold, and the fields set from such a record.
  ThermalFields Fields();
  void SetFields(const ThermalFields& f);
  /// The thermal check; in host mode the initial data go into the result file; then the
  /// report, and stage 3 once it has closed. A refused run shows its message.
  void btnCalcClick();
  /// The thermal report's variables, and "SubjectCalc".
  std::optional<ReportValue> frReportGetValue(std::string_view name) const override;

 private:
  TdlgChoiceOil* oilDialog_;
};

}  // namespace korvex
