#pragma once
// The thermal window: mode of operation, masses, oil, temperatures, cooling surfaces and fan;
// the thermal check, its report and the calculation stage 3.

#include <QDialog>
#include <optional>
#include <string_view>

#include "data/run_mode.h"
#include "report/report_engine.h"
#include "report/report_value.h"
#include "thermal/thermal_calc.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace korvex {

struct CalcState;
class TNumEdit;
class TdlgChoiceOil;

class TFormResource : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 561;
  static constexpr int kClientWidth = 609;
  static constexpr int kClientHeight = 416;

  /// `oilDialog` is the module's oil dialog (may be null: the oil button then does nothing).
  TFormResource(CalcState& st, RunMode& runMode, TdlgChoiceOil* oilDialog, QWidget* parent = nullptr);

  /// The results of the last calculation (Vs and RecVt50 from the last showing).
  const ThermalResult& Result() const { return result_; }
  TCalcReport frReport;

  // --- components ---
  QTabWidget* pcMain = nullptr;
  QWidget* tsPage1 = nullptr;
  QWidget* tsSubjectCalc = nullptr;
  QPlainTextEdit* memoSubjectCalc = nullptr;
  QWidget* SpeedBar = nullptr;
  QToolButton* siCalc = nullptr;
  QToolButton* siWriteData = nullptr;
  QToolButton* siGoMain = nullptr;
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

  // --- handlers ---
  /// The show step: recommended viscosity, defaults or the oil's coefficients from the
  /// catalogue, the mode list, the fields. An unreadable catalogue is reported once and the
  /// fields are still filled, so the window stays usable.
  void FormShow();
  void ReadInputs();
  void viewMarkChainChange();
  void cbTypeCoolingChange();
  void sbMark_Oil_AnswerClick();
  /// The thermal check; in host mode the initial data go into the result file; then the
  /// report, and stage 3 once it has closed. A refused run shows its message.
  void btnCalcClick();
  void btnWriteDataClick();
  void siGoMainClick();
  /// The thermal report's variables, and "SubjectCalc" and "isTimeRNever" (90 degC never reached).
  std::optional<ReportValue> frReportGetValue(std::string_view name) const;

 signals:
  void WriteDataRequested();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  QString SubjectText() const;

  CalcState& st_;
  RunMode& run_;
  TdlgChoiceOil* oilDialog_;
  ThermalResult result_;
};

}  // namespace korvex
