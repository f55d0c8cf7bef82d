#pragma once
// Helpers of the window tests: modal dialogs driven from timers, PDF text through pdftotext.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <functional>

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

/// Runs `act` on the first modal widget of type T that appears (polled every 10 ms, for at most
/// `timeoutMs`); when none appears the active modal widget, if any, is closed so the test ends.
template <class T>
void WhenModal(std::function<void(T*)> act, int timeoutMs = 10000) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      act(w);
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
  });
  timer->start(10);
}

/// Answers the next file dialog with `path` (Cancel when empty).
inline void AnswerFileDialog(const QString& path) {
  WhenModal<QFileDialog>([path](QFileDialog* d) {
    if (path.isEmpty()) {
      d->reject();
      return;
    }
    // The dialog's file model fills itself on a thread of its own and may reset the typed name
    // after it was set, so the name is typed again and accepted until the dialog has closed.
    const QFileInfo target(path);
    auto* retry = new QTimer(d);
    auto answer = [d, target, retry] {
      // Once a question of the dialog (overwrite?) has come up, the name was taken.
      if (!d->isVisible() || QApplication::activeModalWidget() != d) {
        retry->stop();
        return;
      }
      d->setDirectory(target.absolutePath());
      if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(target.fileName());
      else
        d->selectFile(target.absoluteFilePath());
      static_cast<QDialog*>(d)->accept();
    };
    retry->setInterval(100);
    QObject::connect(retry, &QTimer::timeout, d, answer);
    retry->start();
    answer();
  });
}

}  // namespace korvex::testing
