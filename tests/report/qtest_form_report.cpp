#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "qtest_modal.h"
#include "qtest_pdf.h"
#include "report/ui/form_report.h"
#include "support/ui/file_dialog.h"

using namespace korvex;

namespace {

QString Pages(int n) {
  QString html;
  for (int i = 1; i <= n; ++i)
    html += QString("<h1%1>Страница отчета %2</h1>")
                .arg(i > 1 ? " style=\"page-break-before: always\"" : "")
                .arg(i);
  return html;
}

bool Checked(TfrSCalcReport& w, const char* name) { return w.findChild<QAction*>(name)->isChecked(); }

/// A report window showing a prepared report of the given number of pages.
struct ShownReport {
  TCalcReport report;
  TfrSCalcReport w;
  explicit ShownReport(int pages, bool show = true) {
    report.SetPrepared(Pages(pages));
    w.SetReport(&report);
    w.ShowReport();
    if (show) w.show();
  }
};

}  // namespace

class FormReportTest : public QObject {
  Q_OBJECT
 private slots:
  void opensInPageWidthMode() {
    ShownReport shown(3);
    TfrSCalcReport& w = shown.w;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QString("frSCalcReport"));
    QCOMPARE(w.ScaleList()->currentText(), QString("По ширине страницы"));
    QVERIFY(Checked(w, "ScaleWidthPage"));
    QVERIFY(!Checked(w, "Scale100"));
    QVERIFY(!Checked(w, "ScaleAllPage"));
    QCOMPARE(w.Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    QCOMPARE(w.PageCount(), 3);
    QCOMPARE(w.CurrentPage(), 1);
    QCOMPARE(w.findChild<QAction*>("GoPriorPage")->toolTip(), QString("Перейти к предыдущей странице"));
    QCOMPARE(w.ScaleList()->count(), 10);
  }

