// The data-file reader window: the preview of a data file (descriptions for keys and coded
// values, the host result section left out), its colours, and when it is rebuilt.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "data/calc_state.h"
#include "data/ui/form_read_data.h"
#include "qtest_keys.h"
#include "qtest_modal.h"
#include "support/codepage.h"
#include "support/ui/file_dialog.h"

using namespace korvex;
using korvex::testing::PressKey;
using korvex::testing::StopModalWatchers;
using korvex::testing::TypeText;
using korvex::testing::WhenModal;

namespace {

using Rows = std::vector<TPreviewRecord>;

QString TmpPath(const QString& name) { return QDir(KORVEX_TEST_TMP).filePath(name); }

/// Writes a UTF-8 text as a Windows-1251 file.
void WriteFile(const QString& path, const std::string& utf8) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  const std::string bytes = Utf8ToCp1251(utf8);
  f.write(bytes.data(), qint64(bytes.size()));
}

const std::string kHostResult =
    "[CalcData]\r\nZ1=2\r\nZ2=40\r\nM=5.000\r\nAw=125.000\r\nMr=61.617\r\n"
    "[IniData]\r\nVariantCalc=vcX\r\nZ1=2\r\nM=5.00\r\nX=0.000\r\nTypeMach=tmFrez\r\nC2=0.200\r\n"
    "Rof1=0.300\r\n[IniResourceData]\r\nType_Cooling=thByArtificialCooling\r\nrVt50=120.000\r\n"
    "Vt50=118.000\r\nrVt100=14.000\r\nVt100=13.500\r\n";

}  // namespace

class TestFormReadData : public QObject {
  Q_OBJECT

 private slots:
  // A watcher whose window did not come must not answer the next test's windows.
  void cleanup() { StopModalWatchers(); }
  void previewOfHostResultFile();
  void previewOfSubjectLines();
  void windowPrefixesBareNameAndPreviews();
  void previewRebuiltForFinishedNameOnly();
  void cellColours();
  void unusableFilesPreviewEmpty();
  void confirmReturnsName();
  void utf8FileWithMarkPreviewsAsItLoads();
  void installedModuleProposesTheUsersFolder();
  void valuesFitTheGrid();
};

// An installed module's folder cannot be written by the user and holds no data of his: the first
// reading proposes the default file in the user's own folder, and its absence is no error.
void TestFormReadData::installedModuleProposesTheUsersFolder() {
  ForgetFileFolder();
  const QString home = TmpPath("reader_home");
  QDir(home).removeRecursively();
  QVERIFY(QDir().mkpath(home));
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.toUtf8());
  CalcState st;
  st.DllDir = "/proc/";  // a folder nobody can create a file in
  st.DataFileName = "default.korvex_dat";
  int boxes = 0;
  auto anyBox = WhenModal<QMessageBox>(
      [&boxes](QMessageBox* b) {
        ++boxes;
        b->accept();
      },
      400);
  {
    TFormReadData w(st);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(450);
    QCOMPARE(boxes, 0);
    QCOMPARE(w.FilenameEdit->text(), QDir(home).filePath("default.korvex_dat"));
    QCOMPARE(w.dbgBase->rowCount(), 0);
  }
  // A file confirmed elsewhere makes its folder the one proposed next, within the run.
  const QString other = TmpPath("reader_other");
  QVERIFY(QDir().mkpath(other));
  WriteFile(QDir(other).filePath("pair.korvex_dat"), "[IniData]\r\nZ1=2\r\n");
  {
    CalcState st2 = st;
    st2.DataFileName = QDir(other).filePath("pair.korvex_dat").toStdString();
    TFormReadData w(st2);
    w.show();
    w.btnOkClick();
  }
  QCOMPARE(UserFileFolder("/proc/"), other);
  {
    st.DataFileName = "default.korvex_dat";
    TFormReadData w(st);
    w.show();
    QCOMPARE(w.FilenameEdit->text(), QDir(other).filePath("default.korvex_dat"));
  }
  ForgetFileFolder();
  QCOMPARE(UserFileFolder("/proc/"), home);
  qputenv("HOME", oldHome);
}

