// Translating a whole window through the interface dictionary, component by component.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/ui/translate_window.h"

using namespace korvex;

namespace {

// The dictionary: CR line ends, Windows-1251, "||" for line breaks.
const char* kDictionary =
    "\"Окно\"=\"Window\"\r\n"
    "\"Подсказка окна\"=\"Window hint\"\r\n"
    "\"Первая||вторая\"=\"First||second\"\r\n"
    "\"РАСЧЕТ\"=\"Calculation\"\r\n"
    "\"Точение\"=\"Turning\"\r\n"
    "\"Фрезерование\"=\"Milling\"\r\n"
    "\"\"=\"(empty)\"\r\n"
    "\"   \"=\"spaces\"\r\n"
    "\"Страница 1\"=\"Page 1\"\r\n"
    "\"Группа\"=\"Group\"\r\n"
    "\"Флажок\"=\"Check\"\r\n"
    "\"Вариант\"=\"Variant\"\r\n"
    "\"Номер\"=\"No.\"\r\n"
    "\"Название\"=\"Name\"\r\n"
    "\"Выход\"=\"Exit\"\r\n"
    "\"Выйти из модуля\"=\"Leave the module\"\r\n"
    "\"Исходные данные\"=\"Initial data\"\r\n"
    "\"Тема||расчета\"=\"Subject||of calculation\"\r\n"
    "\"Дочернее\"=\"Child\"\r\n"
    "\"Полоса\"=\"Band\"\r\n";

class BandHeader : public QWidget, public TTranslatable {
 public:
  using QWidget::QWidget;
  QString band = QString::fromUtf8("Полоса");
  void TranslateTexts() override { band = TranslateQText(band); }
};

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

class TestTranslateWindow : public QObject {
  Q_OBJECT

  struct Window {
    QDialog dlg;
    QLabel* two = nullptr;
    QLabel* blank = nullptr;
    QPushButton* calc = nullptr;
    QComboBox* mach = nullptr;
    QComboBox* edit = nullptr;
    QTabWidget* tabs = nullptr;
    QGroupBox* group = nullptr;
    QCheckBox* check = nullptr;
    QRadioButton* radio = nullptr;
    QTableView* grid = nullptr;
    QTreeWidget* tree = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPlainTextEdit* memoUnknown = nullptr;
    QAction* exit = nullptr;
    QMenu* menu = nullptr;
    QDialog* child = nullptr;
    BandHeader* band = nullptr;
    QStandardItemModel model{0, 2};

    Window() {
      dlg.setWindowTitle(U("Окно"));
      dlg.setToolTip(U("Подсказка окна"));
      auto* lay = new QVBoxLayout(&dlg);
      auto* bar = new QMenuBar(&dlg);
      menu = bar->addMenu(U("Исходные данные"));
      exit = menu->addAction(U("Выход"));
      exit->setToolTip(U("Выйти из модуля"));
      lay->setMenuBar(bar);
      two = new QLabel(U("первая\nВТОРАЯ"));
      blank = new QLabel("   ");
      calc = new QPushButton(U("Расчет"));
      calc->setToolTip("   ");
      mach = new QComboBox;
      mach->addItems({U("Точение"), U("Фрезерование"), U("Шлифование"), ""});
      mach->setCurrentIndex(1);
      edit = new QComboBox;
      edit->setEditable(true);
      edit->addItems({U("Точение"), "2.00"});
      edit->setCurrentIndex(0);
      edit->setEditText("2.50");
      tabs = new QTabWidget;
      tabs->addTab(new QWidget, U("Страница 1"));
      tabs->addTab(new QWidget, "");
      group = new QGroupBox(U("Группа"));
      auto* glay = new QVBoxLayout(group);
      check = new QCheckBox(U("Флажок"));
      radio = new QRadioButton(U("Вариант"));
      glay->addWidget(check);
      glay->addWidget(radio);
      model.setHorizontalHeaderLabels({U("Номер"), U("Название")});
      grid = new QTableView;
      grid->setModel(&model);
      tree = new QTreeWidget;
      tree->setHeaderLabels({U("Номер"), "x"});
      memo = new QPlainTextEdit(U("Тема\nрасчета"));
      memoUnknown = new QPlainTextEdit(U("строка 1\nстрока 2"));
      band = new BandHeader;
      for (QWidget* w : std::initializer_list<QWidget*>{two, blank, calc, mach, edit, tabs, group, grid, tree,
                                                        memo, memoUnknown, band})
        lay->addWidget(w);
      child = new QDialog(&dlg);
      child->setWindowTitle(U("Дочернее"));
      new QLabel(U("Окно"), child);
    }
  };

