#pragma once
// The dialog of the material picker library: the wheel-rim material catalogue in a grid with
// each material's allowable contact and bending stresses at the sliding speed and worm hardness
// handed over and its largest sliding speed, the two allowable stresses of the chosen row open to
// correction, OK and Cancel.

#include <QDialog>
#include <string>

#include "materials/material_catalogue.h"
#include "materials/material_pick.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace korvex {

class TNumEdit;
class TTwoLevelHeader;

class TdlgChoiceMaterial : public QDialog {
  Q_OBJECT
 public:
  /// Columns of the grid; the largest sliding speed of the row's material comes last, so that a
  /// row shown red at the pair's speed tells its limit without being selected.
  enum { colName, colCasting, colSigmaB, colSigmaT, colGroup, colSigmaHd, colSigmaFd, colVsMax, colCount };

  /// Reads the catalogue at `cataloguePath` once; a catalogue that cannot be read leaves the
  /// grid empty, its message in the dialog and OK disabled. The row of the material named in
  /// the request is selected (the first row when it is not in the catalogue).
  TdlgChoiceMaterial(const std::string& cataloguePath, PickRequest request, QWidget* parent = nullptr);

  const MaterialCatalogue& Catalogue() const { return catalogue_; }
  /// 0-based row selected in the grid (-1 with an empty catalogue).
  int SelectedRow() const;
  void SelectRow(int row);
  /// The allowable stresses of a row at the request's conditions, as the grid shows them.
  const AllowableStresses& RowStresses(int row) const { return stresses_.at(static_cast<size_t>(row)); }
  /// After OK: the material text of the chosen row with the stresses of the two fields.
  const std::string& PickedText() const { return picked_; }

  // --- components ---
  QLabel* lblConditions = nullptr;  ///< the sliding speed and worm hardness handed over
  QTableView* grdMaterials = nullptr;
  TTwoLevelHeader* GridHeader = nullptr;
  QLabel* lblFindings = nullptr;  ///< a speed beyond the material's limit, a catalogue error
  TNumEdit* edtSigmaHd = nullptr;
  TNumEdit* edtSigmaFd = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // --- handlers ---
  void grdMaterialsRowChange();
  void edtSigmaChange();
  void btnOkClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FillGrid();

  PickRequest request_;
  MaterialCatalogue catalogue_;
  std::vector<AllowableStresses> stresses_;
  QStandardItemModel* model_ = nullptr;
  std::string picked_;
};

}  // namespace korvex
