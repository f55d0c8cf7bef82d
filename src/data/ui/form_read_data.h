#pragma once
// The data-file reader window: the engineer picks an input-data file and sees its content as a
// readable list (every key under its Russian description, every coded value under its meaning,
// the host result section left out) before the main window loads it.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace korvex {

struct CalcState;

/// One row of the preview.
struct TPreviewRecord {
  int TYPE = 1;       ///< 0 a section heading, 1 a key
  std::string NAME;   ///< the description or the heading, at most 128 characters
  std::string VALUE;  ///< the value, empty for headings, at most 128 characters
  bool operator==(const TPreviewRecord&) const = default;
};

/// Splits a text into lines as a multi-line field holds them: CRLF, LF or CR end a line, and a
/// final line end opens no further line.
std::vector<std::string> PreviewLines(const std::string& text);
/// The preview of a data file's lines (UTF-8): the section "CalcData" removed, the keys and
/// coded values replaced by their translated descriptions, the subject keys S1= to S100=
/// dropped, then one record per line.
std::vector<TPreviewRecord> BuildDataPreview(const std::vector<std::string>& lines);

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
  /// shows "Cannot open file %s" and leaves the previous preview.
  void FilenameEditChange();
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
