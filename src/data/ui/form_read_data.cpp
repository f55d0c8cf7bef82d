#include "data/ui/form_read_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/calc_state.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/profile_file.h"
#include "support/ui/file_dialog.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

constexpr QSize kClientSize(680, 390);
constexpr int kNameWidth = 477;
constexpr int kValueWidth = 165;
constexpr qint64 kMaxPreviewBytes = qint64(64) << 20;

/// Delegate that colours each cell by its preview row, selected or not.
class TPreviewDelegate : public QStyledItemDelegate {
 public:
  explicit TPreviewDelegate(TFormReadData* form) : QStyledItemDelegate(form), form_(form) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor normal = form_->dbgBaseGetCellParams(index.row(), false);
    const QColor selected = form_->dbgBaseGetCellParams(index.row(), true);
    option->palette.setColor(QPalette::Text, normal);
    option->palette.setColor(QPalette::HighlightedText, selected);
  }

 private:
  TFormReadData* form_;
};

}  // namespace

TFormReadData::TFormReadData(CalcState& st, QWidget* parent) : QDialog(parent), st_(st) {
  setObjectName("FormReadData");
  setWindowTitle("Чтение исходных данных");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  FilenameEdit = new QLineEdit("Default.korvex_dat", this);
  FilenameEdit->setObjectName("FilenameEdit");
  FilenameEdit->installEventFilter(this);
  FilenameEditButton = new QToolButton(this);
  FilenameEditButton->setObjectName("FilenameEditButton");
  FilenameEditButton->setText("...");
  FilenameEditButton->setToolTip("Выбор файла");

  dbgBase = new QTableWidget(0, 2, this);
  dbgBase->setObjectName("dbgBase");
  dbgBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgBase->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgBase->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgBase->horizontalHeader()->hide();
  dbgBase->verticalHeader()->hide();
  dbgBase->setWordWrap(false);
  dbgBase->setTextElideMode(Qt::ElideNone);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  dbgBase->setFont(mono);
  dbgBase->verticalHeader()->setMinimumSectionSize(QFontMetrics(mono).height() + 2);
  dbgBase->verticalHeader()->setDefaultSectionSize(QFontMetrics(mono).height() + 4);
  dbgBase->setItemDelegate(new TPreviewDelegate(this));
  dbgBase->setColumnWidth(0, kNameWidth);
  dbgBase->setColumnWidth(1, kValueWidth);

  btnOk = new QPushButton("Да", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Отмена", this);
  btnCancel->setObjectName("btnCancel");

  MemoData = new QPlainTextEdit(this);
  MemoData->setObjectName("MemoData");
  MemoData->hide();

  auto* fileRow = new QHBoxLayout;
  fileRow->setSpacing(2);
  fileRow->addWidget(FilenameEdit, 1);
  fileRow->addWidget(FilenameEditButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  top->addLayout(fileRow);
  top->addWidget(dbgBase, 1);
  top->addLayout(buttons);

  connect(FilenameEditButton, &QToolButton::clicked, this, &TFormReadData::FilenameEditButtonClick);
  connect(FilenameEdit, &QLineEdit::editingFinished, this, [this] {
    // Leaving the field for "Отмена" is not a request to preview.
    if (FilenameEdit->text() == lastPreviewed_ || QApplication::focusWidget() == btnCancel) return;
    FilenameEditChange();
  });
  connect(btnOk, &QPushButton::clicked, this, &TFormReadData::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The name field loses the focus while the window is torn down and then reports the end of its
// editing; by then this window is half destroyed, so it must no longer hear the field.
TFormReadData::~TFormReadData() { FilenameEdit->disconnect(this); }

void TFormReadData::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  if (!sized_) {
    // The grid is wide enough for the longest description of a key and of a coded value without
    // cutting them: measured as the grid draws them (its delegate, font and cell margins).
    const QFontMetrics fm(dbgBase->font());
    int nameWidth = kNameWidth;
    int valueWidth = kValueWidth;
    {
      const std::vector<PreviewDescription> all = PreviewDescriptions();
      dbgBase->setRowCount(int(all.size()));
      for (int r = 0; r < int(all.size()); ++r) {
        const QString t = QString::fromStdString(all[size_t(r)].Text);
        dbgBase->setItem(r, all[size_t(r)].Value ? 1 : 0, new QTableWidgetItem(t));
      }
      nameWidth = std::max(nameWidth, static_cast<QAbstractItemView*>(dbgBase)->sizeHintForColumn(0) + 8);
      valueWidth = std::max(valueWidth, static_cast<QAbstractItemView*>(dbgBase)->sizeHintForColumn(1) + 8);
      dbgBase->clearContents();
      dbgBase->setRowCount(0);
    }
    dbgBase->setColumnWidth(0, nameWidth);
    dbgBase->setColumnWidth(1, valueWidth);
    dbgBase->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgBase->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    const int gridWidth = nameWidth + valueWidth + 2 * dbgBase->frameWidth() +
                          dbgBase->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    dbgBase->setMinimumWidth(gridWidth);
    if (layout()) layout()->activate();
    setFixedSize(sizeHint().expandedTo(kClientSize));
    if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
    sized_ = true;
  }

  // A bare name is looked for in the folder last used, or the module's folder where the user may
  // write (else the user's own folder): an installed module's folder holds no user data.
  const std::string bare = st_.DataFileName;
  st_.DataFileName = ReaderFileName(st_);
  if (st_.DataFileName != bare)
    st_.DataFileName = QDir(UserFileFolder(st_.DllDir)).filePath(QString::fromStdString(bare)).toStdString();
  FilenameEdit->setText(QString::fromStdString(st_.DataFileName));
  // The proposed file need not exist yet (the first reading of a run): no message for it.
  FilenameEditChange(!QFileInfo::exists(FilenameEdit->text()));
  QDialog::showEvent(e);
}

bool TFormReadData::eventFilter(QObject* watched, QEvent* e) {
  // Enter on a new name previews it; Enter on the name already previewed confirms the window.
  if (watched == FilenameEdit && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FilenameEdit->text() != lastPreviewed_) {
      FilenameEditChange();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TFormReadData::FilenameEditButtonClick() {
  QFileDialog dlg(this, TranslateQText(windowTitle()));
  dlg.setObjectName("FilenameEditDialog");
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilter(TranslateQText(QStringLiteral("Файлы данных (*.korvex_dat)")));
  dlg.setDefaultSuffix(QStringLiteral("korvex_dat"));
  PrepareFileDialog(dlg);
  const QFileInfo current(FilenameEdit->text());
  dlg.setDirectory(current.isAbsolute() && current.dir().exists() ? current.absolutePath()
                                                                  : UserFileFolder(st_.DllDir));
  const QString chosen = ExecOpenDialog(dlg);
  if (chosen.isEmpty()) return;
  FilenameEdit->setText(chosen);
  FilenameEditChange();
}

void TFormReadData::FilenameEditChange(bool quiet) {
  const QString name = FilenameEdit->text();
  lastPreviewed_ = name;
  QFile file(name);
  if (name.isEmpty() || QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly)) {
    // The list shows no values that are not in the file named above it.
    mdBase_.clear();
    MemoData->clear();
    FillGrid();
    if (!quiet) {
      QMessageBox box(
          QMessageBox::Critical, TranslateQText(windowTitle()),
          TranslateQText(QStringLiteral("Не удается открыть файл %1")).arg(QDir::toNativeSeparators(name)),
          QMessageBox::Ok, this);
      box.setObjectName(QStringLiteral("OpenErrorMessage"));
      box.exec();
    }
    return;
  }
  // The data-file reader takes a file beyond the largest profile file as empty; so does the
  // preview, rather than filling the memory with something that is no data file.
  const QByteArray bytes = file.size() > kMaxPreviewBytes ? QByteArray() : file.readAll();
  // Decoded as the data-file reader decodes it, so the preview shows what loading will take.
  const std::string text = ProfileBytesToText(std::string_view(bytes.constData(), size_t(bytes.size())));
  const std::vector<std::string> lines = PreviewLines(text);
  QStringList memo;
  memo.reserve(qsizetype(lines.size()));
  for (const std::string& l : lines) memo << QString::fromStdString(l);
  MemoData->setPlainText(memo.join('\n'));
  mdBase_ = BuildDataPreview(lines);
  FillGrid();
}

void TFormReadData::FillGrid() {
  dbgBase->clearContents();
  dbgBase->setRowCount(int(mdBase_.size()));
  for (int r = 0; r < int(mdBase_.size()); ++r) {
    dbgBase->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(mdBase_[size_t(r)].NAME)));
    dbgBase->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(mdBase_[size_t(r)].VALUE)));
  }
  // Columns are widened (never narrowed) to a longer text, the grid scrolling sideways.
  for (int c = 0; c < 2 && dbgBase->rowCount() > 0; ++c)
    dbgBase->setColumnWidth(c, std::max(dbgBase->columnWidth(c),
                                        static_cast<QAbstractItemView*>(dbgBase)->sizeHintForColumn(c) + 8));
  if (!mdBase_.empty()) dbgBase->selectRow(0);
}

QColor TFormReadData::dbgBaseGetCellParams(int row, bool selected) const {
  const bool heading = row >= 0 && row < int(mdBase_.size()) && mdBase_[size_t(row)].TYPE == 0;
  if (heading) return selected ? QColor(Qt::yellow) : QColor(Qt::blue);
  return palette().color(selected ? QPalette::HighlightedText : QPalette::WindowText);
}

void TFormReadData::btnOkClick() {
  FileName = FilenameEdit->text();
  if (QFileInfo::exists(FileName)) RememberFileFolder(FileName);
  accept();
}

}  // namespace korvex
