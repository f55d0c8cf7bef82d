#include "data/ui/form_read_data.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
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
#include <array>
#include <string_view>

#include "data/calc_state.h"
#include "support/profile_file.h"
#include "support/dictionary.h"
#include "support/ui/translate_window.h"
#include "support/codepage.h"

namespace korvex {

namespace {

constexpr QSize kClientSize(680, 390);
constexpr int kNameWidth = 477;
constexpr int kValueWidth = 165;
constexpr size_t kFieldLength = 128;
constexpr qint64 kMaxPreviewBytes = qint64(64) << 20;

enum class Form { Key, Value, Heading };

struct Replacement {
  std::string_view fragment;
  std::string_view text;  ///< translated each time the preview is built
  Form form;
};

// The descriptions of the keys of a data file, in the order of replacement: the viscosity keys
// of the catalogue oil (rVt50, rVt100) go before those they end with (Vt50, Vt100).
constexpr std::array<Replacement, 47> kReplacements = {{
    {"IniData", "Исходные данные для проектного расчета", Form::Heading},
    {"Z1=", "Число витков червяка", Form::Key},
    {"Z2=", "Число зубьев червячного колеса", Form::Key},
    {"VariantCalc=", "Вариант расчета", Form::Key},
    {"=vcAw", "По межосевому расстоянию", Form::Value},
    {"=vcX", "По коэффициенту смещения червяка", Form::Value},
    {"M=", "Модуль, мм", Form::Key},
    {"Q=", "Коэффициент диаметра червяка", Form::Key},
    {"X=", "Коэффициент смещения червяка", Form::Key},
    {"TypeWorm=", "Вид червяка", Form::Key},
    {"TypeMach=", "Вид обработки червяка", Form::Key},
    {"=tmToch", "точение", Form::Value},
    {"=tmFrez", "фрезерование", Form::Value},
    {"=tmShlif", "шлифование", Form::Value},
    {"Alfx=", "Угол профиля зацепления", Form::Key},
    {"Ha=", "Коэффициент высоты головки зуба", Form::Key},
    {"S=", "Коэффициент расчетной толщины", Form::Key},
    {"C2=", "Коэффициент радиального зазора у поверхности впадин червячного колеса", Form::Key},
    {"Rof1=", "Коэффициент радиуса кривизны переходной кривой в граничной точке профиля зуба", Form::Key},
    {"DegreeOfAccuracy_1=", "Степень точности червяка", Form::Key},
    {"DegreeOfAccuracy_2=", "Степень точности червячного колеса", Form::Key},
    {"IniStrengthData", "Исходные данные для расчета на прочность", Form::Heading},
    {"Mater_Group=", "Группа материала", Form::Key},
    {"Mater_Gears=", "Материал венца червячного колеса", Form::Key},
    {"Sigma_Hd=", "Допускаемое контактное напряжение, МПа", Form::Key},
    {"Sigma_Fd=", "Допускаемое напряжение изгиба, МПа", Form::Key},
    {"HRCHB=", "Твердость активных поверхностей витков червяка, HRC или HB", Form::Key},
    {"Th=", "Расчетная нагрузка, Н*м", Form::Key},
    {"NVed=", "Число оборотов на червяке, об/мин", Form::Key},
    {"Type_Cooling=", "Режим работы передачи", Form::Key},
    // The two cooling texts carry a Latin "c" after the Cyrillic "искус", as the dictionary
    // files of the installed base hold them.
    {"=thByArtificialCooling", "С искусcтвенным охлаждением", Form::Value},
    {"=thWithoutArtificialCooling", "Без искусcтвенного охлаждения", Form::Value},
    {"Gr=", "Масса редуктора, кг", Form::Key},
    {"Kpd_Op=", "К.П.Д. в опорах", Form::Key},
    {"Gm=", "Масса масла в ванне, кг", Form::Key},
    {"Kt=", "Коэффициент теплопередачи корпуса, (Вт/м**2°C)", Form::Key},
    {"Ssv=", "Площадь свободной поверхности охлаждения корпуса, м**2", Form::Key},
    {"T0=", "Температура окружающего воздуха, °C", Form::Key},
    {"rVt50=", "Кинематическая вязкость масла при 50°C", Form::Key},
    {"rVt100=", "Кинематическая вязкость масла при 100°C", Form::Key},
    {"Vt50=", "Кинематическая вязкость масла при 50°C", Form::Key},
    {"Vt100=", "Кинематическая вязкость масла при 100°C", Form::Key},
    {"DVent=", "Диаметр вентилятора, мм", Form::Key},
    {"SVent=", "Площадь части поверхности корпуса, обдуваемой вентилятором, м**2", Form::Key},
    {"Mark_Oil=", "Марка масла", Form::Key},
    {"IniResourceData", "Исходные данные для расчета на теплостойкость", Form::Heading},
    {"SubjectCalc", "Предмет расчета", Form::Heading},
}};

/// Every occurrence of `from`, left to right without overlap, replaced by `to`.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(s, pos, hit - pos);
    out.append(to);
  }
  if (pos == 0) return;
  out.append(s, pos, std::string::npos);
  s = std::move(out);
}

