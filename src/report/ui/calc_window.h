#pragma once
// The frame the strength and thermal windows share: the pages "Страница 1" and "Предмет расчета"
// with the subject memo, the vertical tool bar (run, write data, back to the main window), the
// message box, sizing and centring on show, and the report run that closes a calculation stage.

#include <QDialog>
#include <QSize>
#include <optional>
#include <string_view>

#include "data/calc_outcome.h"
#include "data/report_value.h"
#include "data/run_mode.h"
#include "report/ui/report_engine.h"
#include "session/calc_session.h"
#include "support/ui/tnumedit.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace korvex {

struct CalcState;

class TCalcWindow : public QDialog {
  Q_OBJECT

 public:
  /// The report object of this window; it keeps the last template loaded.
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

  // --- handlers ---
  /// The show step: fills the fields from the state.
  virtual void FormShow() = 0;
  /// Copies the fields into the state (not while fields are being loaded).
  virtual void ReadInputs() = 0;
  /// The report's variables of this calculation.
  virtual std::optional<ReportValue> frReportGetValue(std::string_view name) const = 0;
  void btnWriteDataClick();
  void siGoMainClick();

 signals:
  /// The main window's write-data command is wanted (fields and subject already in the state).
  void WriteDataRequested();

 protected:
  /// Builds the frame; the window then adds its field grid to PageLayout(). `clientSize` is the
  /// least size of the window, which is fixed on every showing.
  TCalcWindow(CalcState& st, RunMode& runMode, const char* objectName, const QString& title, int helpContext,
              QSize clientSize, QWidget* parent);

  /// The layout of tsPage1, the tool bar already in it.
  QHBoxLayout* PageLayout() const { return page_; }
  /// A red line of words under the fields: why the calculation cannot be started yet (empty
  /// when it can). Placed by the subclass in its grid.
  QLabel* StatusLine();
  /// A numeric field of the form's usual look: 3 decimals, no limits, "0", 96 px wide.
  /// One row of a field grid: the label `name` (plain text, the field its buddy) in column 0,
  /// the field, with `extra` beside it when given, in column 1; `row` moves on. Returns the label.
  QLabel* AddFieldRow(QGridLayout* grid, int& row, const char* name, const QString& text, QWidget* field,
                      QWidget* extra = nullptr);
  static TNumEdit* MakeNum(QWidget* parent, const char* name,
                           TNumEditValueType type = TNumEditValueType::vtNmFloat);

  /// The memo's text from the state (stored with CR LF, shown with LF).
  void LoadSubject();
  /// The memo's text with CR LF line ends, as the state and the data file keep it.
  QString SubjectText() const;
  /// A failed step (error) or a warning titled as the window, translated.
  void ShowMessage(const QString& text, bool error);
  /// A refused calculation: its findings as a warning titled as the window.
  void ShowRefusal(const CalcOutcome& outcome);
  /// After a completed calculation: in host mode the initial data go into the result file; then
  /// the report from `templatePath` (relative to the module), and the session's `finishStage`
  /// once it has closed. A failure of either is shown as an error.
  /// `calculation` is the word the proposed file name of the sheet begins with.
  void ShowResults(const char* templatePath, void (CalcSession::*finishStage)(), const char* calculation);

  void showEvent(QShowEvent* e) override;
  void done(int r) override;

  CalcState& st_;
  RunMode& run_;
  CalcSession session_;

 private:
  QLabel* status_ = nullptr;
  void ShowBox(const QString& translated, bool error);

  QSize clientSize_;
  QHBoxLayout* page_ = nullptr;
};

}  // namespace korvex
