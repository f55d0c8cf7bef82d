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
