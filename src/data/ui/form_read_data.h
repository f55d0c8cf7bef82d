#pragma once
// The data-file reader window: the engineer picks an input-data file and sees its content as a
// readable list (every key under its Russian description, every coded value under its meaning,
// the host result section left out) before the main window loads it.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "session/data_preview.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace korvex {

class TFormReadData : public QDialog {
  Q_OBJECT

 public:
  explicit TFormReadData(CalcState& st, QWidget* parent = nullptr);
  ~TFormReadData() override;

  /// The file name confirmed with "Да" (empty until then).
  QString FileName;

  QLineEdit* FilenameEdit = nullptr;
  QToolButton* FilenameEditButton = nullptr;  ///< the browse button of the file-name field
  QTableWidget* dbgBase = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QPlainTextEdit* MemoData = nullptr;  ///< hidden working copy of the file's lines

  /// The preview table shown in dbgBase.
  const std::vector<TPreviewRecord>& mdBase() const { return mdBase_; }

  /// Rebuilds the preview from the file now named in FilenameEdit. A file that cannot be opened
  /// empties the preview and, unless `quiet`, says so ("Не удается открыть файл %s").
  void FilenameEditChange(bool quiet = false);
  /// Opens the file dialog; a chosen file becomes the name and is previewed.
  void FilenameEditButtonClick();
  void btnOkClick();
  /// Text colour of a grid cell of the given preview row.
  QColor dbgBaseGetCellParams(int row, bool selected) const;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillGrid();

  CalcState& st_;
  std::vector<TPreviewRecord> mdBase_;
  QString lastPreviewed_;  ///< the name the preview was last built for (or tried)
  bool sized_ = false;
};

}  // namespace korvex
