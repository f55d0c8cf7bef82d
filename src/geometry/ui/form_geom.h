#pragma once
// The geometry window: page 1 with the twelve inputs of the worm pair, page 2 with the accuracy
// designations, the course-of-calculation list and the tool items, page 3 with the subject of
// the calculation. The window copies its fields into the calculation state, runs the
// geometric calculation of the core with the worm-length dialog as its callback and completes
// it with the host result file.

#include <QDialog>
#include <QString>

#include "data/run_mode.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "session/calc_session.h"
#include "session/finding_text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace korvex {

struct CalcState;
class TNumEdit;

class TFormGeom : public QDialog {
  Q_OBJECT

 public:
  /// Page indexes of pcMain.
  enum { kPage1 = 0, kPage2 = 1, kPageSubject = 2 };

  TFormGeom(CalcState& st, RunMode& runMode, QWidget* parent = nullptr);

  /// What the fields of pages 1 to 3 hold now (numeric fields as reading them gives).
  GeomFields Fields();
  /// Fills the fields from a record (a data file read, a new calculation). Change handlers do
  /// nothing meanwhile, so half-filled fields never reach the state.
  void SetFields(const GeomFields& f);
  /// A new calculation: the default fields, an empty subject and course list, page 2 hidden.
  void SetNewCalculationFields();

  /// The geometry unit's results of the last calculation (the report and the result file read
  /// them).
  const GeomResult& LastResult() const { return session_.Geometry(); }

  /// The worm-length dialog the calculation asks; by default the modal dialog over this window.
  WormLengthDialog LengthDialog;

  // --- window flags ---
  bool InputComplete = false;  ///< page 1 holds enough data for page 2
  bool PageSwitching = false;  ///< a page refresh is under way

  // --- components ---
  QTabWidget* pcMain = nullptr;
  QWidget* tsPage1 = nullptr;
  QWidget* tsPage2 = nullptr;
  QWidget* tsSubjectCalc = nullptr;
  QPlainTextEdit* memoSubjectCalc = nullptr;

  TNumEdit* edtZ1 = nullptr;
  TNumEdit* edtZ2 = nullptr;
  QComboBox* cbMn = nullptr;
  TNumEdit* edtQ = nullptr;
  QToolButton* sbQ_Answer = nullptr;
  QComboBox* cbTypeWorm = nullptr;
  QComboBox* cbTypeMach = nullptr;
  QLabel* lblXorAw = nullptr;
  QLabel* lblStatus = nullptr;  ///< page 1: why the page does not allow a calculation, in words
  TNumEdit* edtX = nullptr;
  TNumEdit* edtAlf_Deg = nullptr;
  TNumEdit* edtAlf_Min = nullptr;
  TNumEdit* edtAlf_Sec = nullptr;
  TNumEdit* edtHa = nullptr;
  TNumEdit* edtS = nullptr;
  TNumEdit* edtRof = nullptr;
  TNumEdit* edtC = nullptr;

  QLineEdit* EditGearStep_1 = nullptr;  ///< worm accuracy designation
  QLineEdit* EditGearStep_2 = nullptr;  ///< wheel accuracy designation
  QListWidget* lbxCourseCalc = nullptr;
  QToolButton* siCalc = nullptr;
  QToolButton* siWriteData = nullptr;
  QToolButton* siViewResult = nullptr;
  QToolButton* siGoMain = nullptr;
  QToolButton* siCalcOk = nullptr;

  // --- handlers ---
  /// Copies page 1 into the state and refreshes whether page 2 may be opened.
  void ReadInputs();
  void edtZ1Change() { ReadInputs(); }
  void cbTypeWormChange(int item);
  void sbQ_AnswerClick();
  void EditGearStep_1Change(QLineEdit* sender);
  /// The page change from the active page is allowed (page 1 complete).
  bool pcMainChanging();
  void pcMainChange();
  void tsPage2Enter();
  void btnCalcClick();
  void siWriteDataClick();
  void btnViewResultClick();
  void siGoMainClick();
  void siCalcOkClick();

  /// The page the window treats as active (the one the last allowed change led to).
  int ActivePage() const { return activePage_; }

 signals:
  /// The main window's write-data command is wanted (the subject text is already in the state).
  void WriteDataRequested();
  /// The geometry report is wanted for the last complete calculation.
  void ViewResultRequested();
  /// "Finish the calculations": this window closes itself; the main window is to close next.
  void FinishRequested();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void UpdateStatus();  ///< page 1's status line from the page's findings
  /// The hint under page 1: these findings, one per line.
  void SetStatusLines(const CalcOutcome& findings);
  void UpdateShiftOrCentreDistanceHint();  ///< field 7's accepted values by the variant
  void BuildPage1();
  void BuildPage2();
  void BuildSubjectPage();
  void RefreshPage2();
  void OnCurrentChanged(int index);
  void SetCourseColour(CourseColour c);
  void MarkAccuracy(QLineEdit* edit, bool valid);
  QString SubjectText() const;

  CalcState& st_;
  RunMode& run_;
  CalcSession session_;
  int activePage_ = kPage1;
  bool angleHandlersConnected_ = false;
};

}  // namespace korvex
