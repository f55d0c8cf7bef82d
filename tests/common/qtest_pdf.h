#pragma once
// Helpers of the report tests: PDF text through pdftotext, lines that a page boundary cuts.

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "report/ui/report_engine.h"

namespace korvex::testing {

inline QString PdfText(const QString& pdf, int first = 0, int last = 0) {
  QStringList args;
  if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last);
  args << "-layout" << pdf << "-";
  QProcess p;
  p.start("pdftotext", args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

/// The text of each page's body, the margins and the running footer left out: a paragraph that
/// runs on to the next page is painted on both, each time clipped to the page's body, and the
/// text extraction, which knows no clip, would find its lines in the other page's margin.
/// Pages are separated by '\f'.
inline QString PdfBodyText(const QString& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  PrepareA4Printer(printer);
  const QRectF page = printer.pageRect(QPrinter::Point);
  // The top of a line shown lies at or below the body's top and a line's height above its foot;
  // that of a clipped line above the top or at or below the foot: 2 pt either way tell them apart.
  const int top = int(page.top()) - 2, foot = int(page.top() + page.height() - 24) - 2;
  QProcess p;
  p.start("pdftotext", {"-layout", "-r", "72", "-x", "0", "-y", QString::number(top), "-W", "2000", "-H",
                        QString::number(foot - top), pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

/// Paragraph lines (outside tables) of the laid-out report that cross a page boundary, where the
/// page clip would cut them in two. `layout` is TCalcReport::Layout or the like.
template <class Report>
QStringList LinesAcrossPages(const Report& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  PrepareA4Printer(printer);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const QSizeF body(page.width(), page.height() - 24 * printer.resolution() / 72.0);
  auto doc = report.Layout(&printer, body);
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

}  // namespace korvex::testing
