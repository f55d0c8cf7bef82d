#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <cmath>

#include "qtest_pdf.h"
#include "report/ui/report_engine.h"

using namespace korvex;

namespace {

QString PdfText(const QString& pdf, int first = 0, int last = 0) {
  QStringList args;
  if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last);
  args << "-layout" << pdf << "-";
  QProcess p;
  p.start("pdftotext", args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString LongTable(int rows) {
  QString html = "<h1>Расчет</h1><table border=1><thead><tr><th>Параметр</th><th>Значение</th></tr></thead>";
  for (int i = 0; i < rows; ++i) html += QString("<tr><td>Строка %1</td><td>[Value]</td></tr>").arg(i + 1);
  return html + "</table>";
}

/// `filler` short paragraphs, then what a page break can cut or move: a heading with its
/// paragraph, a paragraph of several lines, a table row of several lines in one cell and a
/// paragraph right after a table. Each of their texts is there once.
QString BreakFixture(int filler) {
  QString html;
  for (int i = 1; i <= filler; ++i) html += QString("<p>Заполнение %1</p>").arg(i);
  const QString words = QString("слово ").repeated(60);
  html += "<p><b>Заголовок раздела</b></p><p>Абзац под заголовком</p>";
  html += "<p>НачалоАбзаца " + words + "КонецАбзаца</p>";
  html += "<table border=1 width=\"100%\"><tr><td>НачалоЯчейки " + words +
          "КонецЯчейки</td><td>7.5</td></tr></table>";
  html += "<p>НачалоПослеТаблицы " + words + "КонецПослеТаблицы</p>";
  for (int i = 1; i <= 40; ++i) html += QString("<p>Хвост %1</p>").arg(i);
  return html;
}

/// `filler` short paragraphs, then a table under a repeated header whose first row and one row
/// further down take three lines, and a row of `tallWords` words (none if 0) in one cell.
QString RowFixture(int filler, int tallWords = 0) {
  QString html;
  for (int i = 1; i <= filler; ++i) html += QString("<p>Заполнение %1</p>").arg(i);
  const QString words = QString("слово ").repeated(24);
  html += "<table border=1 width=\"100%\"><thead><tr><th>Параметр</th><th>Значение</th></tr></thead>";
  html += "<tr><td>ПерваяНачало " + words + "ПерваяКонец</td><td>1.0</td></tr>";
  for (int i = 1; i <= 4; ++i) html += QString("<tr><td>Строка %1</td><td>%1.5</td></tr>").arg(i);
  html += "<tr><td>ДругаяНачало " + words + "ДругаяКонец</td><td>2.0</td></tr>";
  if (tallWords > 0)
    html += "<tr><td>ВысокаяНачало " + QString("слово ").repeated(tallWords) +
            "ВысокаяКонец</td><td>3.0</td></tr>";
  for (int i = 5; i <= 8; ++i) html += QString("<tr><td>Строка %1</td><td>%1.5</td></tr>").arg(i);
  return html + "</table><p>После таблицы</p>";
}

/// The table of RowFixture with collapsed borders, as the sheets draw theirs, and a row whose one
/// cell spans both columns.
QString CollapsedRowFixture(int filler) {
  return RowFixture(filler)
      .replace("<table ", "<table style=\"border-collapse: collapse\" cellspacing=0 ")
      .replace("<tr><td>Строка 6</td><td>6.5</td></tr>",
               "<tr><td colspan=2>Строка 6 на всю ширину</td></tr>");
}

/// Page `page` of `pdf` as a grey image at 100 dots per inch.
QImage PageImage(const QString& pdf, int page, const QString& dir) {
  const QString stem = QDir(dir).filePath(QString("page_%1").arg(page));
  QProcess p;
  p.start("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", "-f", QString::number(page), "-l",
                       QString::number(page), pdf, stem});
  p.waitForFinished(30000);
  return QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
}

/// Where the table on `image` ends: the lowest pixel row of its left border, the longest dark
/// vertical run of pixels above the running footer. Whether a dark line closes it there: a row
/// within two pixels of that end dark from the table's left border to its right one. An empty
/// string if the table is closed, else what was found.
QString OpenTableFoot(const QImage& image) {
  const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
  // The foot of the body of an A4 page: 15 mm margin and the 24 pt running footer above it.
  const int foot = int(image.height() * (297 - 15 - 24 * 25.4 / 72) / 297);
  int left = -1, right = -1, end = -1;
  for (int x = 0; x < image.width(); ++x) {
    int run = 0, best = 0, bestEnd = -1;
    for (int y = 0; y < foot; ++y) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > best) best = run, bestEnd = y;
    }
    if (best < 40) continue;  // no border line, two rows long at least: a glyph or blank
    if (left < 0) left = x, end = bestEnd;
    right = x;
  }
  if (left < 0 || right - left < 200) return "no table found";
  for (int y = std::max(0, end - 2); y <= std::min(image.height() - 1, end + 2); ++y) {
    int shown = 0;
    for (int x = left; x <= right; ++x) shown += dark(x, y);
    if (shown >= (right - left + 1) * 95 / 100) return {};
  }
  return QString("the border lines end at y=%1 with no line across x=%2..%3").arg(end).arg(left).arg(right);
}

}  // namespace