std::string Replacing(const Replacement& r) {
  const std::string t = TranslateText(r.text);
  switch (r.form) {
    case Form::Key:
      return t + "=";
    case Form::Value:
      return "=" + t;
    case Form::Heading:
      return "---" + t + "---";
  }
  return t;
}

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

std::vector<std::string> PreviewLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::vector<TPreviewRecord> BuildDataPreview(const std::vector<std::string>& lines) {
  // The host result section holds the dimensions of the last calculation, not initial data.
  std::string text;
  bool removing = false;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '[') removing = line == "[CalcData]";
    if (removing) continue;
    text += line;
    text += "\r\n";
  }

  for (const Replacement& r : kReplacements) ReplaceAll(text, r.fragment, Replacing(r));
  // Subject lines show only their text; a line beyond the hundredth keeps its key.
  for (int i = 1; i <= 100; ++i) ReplaceAll(text, "S" + std::to_string(i) + "=", "");

  std::vector<TPreviewRecord> rows;
  for (const std::string& line : PreviewLines(text)) {
    TPreviewRecord rec;
    if (!line.empty() && line[0] == '[') {
      rec.TYPE = 0;
      rec.NAME = Utf8Left(line, kFieldLength);
    } else {
      // Words are separated by "=", a run of them counting as one; a third word is not shown.
      std::vector<std::string> words;
      size_t pos = 0;
      while (pos < line.size() && words.size() < 2) {
        const size_t b = line.find_first_not_of('=', pos);
        if (b == std::string::npos) break;
        const size_t e = line.find('=', b);
        words.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        pos = e == std::string::npos ? line.size() : e;
      }
      rec.TYPE = 1;
      if (!words.empty()) rec.NAME = Utf8Left(words[0], kFieldLength);
      if (words.size() > 1) rec.VALUE = Utf8Left(words[1], kFieldLength);
    }
    rows.push_back(std::move(rec));
  }
  return rows;
}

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
    // The grid is wide enough for the longest description of a key without cutting it.
    const QFontMetrics fm(dbgBase->font());
    int nameWidth = kNameWidth;
    int valueWidth = kValueWidth;
    for (const Replacement& r : kReplacements) {
      int& w = r.form == Form::Value ? valueWidth : nameWidth;
      w = std::max(w, fm.horizontalAdvance(QString::fromStdString(TranslateText(r.text))) + 12);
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

  // A bare file name is taken from the module's directory.
  if (st_.DataFileName.find('/') == std::string::npos
#ifdef _WIN32
      && st_.DataFileName.find('\\') == std::string::npos
#endif
  ) {
    st_.DataFileName = st_.DllDir + st_.DataFileName;
  }
  FilenameEdit->setText(QString::fromStdString(st_.DataFileName));
  FilenameEditChange();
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
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilter(TranslateQText(QStringLiteral("Файлы данных (*.korvex_dat)")));
  dlg.setDefaultSuffix(QStringLiteral("korvex_dat"));
  const QFileInfo current(FilenameEdit->text());
  if (current.dir().exists()) dlg.setDirectory(current.dir());
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  FilenameEdit->setText(dlg.selectedFiles().first());
  FilenameEditChange();
}

void TFormReadData::FilenameEditChange() {
  const QString name = FilenameEdit->text();
  lastPreviewed_ = name;
  QFile file(name);
  if (name.isEmpty() || QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly)) {
    QMessageBox::critical(this, TranslateQText(windowTitle()),
                          TranslateQText(QStringLiteral("Cannot open file %1")).arg(name));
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
  const QFontMetrics fm(dbgBase->font());
  for (int c = 0; c < 2; ++c) {
    int w = dbgBase->columnWidth(c);
    for (int r = 0; r < dbgBase->rowCount(); ++r)
      w = std::max(w, fm.horizontalAdvance(dbgBase->item(r, c)->text()) + 12);
    dbgBase->setColumnWidth(c, w);
  }
  if (!mdBase_.empty()) dbgBase->selectRow(0);
}

QColor TFormReadData::dbgBaseGetCellParams(int row, bool selected) const {
  const bool heading = row >= 0 && row < int(mdBase_.size()) && mdBase_[size_t(row)].TYPE == 0;
  if (heading) return selected ? QColor(Qt::yellow) : QColor(Qt::blue);
  return palette().color(selected ? QPalette::HighlightedText : QPalette::WindowText);
}

void TFormReadData::btnOkClick() {
  FileName = FilenameEdit->text();
  accept();
}

}  // namespace korvex
