#pragma once
// The diameter-quotient dialog: the standard series of the worm's diameter quotient q for the
// module of the pair (first preference as plain numbers, second preference in parentheses).
// The engineer picks a value from the pop-up menu of the row or types it.

#include <QDialog>
#include <QStringList>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace korvex {

class TNumEdit;

/// One row of the quotient series: the modules it serves and their quotients.
struct TQuotientRow {
  const char* M;  ///< the modules of the row as shown
  double MIN_M;   ///< least module of the row
  double MAX_M;   ///< module the row serves up to (exclusive)
  const char* Q;  ///< the quotients, ";"-separated, second preference in parentheses
};

/// The series of worm diameter quotients by module. Rows are searched from the top, so the row
/// of module 20 (which repeats the lower bound of the row of 16) serves modules from 18 up.
inline constexpr std::array<TQuotientRow, 7> kQuotientRows = {{
    {"1; 1.25", 0, 1.425, "10; 12.5; 16; 20; 25"},
    {"1.6", 1.426, 1.8, "10; (11.2); 12.5; (14); 16; (18); 20; 25"},
    {"2; 2.5; 3.15; 4; 5; 6.3; 8; 10", 1.81, 11.25, "8; (9); 10; (11.2); 12.5; (14); 16; (18); 20; 25"},
    {"12.5", 11.26, 14.25, "8; (9); 10; (11.2); 12.5; (14); 16; (18); 20"},
    {"16", 14.26, 18.0, "8; (9); 10; 12.5; 16; 20"},
    {"20", 14.26, 22.5, "8; (9); 10; 12.5; 16"},
    {"25", 22.51, 1000, "10; 12.5; 16"},
}};

/// The row offered for a module: the first row with MIN_M <= module < MAX_M, else the last row.
int QuotientRowFor(double module);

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

  /// Refills pmQ with the quotients of the selected row, one item per word, in order.
  void pmQPopup();
  /// Refills pmQ and shows it at a screen position.
  void pmQPopupAt(const QPoint& globalPos);
  /// Puts the chosen quotient (parentheses removed) into edtQ.
  void pmQItemClick(QAction* item);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  double module_ = 0;
};

}  // namespace korvex