class ReportEngineTest : public QObject {
  Q_OBJECT
 private slots:
  void missingTemplateKeepsThePreviousOne() {
    TCalcReport r;
    QVERIFY(!r.HasTemplate());
    QVERIFY(!r.LoadFromFile("/nonexistent/Korvex_GM.frf"));
    r.SetTemplate("<p>[Aw]</p>");
    QVERIFY(!r.LoadFromFile(QDir(KORVEX_TEST_TMP).filePath("no-such.frf")));
    r.Prepare([](std::string_view n) -> std::optional<ReportValue> {
      if (n == "Aw") return ReportValue::Text("125.000");
      return std::nullopt;
    });
    QCOMPARE(r.PreparedHtml(), QString("<p>125.000</p>"));
  }

  void pdfHasCyrillicFooterAndRepeatedHeader() {
    QTemporaryDir dir;
    TCalcReport r;
    r.SetTemplate(LongTable(150));
    r.Prepare([](std::string_view n) -> std::optional<ReportValue> {
      if (n == "Value") return ReportValue::Text("12.346");
      return std::nullopt;
    });
    const int pages = r.PageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    const QString pdf = dir.filePath("r.pdf");
    QVERIFY(r.SavePdf(pdf));
    const QString all = PdfText(pdf);
    QVERIFY(all.contains("Расчет"));
    QVERIFY(all.contains("12.346"));
    QVERIFY(all.contains(QString("Страница 1 из %1").arg(pages)));
    QVERIFY(all.contains(QString("Страница %1 из %1").arg(pages)));
    // The table header repeats on the second page.
    const QString second = PdfText(pdf, 2, 2);
    QVERIFY(second.contains("Параметр"));
    QVERIFY(!second.contains("Расчет"));
  }