// Every description and coded value is seen whole: the columns are as wide as their texts drawn
// in the grid, and both fit the grid's visible width.
void TestFormReadData::valuesFitTheGrid() {
  const QString path = TmpPath("reader_fit.korvex_dat");
  WriteFile(path,
            "[IniData]\r\nVariantCalc=vcX\r\nC2=0.200\r\n[IniResourceData]\r\n"
            "Type_Cooling=thWithoutArtificialCooling\r\nrVt100=14.000\r\n");
  CalcState st;
  st.DataFileName = path.toStdString();
  TFormReadData w(st);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* view = static_cast<QAbstractItemView*>(w.dbgBase);
  QVERIFY(w.dbgBase->columnWidth(0) >= view->sizeHintForColumn(0));
  QVERIFY(w.dbgBase->columnWidth(1) >= view->sizeHintForColumn(1));
  QVERIFY2(w.dbgBase->columnWidth(0) + w.dbgBase->columnWidth(1) <= w.dbgBase->viewport()->width(),
           qPrintable(QString("%1 + %2 > %3")
                          .arg(w.dbgBase->columnWidth(0))
                          .arg(w.dbgBase->columnWidth(1))
                          .arg(w.dbgBase->viewport()->width())));
  QCOMPARE(w.dbgBase->item(1, 1)->text(), QStringLiteral("По коэффициенту смещения червяка"));
}

// A data file an editor saved as UTF-8 with a byte-order mark loads correctly, so its preview
// must show the same Russian text, not Windows-1251 mojibake of it.
void TestFormReadData::utf8FileWithMarkPreviewsAsItLoads() {
  const QString path = TmpPath("reader_utf8.korvex_dat");
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\xEF\xBB\xBF[SubjectCalc]\r\nS1=Редуктор цеха\r\n[IniData]\r\nZ1=2\r\n");
  }
  CalcState st;
  st.DataFileName = path.toStdString();
  TFormReadData w(st);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY2(w.MemoData->toPlainText().contains(QStringLiteral("Редуктор цеха")),
           qPrintable(w.MemoData->toPlainText()));
}

void TestFormReadData::previewOfHostResultFile() {
  const Rows rows = BuildDataPreview(PreviewLines(kHostResult));
  const Rows expected = {
      {0, "[---Исходные данные для проектного расчета---]", ""},
      {1, "Вариант расчета", "По коэффициенту смещения червяка"},
      {1, "Число витков червяка", "2"},
      {1, "Модуль, мм", "5.00"},
      {1, "Коэффициент смещения червяка", "0.000"},
      {1, "Вид обработки червяка", "фрезерование"},
      {1, "Коэффициент радиального зазора у поверхности впадин червячного колеса", "0.200"},
      {1, "Коэффициент радиуса кривизны переходной кривой в граничной точке профиля зуба", "0.300"},
      {0, "[---Исходные данные для расчета на теплостойкость---]", ""},
      {1, "Режим работы передачи", "С искусcтвенным охлаждением"},
      // The catalogue's viscosities and those of the calculation under labels of their own.
      {1, "Кинематическая вязкость масла по каталогу при 50°C, мм²/с", "120.000"},
      {1, "Кинематическая вязкость масла при 50°C, мм²/с", "118.000"},
      {1, "Кинематическая вязкость масла по каталогу при 100°C, мм²/с", "14.000"},
      {1, "Кинематическая вязкость масла при 100°C, мм²/с", "13.500"},
  };
  QCOMPARE(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    QVERIFY2(rows[i] == expected[i],
             (std::to_string(i) + ": " + rows[i].NAME + " | " + rows[i].VALUE).c_str());
  }
  // A file made only of the result section previews as nothing.
  QVERIFY(BuildDataPreview(PreviewLines("[CalcData]\r\nZ1=2\r\nAw=125.000\r\n")).empty());
  QVERIFY(BuildDataPreview({}).empty());
}

