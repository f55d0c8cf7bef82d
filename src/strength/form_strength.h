#pragma once
// The strength window: the design load, the worm speed, the wheel-rim material and its allowable
// stresses, the worm hardness; the strength check, its report and the calculation stage 2.

#include <QDialog>
#include <optional>
#include <string_view>

#include "data/run_mode.h"
#include "report/report_engine.h"
#include "report/report_value.h"
#include "strength/strength_calc.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace korvex {

struct CalcState;
class TNumEdit;

class TFormStrength : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 531;
  static constexpr int kClientWidth = 492;
  static constexpr int kClientHeight = 273;

  TFormStrength(CalcState& st, RunMode& runMode, QWidget* parent = nullptr);

  /// The results of the last strength run (zero before the first).
  const StrengthResult& Result() const { return result_; }
  /// The report object of this window; it keeps the last template loaded.
  TCalcReport frReport;
  /// Every input the calculation needs is positive; it enables siCalc.
  bool DataComplete = false;

  // --- components ---
  QTabWidget* pcMain = nullptr;
  QWidget* tsPage1 = nullptr;
  QWidget* tsSubjectCalc = nullptr;
  QPlainTextEdit* memoSubjectCalc = nullptr;
  QWidget* SpeedBar = nullptr;
  QToolButton* siCalc = nullptr;
  QToolButton* siWriteData = nullptr;
  QToolButton* siGoMain = nullptr;
  TNumEdit* edtTh = nullptr;
  TNumEdit* edtNved = nullptr;
  QLineEdit* edtMaterial = nullptr;
  QToolButton* sbMaterial_1_Answer = nullptr;
  TNumEdit* edtGroupMaterial = nullptr;
  TNumEdit* edtSigmaHd = nullptr;
  TNumEdit* edtSigmaFd = nullptr;
  TNumEdit* edtHRCHB = nullptr;

  // --- handlers ---
  void FormShow();
  /// Copies the fields into the state (not while fields are being loaded) and enables siCalc
  /// when the data are complete.
  void ReadInputs();
  void viewMarkChainChange();
  /// The strength check; a refused run shows its message and leaves the stage. In host mode the
  /// initial data go into the result file; then the report, and stage 2 once it has closed.
  void btnCalcClick();
  /// The wheel-rim material through the external picker.
  void sbMaterial_1_AnswerClick();
  void btnWriteDataClick();
  void siGoMainClick();
  /// The strength report's variables, and "SubjectCalc".
  std::optional<ReportValue> frReportGetValue(std::string_view name) const;

 signals:
  /// The main window's write-data command is wanted (fields and subject already in the state).
  void WriteDataRequested();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  QString SubjectText() const;

  CalcState& st_;
  RunMode& run_;
  StrengthResult result_;
};

}  // namespace korvex