  void Check(Window& w) {
    QCOMPARE(w.dlg.windowTitle(), QString("Window"));
    QCOMPARE(w.dlg.toolTip(), QString("Window hint"));
    QCOMPARE(w.two->text(), QString("First\nsecond"));  // found in other case, line break kept
    QCOMPARE(w.blank->text(), QString("   "));          // blank caption untouched
    QCOMPARE(w.calc->text(), QString("Calculation"));
    QCOMPARE(w.calc->toolTip(), QString("   "));
    QCOMPARE(w.mach->itemText(0), QString("Turning"));
    QCOMPARE(w.mach->itemText(1), QString("Milling"));
    QCOMPARE(w.mach->itemText(2), U("Шлифование"));
    QCOMPARE(w.mach->itemText(3), QString("(empty)"));  // empty items are looked up too
    QCOMPARE(w.mach->currentIndex(), 1);
    QCOMPARE(w.edit->itemText(0), QString("Turning"));
    QCOMPARE(w.edit->currentText(), QString("2.50"));  // typed text survives
    QCOMPARE(w.tabs->tabText(0), QString("Page 1"));
    QCOMPARE(w.tabs->tabText(1), QString("(empty)"));
    QCOMPARE(w.group->title(), QString("Group"));
    QCOMPARE(w.check->text(), QString("Check"));
    QCOMPARE(w.radio->text(), QString("Variant"));
    QCOMPARE(w.model.headerData(0, Qt::Horizontal).toString(), QString("No."));
    QCOMPARE(w.model.headerData(1, Qt::Horizontal).toString(), QString("Name"));
    QCOMPARE(w.tree->headerItem()->text(0), QString("No."));
    QCOMPARE(w.tree->headerItem()->text(1), QString("x"));
    QCOMPARE(w.memo->toPlainText(), QString("Subject\nof calculation"));
    QCOMPARE(w.memoUnknown->toPlainText(), U("строка 1\nстрока 2"));
    QCOMPARE(w.menu->title(), QString("Initial data"));
    QCOMPARE(w.exit->text(), QString("Exit"));
    QCOMPARE(w.exit->toolTip(), QString("Leave the module"));
    QCOMPARE(w.band->band, QString("Band"));
    // A window owned by this one translates itself when it is shown.
    QCOMPARE(w.child->windowTitle(), U("Дочернее"));
    QCOMPARE(w.child->findChild<QLabel*>()->text(), U("Окно"));
  }

 private slots:
  void initTestCase() {
    const QString path = QString(KORVEX_TEST_TMP) + "/translate_window.Dic";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::string bytes = Utf8ToCp1251(kDictionary);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();
    LoadDictionary(path.toStdString());
    QVERIFY(DictionaryLoaded());
  }
  void cleanupTestCase() { ReleaseDictionary(); }

  void everyKindOfComponent() {
    Window w;
    TranslateWindow(&w.dlg);
    Check(w);
  }

  void secondPassChangesNothing() {
    Window w;
    TranslateWindow(&w.dlg);
    QSignalSpy memoChanges(w.memo, &QPlainTextEdit::textChanged);
    QSignalSpy comboChanges(w.mach, &QComboBox::currentTextChanged);
    TranslateWindow(&w.dlg);
    Check(w);
    QCOMPARE(memoChanges.count(), 0);
    QCOMPARE(comboChanges.count(), 0);
  }

  void textHelperKeepsUnknownLineBreaks() {
    QCOMPARE(TranslateQText(U("нет||в словаре")), U("нет\nв словаре"));
    QCOMPARE(TranslateQText(U("нет\r\nв словаре")), U("нет\nв словаре"));
  }
};

QTEST_MAIN(TestTranslateWindow)
#include "qtest_translate_window.moc"