void TestFormReadData::previewOfSubjectLines() {
  std::string text = "[SubjectCalc]\r\n";
  for (int i = 1; i <= 101; ++i) text += "S" + std::to_string(i) + "=Строка " + std::to_string(i) + "\r\n";
  text += "S102=a=b==c\r\n\r\n";
  const Rows rows = BuildDataPreview(PreviewLines(text));
  QCOMPARE(rows.size(), size_t(104));
  QCOMPARE(rows[0], (TPreviewRecord{0, "[---Предмет расчета---]", ""}));
  QCOMPARE(rows[1], (TPreviewRecord{1, "Строка 1", ""}));
  QCOMPARE(rows[100], (TPreviewRecord{1, "Строка 100", ""}));
  // Beyond the hundredth line the key stays and the text becomes the value.
  QCOMPARE(rows[101], (TPreviewRecord{1, "S101", "Строка 101"}));
  // A "=" splits a line; runs of "=" count as one and a third word is not shown.
  QCOMPARE(rows[102], (TPreviewRecord{1, "S102", "a"}));
  // A blank line is an empty key row.
  QCOMPARE(rows[103], (TPreviewRecord{1, "", ""}));
  // Texts longer than the table's 128 characters are cut.
  const Rows longRow = BuildDataPreview({"[" + std::string(200, 'x') + "]", std::string(150, 'y') + "=1"});
  QCOMPARE(longRow[0].NAME.size(), size_t(128));
  QCOMPARE(longRow[1].NAME.size(), size_t(128));
}

void TestFormReadData::windowPrefixesBareNameAndPreviews() {
  QDir(KORVEX_TEST_TMP).mkpath("reader");
  WriteFile(TmpPath("reader/default.korvex_dat"), kHostResult);
  CalcState st;
  st.DllDir = TmpPath("reader").toStdString() + "/";
  st.DataFileName = "default.korvex_dat";
  TFormReadData w(st);
  QCOMPARE(w.objectName(), QString("FormReadData"));
  QCOMPARE(w.windowTitle(), QString("Чтение исходных данных"));
  QCOMPARE(w.FilenameEdit->text(), QString("Default.korvex_dat"));
  QCOMPARE(w.btnOk->text(), QString("Да"));
  QVERIFY(w.btnOk->isDefault());
  QCOMPARE(w.btnCancel->text(), QString("Отмена"));
  w.show();
  QCOMPARE(st.DataFileName, st.DllDir + "default.korvex_dat");
  QCOMPARE(w.FilenameEdit->text(), QString::fromStdString(st.DataFileName));
  QCOMPARE(w.dbgBase->rowCount(), 14);
  QCOMPARE(w.dbgBase->item(0, 0)->text(), QString("[---Исходные данные для проектного расчета---]"));
  QCOMPARE(w.dbgBase->item(5, 1)->text(), QString("фрезерование"));
  QVERIFY(w.width() >= 680 && w.height() >= 390);
  // The longest description fits its column without being cut.
  const QFontMetrics fm(w.dbgBase->font());
  QVERIFY(w.dbgBase->columnWidth(0) >= fm.horizontalAdvance(w.dbgBase->item(7, 0)->text()));
}

void TestFormReadData::previewRebuiltForFinishedNameOnly() {
  WriteFile(TmpPath("reader_a.korvex_dat"), "[IniData]\r\nZ1=1\r\n");
  WriteFile(TmpPath("reader_b.korvex_dat"), "[IniData]\r\nZ1=4\r\nZ2=40\r\n");
  CalcState st;
  st.DataFileName = TmpPath("reader_a.korvex_dat").toStdString();
  TFormReadData w(st);
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QCOMPARE(w.dbgBase->rowCount(), 2);

  // Typing a name letter by letter shows no error and keeps the preview.
  int boxes = 0;
  auto anyBox = WhenModal<QMessageBox>(
      [&boxes](QMessageBox* b) {
        ++boxes;
        b->accept();
      },
      300);
  w.FilenameEdit->setFocus();
  w.FilenameEdit->selectAll();
  TypeText(w.FilenameEdit, TmpPath("Расчёт"));
  QTest::qWait(350);
  QCOMPARE(boxes, 0);
  QCOMPARE(w.dbgBase->rowCount(), 2);

  // Enter on the finished but missing name: the message in Russian, and the previous file's
  // values are gone (they would be taken for the content of the file now named).
  QString message;
  auto box = WhenModal<QMessageBox>([&message](QMessageBox* b) {
    message = b->text();
    b->accept();
  });
  PressKey(w.FilenameEdit, Qt::Key_Return);
  QVERIFY(*box);
  QCOMPARE(message, QStringLiteral("Не удается открыть файл ") + TmpPath("Расчёт"));
  QCOMPARE(w.dbgBase->rowCount(), 0);
  QVERIFY(w.mdBase().empty());
  QVERIFY(w.isVisible());  // Enter on a new name previews, it does not confirm

  // Enter on a readable name previews it.
  w.FilenameEdit->selectAll();
  TypeText(w.FilenameEdit, TmpPath("reader_b.korvex_dat"));
  PressKey(w.FilenameEdit, Qt::Key_Return);
  QCOMPARE(w.dbgBase->rowCount(), 3);
  QCOMPARE(w.mdBase()[2], (TPreviewRecord{1, "Число зубьев червячного колеса", "40"}));
}

