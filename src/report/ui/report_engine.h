#pragma once
// The report object each calculation window owns: it keeps the last template loaded, prepares
// the report by asking the window for its variables, lays the prepared report out on A4 pages
// with a running footer and renders it to a printer, a PDF file or the preview.

#include <QImage>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "data/report_value.h"

class QPainter;
class QPrinter;
class QTextDocument;

namespace korvex {

class TCalcReport {
 public:
  TCalcReport();
  ~TCalcReport();
  TCalcReport(const TCalcReport&) = delete;
  TCalcReport& operator=(const TCalcReport&) = delete;

  /// Loads a template file (UTF-8 HTML). A missing or unreadable file loads nothing: the object
  /// keeps the template it already holds (none at first, which prepares an empty report).
  bool LoadFromFile(const QString& path);
  void SetTemplate(const QString& html);
  bool HasTemplate() const { return !template_.isEmpty(); }

  /// Images the template refers to as <img src="korvex:NAME">, drawn by the calculation window.
  void SetImage(const QString& name, const QImage& image);
  /// A picture painted where the template shows the image `name`, `sizeMm` on the page at every
  /// resolution of the printer or screen (the image of that name stays what a saved report
  /// keeps). `paint` draws it into the rectangle given, in the painter's device units.
  using PaintPicture = std::function<void(QPainter&, const QRectF&)>;
  void SetVectorPicture(const QString& name, const QSizeF& sizeMm, PaintPicture paint);

  /// Expands the template through the window's get-value handler. Pictures stay references to
  /// the images set here until the report is saved or its self-contained text is asked for.
  void Prepare(const ReportGetValue& getValue);
  /// The prepared report as one self-contained HTML text, pictures embedded as PNG data.
  const QString& PreparedHtml() const;
  void SetPrepared(const QString& html) {
    prepared_ = html;
    embedded_.reset();
  }

  /// Lays the prepared report out for the printer's page and paints every page with its footer
  /// "Страница N из M". Returns the number of pages.
  int Render(QPrinter* printer) const;
  /// Number of A4 pages of the prepared report.
  int PageCount() const;

  /// Writes the prepared report as PDF, replacing the file in one step: the printer writes a
  /// temporary file beside it, which takes the file's place only when it ends in a complete PDF
  /// trailer and every step of the save succeeded. False when the file cannot be written (the
  /// old one then stays whole), with the system's reason in *reason.
  bool SavePdf(const QString& path, QString* reason = nullptr) const;
  /// Writes the prepared report in the form Open reads again, replaced in one step as SavePdf.
  bool SavePrepared(const QString& path, QString* reason = nullptr) const;
  /// Reads a prepared report written by SavePrepared; on failure leaves the current report and
  /// fills *error with a message for the user.
  bool LoadPrepared(const QString& path, QString* error);

  /// Builds the laid-out document for a page body of the given size (device units of `device`).
  std::unique_ptr<QTextDocument> Layout(QPaintDevice* device, const QSizeF& body) const;

 private:
  QString template_;
  QString prepared_;                         ///< pictures as korvex:NAME references
  mutable std::optional<QString> embedded_;  ///< prepared_ with the pictures embedded
  QMap<QString, QImage> images_;
  struct VectorPicture {
    QSizeF sizeMm;
    PaintPicture paint;
  };
  QMap<QString, VectorPicture> pictures_;
};

/// First line of a prepared-report file.
/// A4 portrait with the report margins.
void PrepareA4Printer(QPrinter& printer);

inline constexpr const char* kPreparedReportMagic = "<!-- korvex prepared report 1 -->";

}  // namespace korvex
