#pragma once
// The diameter-quotient dialog: the standard series of the worm's diameter quotient q for the
// module of the pair (first preference as plain numbers, second preference in parentheses).
// The engineer picks a value from the pop-up menu of the row or types it.

#include <QDialog>
#include <QStringList>

#include "geometry/quotient_series.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace korvex {

class TNumEdit;

class TdlgInputQ : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgInputQ(QWidget* parent = nullptr);

  /// The module the dialog is opened for, mm.
  void SetModule(double m) { module_ = m; }
  double Module() const { return module_; }
  /// The selected row of the grid (-1 when none).
  int SelectedRow() const;

  QTableWidget* dbgQ = nullptr;        ///< the grid over the quotient series
  QPlainTextEdit* memoNote = nullptr;  ///< the note on the admissible numbers of threads
  QLabel* lblQ = nullptr;
  TNumEdit* edtQ = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QMenu* pmQ = nullptr;  ///< the quotients of the selected row

  /// Refills pmQ with the quotients of the selected row, one item per quotient, in order.
  void pmQPopup();
  /// Refills pmQ and shows it at a screen position.
  void pmQPopupAt(const QPoint& globalPos);
  /// Puts the chosen quotient into edtQ.
  void pmQItemClick(QAction* item);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  double module_ = 0;
};

}  // namespace korvex