void TestFormReadData::cellColours() {
  WriteFile(TmpPath("reader_c.korvex_dat"), "[IniData]\r\nZ1=1\r\n");
  CalcState st;
  st.DataFileName = TmpPath("reader_c.korvex_dat").toStdString();
  TFormReadData w(st);
  w.show();
  QCOMPARE(w.dbgBaseGetCellParams(0, false), QColor(Qt::blue));
  QCOMPARE(w.dbgBaseGetCellParams(0, true), QColor(Qt::yellow));
  QCOMPARE(w.dbgBaseGetCellParams(1, false), w.palette().color(QPalette::WindowText));
  QCOMPARE(w.dbgBaseGetCellParams(1, true), w.palette().color(QPalette::HighlightedText));
  // The grid paints with them: a selected heading shows yellow text.
  w.dbgBase->selectRow(0);
  const QImage img = w.dbgBase->viewport()->grab().toImage();
  const QRect cell = w.dbgBase->visualRect(w.dbgBase->model()->index(0, 0));
  bool yellow = false;
  for (int x = cell.left(); x < cell.right() && !yellow; ++x) {
    for (int y = cell.top(); y < cell.bottom() && !yellow; ++y) {
      const QColor c = img.pixelColor(x * img.devicePixelRatio(), y * img.devicePixelRatio());
      yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
  }
  QVERIFY(yellow);
}

void TestFormReadData::unusableFilesPreviewEmpty() {
  // A file far beyond any data file (sparse, so the test stays light) and a binary one.
  {
    QFile big(TmpPath("reader_big.korvex_dat"));
    QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(big.resize(qint64(65) << 20));
  }
  {
    QFile bin(TmpPath("reader_bin.korvex_dat"));
    QVERIFY(bin.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i) bytes.append(char((i * 37) & 0xFF));
    bin.write(bytes);
  }
  CalcState st;
  st.DataFileName = TmpPath("reader_big.korvex_dat").toStdString();
  TFormReadData w(st);
  w.show();
  QCOMPARE(w.dbgBase->rowCount(), 0);
  w.FilenameEdit->setText(TmpPath("reader_bin.korvex_dat"));
  w.FilenameEditChange();
  QVERIFY(w.dbgBase->rowCount() > 0);
  for (const TPreviewRecord& r : w.mdBase()) QVERIFY(r.NAME.size() <= 128 * 4 && r.VALUE.size() <= 128 * 4);
  QFile::remove(TmpPath("reader_big.korvex_dat"));
}

void TestFormReadData::confirmReturnsName() {
  WriteFile(TmpPath("reader_d.korvex_dat"), "[IniData]\r\nZ1=1\r\n");
  CalcState st;
  st.DataFileName = TmpPath("reader_d.korvex_dat").toStdString();
  {
    TFormReadData w(st);
    auto ok = WhenModal<TFormReadData>([](TFormReadData* d) { d->btnOk->click(); });
    QCOMPARE(w.exec(), int(QDialog::Accepted));
    QVERIFY(*ok);
    QCOMPARE(w.FileName, TmpPath("reader_d.korvex_dat"));
  }
  {
    TFormReadData w(st);
    auto cancel = WhenModal<TFormReadData>([](TFormReadData* d) { d->btnCancel->click(); });
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(*cancel);
    QVERIFY(w.FileName.isEmpty());
    QCOMPARE(st.DataFileName, TmpPath("reader_d.korvex_dat").toStdString());
  }
}

QTEST_MAIN(TestFormReadData)
#include "qtest_form_read_data.moc"
