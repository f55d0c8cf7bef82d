#pragma once
// Helpers of the report tests: PDF text through pdftotext, lines that a page boundary cuts.

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <cmath>

#include "report/ui/report_engine.h"

namespace korvex::testing {

/// A PDF printer set up as the reports print (A4, PrepareA4Printer), and the body of its page:
/// the page less the running footer's 24 pt.
struct A4Pdf {
  QPrinter printer{QPrinter::HighResolution};
  A4Pdf() {
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrepareA4Printer(printer);
  }
  /// In points (`QPrinter::Point`) or in the printer's device pixels (`QPrinter::DevicePixel`).
  QRectF Body(QPrinter::Unit unit) const {
    const QRectF page = printer.pageRect(unit);
    const double footer = unit == QPrinter::Point ? 24 : 24 * printer.resolution() / 72.0;
    return QRectF(page.left(), page.top(), page.width(), page.height() - footer);
  }
};

inline QString PdfText(const QString& pdf, int first = 0, int last = 0) {
  QStringList args;
  if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last);
  args << "-layout" << pdf << "-";
  QProcess p;
  p.start("pdftotext", args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

/// The text of each page's body, the margins and the running footer left out: what the paper
/// shows of the report itself, whatever else the PDF holds (HiddenText tells that apart).
/// Pages are separated by '\f'.
inline QString PdfBodyText(const QString& pdf) {
  const QRectF body = A4Pdf().Body(QPrinter::Point);
  // The top of a line shown lies at or below the body's top and a line's height above its foot;
  // that of a clipped line above the top or at or below the foot: 2 pt either way tell them apart.
  const int top = int(body.top()) - 2, foot = int(body.top() + body.height()) - 2;
  QProcess p;
  p.start("pdftotext", {"-layout", "-r", "72", "-x", "0", "-y", QString::number(top), "-W", "2000", "-H",
                        QString::number(foot - top), pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

/// The text a PDF holds but its paper does not show: lines of words that lie outside the body of
/// their page (the running footer left out), painted there and clipped away. A search in the PDF,
/// pdftotext or a copy from it would still find them, a second time beside where they stand.
/// One entry "page N: text" per such line.
inline QStringList HiddenText(const QString& pdf) {
  const QRectF body = A4Pdf().Body(QPrinter::Point);
  const double top = body.top(), foot = body.top() + body.height();
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  p.waitForFinished(30000);
  static const QRegularExpression word(
      R"re(<word xMin="[-0-9.]+" yMin="([-0-9.]+)" xMax="[-0-9.]+" yMax="([-0-9.]+)">([^<]*)</word>)re");
  static const QRegularExpression footer(QStringLiteral("^(Страница|Page) \\d+ (из|of) \\d+$"));
  QStringList out;
  int pageNo = 0;
  QMap<double, QStringList> lines;  // the hidden words of the page by their top
  const auto flush = [&] {
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
      const QString text = it->join(QLatin1Char(' '));
      if (it.key() < foot || !footer.match(text).hasMatch())
        out << QString("page %1: %2").arg(pageNo).arg(text);
    }
    lines.clear();
  };
  for (const QString& row : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (row.contains(QLatin1String("<page "))) {
      flush();
      ++pageNo;
      continue;
    }
    const QRegularExpressionMatch m = word.match(row);
    if (!m.hasMatch()) continue;
    const double y0 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
    // A line shown lies within the body, give or take 2 pt of its glyphs' boxes.
    if (y0 >= top - 2 && y1 <= foot + 2) continue;
    lines[std::round(y0 * 10) / 10] << m.captured(3);
  }
  flush();
  return out;
}

/// The top of the highest word of each page, in points from the paper's top edge (-1 for a page
/// without words).
inline QList<double> PageTextTops(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  p.waitForFinished(30000);
  static const QRegularExpression word(R"re(<word xMin="[-0-9.]+" yMin="([-0-9.]+)")re");
  QList<double> tops;
  for (const QString& row : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (row.contains(QLatin1String("<page "))) tops << -1;
    const QRegularExpressionMatch m = word.match(row);
    if (m.hasMatch() && !tops.isEmpty() && (tops.last() < 0 || m.captured(1).toDouble() < tops.last()))
      tops.last() = m.captured(1).toDouble();
  }
  return tops;
}

/// Paragraph lines (outside tables) of the laid-out report that cross a page boundary, where the
/// page clip would cut them in two. `layout` is TCalcReport::Layout or the like.
template <class Report>
QStringList LinesAcrossPages(const Report& report) {
  A4Pdf a4;
  const QSizeF body = a4.Body(QPrinter::DevicePixel).size();
  auto doc = report.Layout(&a4.printer, body);
  QStringList out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (QTextCursor(b).currentTable()) continue;
    const QRectF r = doc->documentLayout()->blockBoundingRect(b);
    for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i) {
      const double top = r.top() + b.layout()->lineAt(i).y();
      const double bottom = top + b.layout()->lineAt(i).height() - 1;
      if (std::floor(top / body.height()) != std::floor(bottom / body.height())) out << b.text();
    }
  }
  return out;
}

/// The rows of the laid-out report's tables whose cells' lines stand on more than one page: a
/// reader takes the parts of such a row, the repeated header between them, for two rows. A row
/// whose lines fill nine tenths of a page body or more cannot stand whole under a repeated header
/// and is left out. One entry per row: its
/// cells' texts joined by " | " and the pages (from 1) it spreads over.
template <class Report>
QStringList RowsAcrossPages(const Report& report) {
  A4Pdf a4;
  const QSizeF body = a4.Body(QPrinter::DevicePixel).size();
  auto doc = report.Layout(&a4.printer, body);
  QStringList out;
  QList<QTextFrame*> frames = doc->rootFrame()->childFrames();
  while (!frames.isEmpty()) {
    QTextFrame* frame = frames.takeFirst();
    frames << frame->childFrames();
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    for (int r = 0; r < table->rows(); ++r) {
      int first = INT_MAX, last = -1;
      double height = 0;  // of the row's tallest cell: its lines one under another
      QStringList texts;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;
        QString text;
        double cellHeight = 0;
        for (QTextBlock b = cell.firstCursorPosition().block();
             b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
          text += (text.isEmpty() ? "" : " ") + b.text();
          const QRectF rect = doc->documentLayout()->blockBoundingRect(b);
          for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            const double top = rect.top() + line.y();
            first = std::min(first, int(std::floor(top / body.height())));
            last = std::max(last, int(std::floor((top + line.height() - 1) / body.height())));
            cellHeight += line.height();
          }
        }
        height = std::max(height, cellHeight);
        texts << text.simplified();
      }
      if (last > first && height < body.height() * 0.9)
        out << QString("%1 (pages %2-%3)").arg(texts.join(" | ")).arg(first + 1).arg(last + 1);
    }
  }
  return out;
}

}  // namespace korvex::testing