  // A4 portrait, 15 mm margins and 5 mm more on the left for the binding: the printer is set so,
  // and the text of a saved PDF begins 20 mm (56.7 pt) from the left edge and 15 mm from the top.
  void pageMarginsLeaveRoomForTheBinding() {
    QPrinter printer(QPrinter::HighResolution);
    PrepareA4Printer(printer);
    const QPageLayout layout = printer.pageLayout();
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
    QCOMPARE(mm.left(), 20.0);
    QCOMPARE(mm.top(), 15.0);
    QCOMPARE(mm.right(), 15.0);
    QCOMPARE(mm.bottom(), 15.0);

    QTemporaryDir dir;
    TCalcReport r;
    r.SetTemplate("<p>Начало</p>");
    r.Prepare({});
    const QString pdf = dir.filePath("margins.pdf");
    QVERIFY(r.SavePdf(pdf));
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Начало</word>)re");
    const QRegularExpressionMatch m = word.match(html);
    QVERIFY2(m.hasMatch(), qPrintable(html.left(2000)));
    const double left = m.captured(1).toDouble(), top = m.captured(2).toDouble();
    QVERIFY2(std::abs(left - 20 * 72 / 25.4) < 1.5, qPrintable(QString::number(left)));
    QVERIFY2(top > 15 * 72 / 25.4 - 1 && top < 15 * 72 / 25.4 + 20, qPrintable(QString::number(top)));
  }

  void pdfToUnwritablePathFails() {
    TCalcReport r;
    r.SetTemplate("<p>x</p>");
    r.Prepare({});
    QVERIFY(!r.SavePdf("/nonexistent-dir/x.pdf"));
  }

  void preparedReportRoundTripAndForeignFile() {
    QTemporaryDir dir;
    TCalcReport r;
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    r.SetImage("scheme", img);
    r.SetTemplate("<p>Межосевое [Aw]</p><img src=\"korvex:scheme\">");
    r.Prepare([](std::string_view n) -> std::optional<ReportValue> {
      if (n == "Aw") return ReportValue::Text("125.000");
      return std::nullopt;
    });
    QVERIFY(r.PreparedHtml().contains("data:image/png;base64,"));
    const QString path = dir.filePath("r.korvex_report");
    QVERIFY(r.SavePrepared(path));

    TCalcReport back;
    QString err;
    QVERIFY(back.LoadPrepared(path, &err));
    QCOMPARE(back.PreparedHtml(), r.PreparedHtml());

    // The embedded picture takes room in the layout, so it was decoded.
    QPrinter printer(QPrinter::HighResolution);
    PrepareA4Printer(printer);
    auto withImage = back.Layout(&printer, QSizeF(5000, 1e6));
    back.SetPrepared("<p>Межосевое 125.000</p>");
    auto without = back.Layout(&printer, QSizeF(5000, 1e6));
    QVERIFY(withImage->size().height() > without->size().height());

    const QString other = dir.filePath("other.txt");
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a report\n");
    f.close();
    QVERIFY(!back.LoadPrepared(other, &err));
    QVERIFY(err.contains("не является сохраненным отчетом"));
    QCOMPARE(back.PreparedHtml(), QString("<p>Межосевое 125.000</p>"));
  }

  // Whatever a page break cuts or moves, the PDF holds each line once, where the paper shows it:
  // the filler moves every part of the fixture across the first page's foot in turn.
  void textLayerHoldsEachLineOnce() {
    QTemporaryDir dir;
    QStringList hidden;
    QSet<QString> cut;
    for (int filler = 18; filler <= 40; ++filler) {
      TCalcReport r;
      r.SetTemplate(BreakFixture(filler));
      r.Prepare({});
      const QString pdf = dir.filePath(QString("breaks_%1.pdf").arg(filler));
      QVERIFY(r.SavePdf(pdf));
      for (const QString& h : korvex::testing::HiddenText(pdf))
        hidden << QString("filler %1, %2").arg(filler).arg(h);
      const QString first = korvex::testing::PdfBodyText(pdf).section('\f', 0, 0);
      for (const char* part : {"Абзаца", "Ячейки", "ПослеТаблицы"})
        if (first.contains(QString("Начало") + part) && !first.contains(QString("Конец") + part)) cut << part;
    }
    QVERIFY2(hidden.isEmpty(),
             qPrintable(QString("%1 hidden lines:\n").arg(hidden.size()) + hidden.join('\n')));
    // The sweep did break both paragraphs at the foot; the table row went on whole.
    QCOMPARE(cut, QSet<QString>({"Абзаца", "ПослеТаблицы"}));
  }

  // The filler moves each row of a table across the first page's foot in turn: a row of several
  // lines goes on whole to the next page, under the repeated header (the first row under the
  // header takes the header with it), and the PDF holds each line once. A row taller than a page
  // body is broken where the page ends, its text still once in the PDF.
  void tableRowStandsOnOnePage() {
    QTemporaryDir dir;
    QStringList split, hidden;
    QSet<QString> movedOn;
    for (int filler = 18; filler <= 36; ++filler) {
      TCalcReport r;
      r.SetTemplate(RowFixture(filler));
      r.Prepare({});
      for (const QString& row : korvex::testing::RowsAcrossPages(r))
        split << QString("filler %1: %2").arg(filler).arg(row);
      const QString pdf = dir.filePath(QString("rows_%1.pdf").arg(filler));
      QVERIFY(r.SavePdf(pdf));
      for (const QString& h : korvex::testing::HiddenText(pdf))
        hidden << QString("filler %1, %2").arg(filler).arg(h);
      const QStringList pages = korvex::testing::PdfBodyText(pdf).split('\f');
      QVERIFY(pages.size() >= 2);
      for (const char* row : {"Первая", "Другая"}) {
        // On the second page with the header above it, the row above it on the first page.
        const QString second = pages[1].simplified();
        if (!pages[0].contains(QString(row) + "Начало") && second.contains(QString(row) + "Начало") &&
            second.indexOf("Параметр") < second.indexOf(QString(row) + "Начало") &&
            (pages[0].contains("Строка 4") || (QString(row) == "Первая" && pages[0].contains("Заполнение"))))
          movedOn << row;
      }
      // The first row does not leave the header alone at the foot.
      if (pages[0].contains("Параметр"))
        QVERIFY2(pages[0].contains("ПерваяКонец"), qPrintable(QString::number(filler)));
    }
    QVERIFY2(split.isEmpty(), qPrintable(split.join('\n')));
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join('\n')));
    QCOMPARE(movedOn, QSet<QString>({"Первая", "Другая"}));  // the sweep did reach both rows

    TCalcReport tall;
    tall.SetTemplate(RowFixture(10, 1500));
    tall.Prepare({});
    const QString pdf = dir.filePath("tall.pdf");
    QVERIFY(tall.SavePdf(pdf));
    const QStringList pages = korvex::testing::PdfBodyText(pdf).split('\f');
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages[0].contains("ВысокаяНачало") && !pages[0].contains("ВысокаяКонец"));
    QCOMPARE(PdfText(pdf).count("ВысокаяНачало"), 1);
    QVERIFY2(korvex::testing::HiddenText(pdf).isEmpty(),
             qPrintable(korvex::testing::HiddenText(pdf).join('\n')));
    QVERIFY(korvex::testing::RowsAcrossPages(tall).isEmpty());  // the tall row alone is left broken
  }

  // A table of collapsed borders broken at a page foot is closed there by its bottom line, as on
  // paper, whether the layout moved a one-line row on or a row of several lines was moved on whole;
  // the next page opens with the header and the rows that follow.
  void tableBrokenAtAPageIsClosedAtItsFoot() {
    QTemporaryDir dir;
    QStringList open;
    int broken = 0;
    for (int filler = 18; filler <= 36; ++filler) {
      TCalcReport r;
      r.SetTemplate(CollapsedRowFixture(filler));
      r.Prepare({});
      const QString pdf = dir.filePath(QString("closed_%1.pdf").arg(filler));
      QVERIFY(r.SavePdf(pdf));
      const QStringList pages = korvex::testing::PdfBodyText(pdf).split('\f');
      QVERIFY(pages.size() >= 2);
      // Rows on the first page below the header, the rest under the header on the second.
      if (!pages[0].contains("Параметр") || !pages[1].contains("Параметр")) continue;
      ++broken;
      QVERIFY(pages[1].simplified().indexOf("Параметр") < pages[1].simplified().indexOf("Строка 8"));
      for (const char* row : {"Строка 6 на всю ширину", "Строка 8"})
        QCOMPARE(korvex::testing::PdfText(pdf).simplified().count(row), 1);
      const QImage first = PageImage(pdf, 1, dir.path());
      QVERIFY(!first.isNull());
      const QString foot = OpenTableFoot(first);
      if (!foot.isEmpty()) open << QString("filler %1: %2").arg(filler).arg(foot);
    }
    QVERIFY2(broken >= 5, qPrintable(QString::number(broken)));  // the sweep did break the table
    QVERIFY2(open.isEmpty(), qPrintable(open.join('\n')));
  }
};

QTEST_MAIN(ReportEngineTest)
#include "qtest_report_engine.moc"
