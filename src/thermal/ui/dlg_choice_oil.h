#pragma once
// The oil dialog: the oil catalogue in a grid, the viscosity recommended for the pair beneath
// it and a plot of the selected oil's viscosity against temperature.

#include <QDialog>
#include <QHeaderView>

#include "support/ui/translate_window.h"
#include "thermal/oil_catalogue.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTabWidget;

namespace korvex {

struct CalcState;

/// A horizontal header of two levels: a title "Group|Name" is drawn as the group band over
/// every neighbouring column of the same group, with the name below it; a title without "|"
/// takes the full height.
class TTwoLevelHeader : public QHeaderView, public TTranslatable {
  Q_OBJECT
 public:
  explicit TTwoLevelHeader(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  void TranslateTexts() override;  ///< group bands and names are looked up separately

  /// The group and the lower title of a column ("" and the whole title when it has no group).
  QString Group(int logical) const;
  QString Name(int logical) const;
  /// Wide enough for the lower title of the column.
  QSize sectionSizeFromContents(int logical) const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

 private:
  QString Title(int logical) const;
  void PaintCell(QPainter* painter, const QRect& rect, const QString& text, int logical) const;
};

/// The viscosity of one oil from 20 to 120 degC by its catalogue law, on a logarithmic scale,
/// with the recommended viscosity at 50 degC marked.
class TViscosityPlot : public QWidget {
  Q_OBJECT
 public:
  explicit TViscosityPlot(QWidget* parent = nullptr);
  /// `oil` null: nothing to draw. The curve is the oil's catalogue law (OilLawViscosity).
  void SetOil(const OilRecord* oil, double recVt50);
  /// The curve's viscosity at T degC, mm2/s (0 when no oil is set, for T <= 0 and where the law
  /// gives no finite number).
  double ViscosityAt(double T) const;
  QSize sizeHint() const override { return {460, 220}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool hasOil_ = false;
  QString grade_;  ///< the oil's grade, written at its curve
  OilLaw law_;
  double recVt50_ = 0;
};

class TdlgChoiceOil : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 493;
  static constexpr int kClientHeight = 352;
  /// Columns of the grid.
  enum { colMark, colVt50, colVt100, colNote };

  /// Reads the catalogue at `cataloguePath` once (FormCreate); a catalogue that cannot be read
  /// leaves the grid empty for the life of the dialog and is reported at the first showing.
  TdlgChoiceOil(CalcState& st, const std::string& cataloguePath, QWidget* parent = nullptr);

  // --- exchange values, set by the caller before showing and read after OK ---
  QString MarkOil;
  double Vt50 = 0;
  double Vt100 = 0;

  const OilTable& mdBase() const { return table_; }
  /// 0-based row selected in the grid (0 with an empty table).
  int SelectedRow() const;
  void SelectRow(int row);

  // --- components ---
  QTableView* DBGridEH1 = nullptr;
  TTwoLevelHeader* GridHeader = nullptr;
  QTabWidget* pcView = nullptr;
  TViscosityPlot* ViscosityPlot = nullptr;
  QLabel* lblInfo = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // --- handlers ---
  void FormShow();
  void LocateCurrentOil();
  void btnOkClick();
  void DBGridEH1DblClick();

  /// The catalogue error shown at creation ("" when the catalogue was read).
  const std::string& LoadError() const { return table_.error; }

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void UpdatePlot();
  void FitColumns();

  CalcState& st_;
  OilTable table_;
  QStandardItemModel* model_ = nullptr;
  bool errorReported_ = false;
};

}  // namespace korvex
