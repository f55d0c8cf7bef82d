#pragma once
// The shared report window: pages through a prepared report, zooms, prints, saves and opens.

#include <QDialog>
#include <functional>

#include "geometry/pair_drawing.h"
#include "model/model_inputs.h"
#include "report/ui/report_engine.h"

class QAction;
class QComboBox;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QToolBar;
class QWidget;

namespace korvex {

class TfrSCalcReport : public QDialog {
  Q_OBJECT
 public:
  /// Items of the zoom list cmbScale.
  enum ScaleItem { k200, k150, k100, k75, k50, k25, k10, kWholePage, kPageWidth, kTwoPages };

  explicit TfrSCalcReport(QWidget* parent = nullptr);
  ~TfrSCalcReport() override;

  /// Directs the report object to display here (it renders on every repaint of the preview).
  void SetReport(TCalcReport* report);
  /// The file name (without extension) "Сохранить отчет" proposes; empty proposes none.
  QString ProposedName;
  void ShowReport();  ///< lays the prepared report out in the preview

  /// Adds the tool item "Чертеж в DXF" (SaveDxf) after "Печать": it writes the pair drawing
  /// into a DXF file chosen in a save dialog; its menu offers the three drawings (pair, worm,
  /// wheel) as DXF and as PDF (items SaveDrawing<Pair|Worm|Wheel><Dxf|Pdf>). The geometry
  /// sheet's window has it; disabled for an empty drawing. `drawing` makes each sheet's drawing.
  void AddDrawingExport(std::function<PairDrawing(DrawingSheet)> drawing);
  /// Adds the tool item "Модель в STEP" (SaveStep) after the drawing's: the solid model of the
  /// pair built from `inputs` by KorvexModel.so, written as a STEP file (the pair or one part).
  void AddModelExport(model::ModelInputs inputs);

  QPrintPreviewWidget* Preview() const { return preview_; }
  QComboBox* ScaleList() const { return cmbScale; }
  int PageCount() const;
  int CurrentPage() const;

  // Tool bar handlers, named after their items.
  void SaveReportClick();
  void LoadReportClick();
  void PrintReportClick();
  void SaveDxfClick();
  /// Writes one drawing in one format to a file chosen in a save dialog.
  void SaveDrawingClick(DrawingSheet sheet, bool pdf);
  void Scale100Click();        ///< whole page
  void ScaleWidthPageClick();  ///< page width
  void ScaleAllPageClick();    ///< 100 %
  void cmbScaleChange(int index);
  void GoFirstReportClick();
  void GoPriorPageClick();
  void GoNextPageClick();
  void GoExitReportClick();  ///< last page

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void ReleaseScaleButtons();
  /// "Unable to write to %s" with the system's reason as the box's further text.
  void ShowWriteFailure(const QString& path, const QString& reason);
  void PaintRequested(QPrinter* printer);

  TCalcReport* report_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QPrintPreviewWidget* preview_ = nullptr;
  QPrinter* printer_ = nullptr;
  QWidget* bottomPanel_ = nullptr;
  QComboBox* cmbScale = nullptr;
  QPushButton* btnCancel = nullptr;
  QAction* SaveReport = nullptr;
  QAction* LoadReport = nullptr;
  QAction* PrintReport = nullptr;
  QAction* SaveDxf = nullptr;  ///< only after AddDrawingExport
  std::function<PairDrawing(DrawingSheet)> drawing_;
  bool drawable_ = false;
  QAction* SaveStep = nullptr;  ///< only after AddModelExport
  model::ModelInputs modelInputs_;
  QAction* Scale100 = nullptr;
  QAction* ScaleWidthPage = nullptr;
  QAction* ScaleAllPage = nullptr;
  QAction* GoFirstReport = nullptr;
  QAction* GoPriorPage = nullptr;
  QAction* GoNextPage = nullptr;
  QAction* GoExitReport = nullptr;
};

/// Shows a calculation's report: creates the report window, loads the template DllDir +
/// relativePath (a missing file keeps the report object's previous template), prepares the
/// report through getValue, lets `setUp` add to the window (when given), shows it modally and
/// destroys the window on every path. Errors of preparing or showing propagate to the caller.
/// Returns true when the window closed normally.
bool ShowCalcReport(QWidget* owner, TCalcReport& report, const QString& relativePath,
                    const ReportGetValue& getValue, const std::function<void(TfrSCalcReport&)>& setUp = {});

}  // namespace korvex