  // Captions and hints of the tool bar, left to right, with its separators and the zoom list.
  void toolBarItemsInOrderWithTheirTexts() {
    TfrSCalcReport w;
    QCOMPARE(w.windowTitle(), QString("Результаты расчета"));
    auto* bar = w.findChild<QToolBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QString("Диалоговое меню"));
    const std::pair<const char*, const char*> expected[] = {
        {"SaveReport", "Сохранить"},
        {"LoadReport", "Открыть"},
        {"PrintReport", "Печать"},
        {"|", ""},
        {"Scale100", "Страница целиком"},
        {"ScaleWidthPage", "По ширине страницы"},
        {"ScaleAllPage", "100%"},
        {"|", ""},
        {"cmbScale", "Выбор масштаба отображения отчета"},
        {"|", ""},
        {"GoFirstReport", "Перейти к первой странице"},
        {"GoPriorPage", "Перейти к предыдущей странице"},
        {"GoNextPage", "Перейти к следующей странице"},
        {"GoExitReport", "Перейти к последней странице"},
    };
    const QList<QAction*> actions = bar->actions();
    QCOMPARE(actions.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
      const auto& [name, text] = expected[i];
      QAction* a = actions[i];
      if (QString(name) == "|") {
        QVERIFY2(a->isSeparator(), qPrintable(QString::number(i)));
      } else if (auto* widget = qobject_cast<QComboBox*>(bar->widgetForAction(a))) {
        QCOMPARE(widget->objectName(), QString(name));
        QCOMPARE(widget->toolTip(), QString(text));
      } else {
        QCOMPARE(a->objectName(), QString(name));
        QCOMPARE(a->text(), QString(text));
        QCOMPARE(a->toolTip(), QString(text));
      }
    }
    const QStringList zoom{
        "200%",        "150%", "100%", "75%", "50%", "25%", "10%", "Страница целиком", "По ширине страницы",
        "Две страницы"};
    for (int i = 0; i < zoom.size(); ++i) QCOMPARE(w.ScaleList()->itemText(i), zoom[i]);
  }

  void zoomListAndButtonsAgree() {
    ShownReport shown(2);
    TfrSCalcReport& w = shown.w;
    w.cmbScaleChange(TfrSCalcReport::k100);
    QVERIFY(Checked(w, "ScaleAllPage"));
    QVERIFY(!Checked(w, "ScaleWidthPage"));
    QCOMPARE(w.Preview()->zoomFactor(), 1.0);
    w.cmbScaleChange(TfrSCalcReport::kTwoPages);
    QVERIFY(!Checked(w, "ScaleAllPage") && !Checked(w, "ScaleWidthPage") && !Checked(w, "Scale100"));
    QCOMPARE(w.Preview()->viewMode(), QPrintPreviewWidget::AllPagesView);
    w.findChild<QAction*>("Scale100")->trigger();
    QVERIFY(Checked(w, "Scale100"));
    QCOMPARE(w.ScaleList()->currentIndex(), int(TfrSCalcReport::kWholePage));
    QCOMPARE(w.Preview()->zoomMode(), QPrintPreviewWidget::FitInView);
    w.cmbScaleChange(TfrSCalcReport::k25);
    QCOMPARE(w.Preview()->zoomFactor(), 0.25);
    QVERIFY(!Checked(w, "Scale100"));
    // Every percentage item, the smallest one included, shows one page at its own factor.
    const double factors[] = {2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.1};
    w.cmbScaleChange(TfrSCalcReport::kTwoPages);
    for (int i = 6; i >= 0; --i) {
      w.cmbScaleChange(i);
      QCOMPARE(w.Preview()->viewMode(), QPrintPreviewWidget::SinglePageView);
      QCOMPARE(w.Preview()->zoomMode(), QPrintPreviewWidget::CustomZoom);
      QCOMPARE(w.Preview()->zoomFactor(), factors[i]);
      w.cmbScaleChange(TfrSCalcReport::kTwoPages);
    }
  }

  void pagingStopsAtTheEnds() {
    ShownReport shown(3);
    TfrSCalcReport& w = shown.w;
    w.GoPriorPageClick();
    QCOMPARE(w.CurrentPage(), 1);
    w.GoExitReportClick();
    QCOMPARE(w.CurrentPage(), 3);
    w.GoNextPageClick();
    QCOMPARE(w.CurrentPage(), 3);
    w.GoPriorPageClick();
    QCOMPARE(w.CurrentPage(), 2);
    w.GoFirstReportClick();
    QCOMPARE(w.CurrentPage(), 1);
  }

  void escapeInTheZoomListCloses() {
    ShownReport shown(1, false);
    TfrSCalcReport& w = shown.w;
    QTimer::singleShot(50, [&] {
      w.ScaleList()->setFocus();
      QTest::keyClick(w.ScaleList(), Qt::Key_Escape);
    });
    QTimer::singleShot(5000, &w, &QDialog::accept);  // safety net: the test fails below
    QCOMPARE(w.exec(), int(QDialog::Rejected));
  }

  // "Сохранить" proposes the calculation's name in the folder last used; a file of that name is
  // replaced after the question, whose default answer is "Да" (Enter replaces).
  void saveProposesTheNameAndAsksBeforeReplacing() {
    using korvex::testing::PdfText;
    using korvex::testing::WhenModal;
    const QString dir =
        QDir(KORVEX_TEST_TMP).filePath(QString("report_save_%1").arg(QCoreApplication::applicationPid()));
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    RememberFileFolder(QDir(dir).filePath("any.korvex_dat"));
    ShownReport shown(2);
    shown.w.ProposedName = QString::fromUtf8("Геометрия 2-40-5");
    const QString expected = QDir(dir).filePath(QString::fromUtf8("Геометрия 2-40-5.pdf"));
    for (int round = 0; round < 2; ++round) {
      QString proposed;
      QString sizeCell;
      bool asked = false;
      bool yesDefault = false;
      WhenModal<QFileDialog>([&](QFileDialog* d) {
        proposed = d->selectedFiles().value(0);
        if (round == 1) {
          WhenModal<QMessageBox>([&](QMessageBox* box) {
            asked = true;
            yesDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            QTest::keyClick(box, Qt::Key_Return);
          });
        }
        static_cast<QDialog*>(d)->accept();
      });
      shown.w.SaveReportClick();
      QCOMPARE(proposed, expected);
      QCOMPARE(asked, round == 1);
      QCOMPARE(yesDefault, round == 1);
      QVERIFY(QFileInfo::exists(expected));
      QVERIFY(PdfText(expected).contains(QString::fromUtf8("Страница отчета 2")));
    }
    ForgetFileFolder();
  }

  // The file list speaks Russian whatever the environment's locale: sizes and dates.
  void fileDialogCellsInRussian() {
    const QString dir = QDir(KORVEX_TEST_TMP).filePath("report_cells");
    QVERIFY(QDir().mkpath(dir));
    QFile f(QDir(dir).filePath("a.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("12345");
    f.close();
    QFileDialog d;
    PrepareFileDialog(d);
    QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
    d.setDirectory(dir);
    d.show();
    QAbstractItemModel* m = d.proxyModel();
    QVERIFY(m);
    QModelIndex row;
    QTRY_VERIFY(
        (row = m->index(0, 0,
                        d.proxyModel()->mapFromSource(
                            static_cast<QFileSystemModel*>(d.proxyModel()->sourceModel())->index(dir))))
            .isValid());
    QCOMPARE(m->data(row.siblingAtColumn(1)).toString(), QString::fromUtf8("5 байт"));
    QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")
                .match(m->data(row.siblingAtColumn(3)).toString())
                .hasMatch());
    d.hide();
  }

  void closeButtonKeepsToTheRightEdge() {
    TfrSCalcReport w;
    w.show();
    w.resize(900, 500);
    QApplication::processEvents();
    auto* btn = w.findChild<QPushButton*>("btnCancel");
    QCOMPARE(btn->text(), QString("Закрыть"));
    QCOMPARE(btn->x(), w.width() - btn->width() - 20);
    w.resize(700, 450);
    QApplication::processEvents();
    QCOMPARE(btn->x(), w.width() - btn->width() - 20);
  }
};

QTEST_MAIN(FormReportTest)
#include "qtest_form_report.moc"
