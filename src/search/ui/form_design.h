#pragma once
// The design window "Подбор параметров передачи": the load, the worm speed, the ratio, the rim
// material (typed, or through the material picker) and the worm; the search over the standard
// pairs; a sortable table of the feasible ones; OK hands the chosen pair to the calculation.

#include <QDialog>
#include <optional>

#include "materials/material.h"
#include "search/design_search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace korvex {

class TNumEdit;

class TFormDesign : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 551;

  /// Columns of the table of pairs.
  enum Column {
    colRank,
    colAw,
    colM,
    colQ,
    colZ1,
    colZ2,
    colX,
    colU,
    colVs,
    colKHSave,
    colKFSave,
    colTr,
    colKpd,
    colOil,
    colCount
  };

  /// `st` gives the module's folder (catalogues, picker) and the inputs the fields start from.
  explicit TFormDesign(CalcState& st, QWidget* parent = nullptr);

  // --- components ---
  QComboBox* cbLoad = nullptr;  ///< "Расчетный момент на колесе, Н·м" / "Мощность на колесе, кВт"
  TNumEdit* edtLoad = nullptr;
  TNumEdit* edtNved = nullptr;
  TNumEdit* edtRatio = nullptr;
  TNumEdit* edtRatioTolerance = nullptr;
  QLineEdit* edtMaterial = nullptr;
  QToolButton* sbMaterial_Answer = nullptr;
  TNumEdit* edtGroupMaterial = nullptr;
  TNumEdit* edtSigmaHd = nullptr;
  TNumEdit* edtSigmaFd = nullptr;
  TNumEdit* edtHRCHB = nullptr;
  TNumEdit* edtLife = nullptr;   ///< required life, h (blank: not given)
  QLineEdit* edtDuty = nullptr;  ///< duty cycle steps "Ti/T:ti/t;..." (blank: a constant load)
  TNumEdit* edtPeak = nullptr;   ///< peak torque ratio Tpk/T (blank: not checked)
  QComboBox* cbTypeWorm = nullptr;
  QLineEdit* EditGearStep = nullptr;
  QCheckBox* cbFan = nullptr;
  QLabel* lblMaterialLaw = nullptr;  ///< where the allowable stresses come from, and the life used
  QPushButton* btnSearch = nullptr;
  QProgressBar* pbSearch = nullptr;
  QLabel* lblSummary = nullptr;
  QTableView* grdPairs = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // --- handlers ---
  /// The request as the fields hold it (a duty cycle that does not read is left out: the
  /// search button names it first).
  DesignInputs Inputs() const;
  /// Runs the search on the fields; a request that cannot be searched is named in a message.
  void btnSearchClick();
  /// The material through the external picker, given the sliding speed expected for the load
  /// and speed.
  void sbMaterial_AnswerClick();
  void btnOkClick();
  /// The pair of the selected row (the table may be sorted by any column).
  std::optional<DesignChoice> Selected() const;

  /// The picker the material button calls (by default the picker library of the module's
  /// folder; tests pass one that answers as a user would).
  void SetMaterialPicker(MaterialPicker picker) { picker_ = std::move(picker); }
  /// The catalogue row the last pick took and the fields still show: the search then takes its
  /// allowable stresses at each pair's own sliding speed, as `korvex-calc design --material`
  /// does; typing into the material rows returns to the typed stresses.
  const std::optional<RimMaterial>& CatalogueRow() const { return catalogueRow_; }

  /// After OK: what was chosen.
  const std::optional<DesignChoice>& Choice() const { return choice_; }
  /// The answer of the last search.
  const DesignAnswer& Answer() const { return answer_; }

  /// Sliding speed expected before the pair is known, m/s: 4.5e-4 * n1 * cbrt(T2) (Dunaev,
  /// Lelikov, "Конструирование узлов и деталей машин", the preliminary sliding speed).
  static double ExpectedSlidingSpeed(double nved, double torque);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BuildWindow();
  void ShowAnswer();
  void UpdateOk();
  void ShowMaterialLaw();

  CalcState& st_;
  DesignAnswer answer_;
  DesignInputs asked_;
  std::optional<DesignChoice> choice_;
  MaterialPicker picker_;
  std::optional<RimMaterial> catalogueRow_;
  QStandardItemModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
};

}  // namespace korvex
