#pragma once
// The main window: leads the engineer through geometry, strength and thermal calculation in
// their fixed order (each button opens only when the calculation before it is complete) and
// offers the file commands of the initial data.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "data/run_mode.h"
#include "search/design_search.h"
#include "session/calc_session.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace korvex {

struct CalcState;

/// The windows the main window opens, as the module run links them. A missing link opens
/// nothing (the calculation windows that are not part of this build).
struct TMainFormLinks {
  std::function<void()> ShowVariantCalc;        ///< the calculation variant dialog, modal
  std::function<void()> SetGeomNewCalculation;  ///< page 1 of the geometry window to new defaults
  std::function<void()> ShowGeom;               ///< the geometry window, modal
  std::function<void()> ShowStrength;           ///< the strength window, modal
  std::function<void()> ShowResource;           ///< the thermal window, modal
  /// The data-file reader window; the chosen file name, or nothing when it was cancelled.
  std::function<std::optional<std::string>()> ChooseDataFile;
  /// Reads an input-data file into the state and the geometry window's fields.
  std::function<void(const std::string& path)> ReadDataFile;
  /// Writes the initial data of the state into a file (throws WriteError).
  std::function<void(const std::string& path)> WriteDataFile;
  /// The design window, modal; the pair chosen with OK, or nothing.
  std::function<std::optional<DesignChoice>()> ChooseDesign;
  /// Page 1 of the geometry window set to the given fields.
  std::function<void(const GeomFields& fields)> SetGeomFields;
};

class TMainForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 501;
  static constexpr int kClientWidth = 630;
  static constexpr int kClientHeight = 364;

  /// Runs the creation step: variant pending, default data-file name, the state reset.
  explicit TMainForm(CalcState& st, QWidget* parent = nullptr);

  TMainFormLinks Links;
  RunMode Run;  ///< ResultFileName, HostMode, ResultsReady of this call

  // --- components ---
  QMenuBar* MainMenu = nullptr;
  QMenu* miData = nullptr;  ///< "Исходные данные"
  QAction* miNew = nullptr;
  QAction* miRead = nullptr;
  QAction* miWrite = nullptr;
  QAction* miExit = nullptr;
  QMenu* miDesignMenu = nullptr;  ///< "Проектирование"
  QAction* miDesign = nullptr;    ///< "Подбор параметров передачи..."
  QFrame* Panel1 = nullptr;
  QWidget* imgWormPair = nullptr;
  QLabel* RxLabel1 = nullptr;
  QLabel* RxLabel2 = nullptr;
  QPushButton* btnGeomCalc = nullptr;
  QPushButton* btnStrCalc = nullptr;
  QPushButton* btnTimeCalc = nullptr;
  QFileDialog* SaveDialog = nullptr;  ///< made by EnsureSaveDialog on first use
  /// The data file's save dialog, made with its title, filter and default name when first needed.
  QFileDialog* EnsureSaveDialog();

  // --- handlers ---
  void FormCreate();
  void btnGeomCalcClick();
  void btnStrCalcClick();
  void btnTimeCalcClick();
  void miNewClick();
  /// A new calculation by centre distance from a pair of the design window: the pair, the load,
  /// the speed and the material entered, then the geometry window.
  void miDesignClick();
  void miReadClick();
  void miWriteClick();
  void miExitClick();
  /// The state's strength and thermal data to a new calculation; the later buttons closed.
  void ResetCalcState();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void BuildWindow();
  /// Runs a handler step; an error becomes a message box and the window stays usable.
  void Guarded(const std::function<void()>& step);

  CalcState& st_;
  CalcSession session_{st_, Run};  ///< the start of a run and the stages reached
};

/// Shows an error message box over `parent` with the translated text.
void ShowErrorMessage(QWidget* parent, const QString& text, const QString& reason = QString());

}  // namespace korvex
