#include "report/ui/report_engine.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>

#include "report/report_template.h"
#include "report/ui/vector_pictures.h"
#include "support/errors.h"
#include "support/replace_file.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

constexpr double kFooterPt = 24;  // height of the running footer, points
constexpr double kMarginMm = 15;  // page margins

void SetupA4(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(kMarginMm + 5, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

QString ImageDataUri(const QImage& image) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

/// The image tags of picture `name` sized to the picture on paper, `mm`, in the 96-per-inch
/// pixels an HTML image is measured in. A saved report holds the picture as its image only, so
/// reopened it prints the image at this size: at the picture's stated scale (to a pixel, about
/// a quarter of a millimetre, over its width), not at the template's screen width.
QString WithPaperSize(QString html, const QString& name, const QSizeF& mm) {
  const QRegularExpression tag(
      QStringLiteral("<img\\b[^>]*\\bsrc=\"korvex:%1\"[^>]*>").arg(QRegularExpression::escape(name)));
  static const QRegularExpression size(
      QStringLiteral("\\s(?:width|height)\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
      QRegularExpression::CaseInsensitiveOption);
  const QString attributes = QStringLiteral(" width=\"%1\" height=\"%2\"")
                                 .arg(std::lround(mm.width() / 25.4 * 96))
                                 .arg(std::lround(mm.height() / 25.4 * 96));
  QString out;
  qsizetype from = 0;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString t = m.captured(0);
    t.remove(size);
    t.insert(t.endsWith(QStringLiteral("/>")) ? t.size() - 2 : t.size() - 1, attributes);
    out += html.mid(from, m.capturedStart(0) - from) + t;
    from = m.capturedEnd(0);
  }
  return out + html.mid(from);
}

/// The top margin a paragraph had before the layout below pushed it down to the next page.
constexpr int kOwnTopMargin = QTextFormat::UserProperty + 0x4b56;

/// Device units of the layout to a document's pixels of 1/96 inch.
double DevicePerPixel(const QTextDocument& doc) {
  const QPaintDevice* device = doc.documentLayout()->paintDevice();
  return device ? device->logicalDpiY() / 96.0 : 1.0;
}

/// Moves a paragraph down by `by` device units of the layout, with a top margin. Margins are held
/// in the document's pixels of 1/96 inch, which the layout scales to the resolution of its paint
/// device: a push in device units set as it stands would move the paragraph 12.5 times as far at
/// a printer's 1200 dpi (a heading meant for the top of the next page would stand in its middle).
void PushDown(QTextDocument& doc, const QTextBlock& b, double by) {
  const double perPixel = DevicePerPixel(doc);
  QTextBlockFormat f = b.blockFormat();
  if (!f.hasProperty(kOwnTopMargin)) f.setProperty(kOwnTopMargin, f.topMargin());
  f.setTopMargin(f.topMargin() + by / perPixel);
  QTextCursor(b).setBlockFormat(f);
}

/// Takes a push of PushDown back: the paragraph follows what precedes it again.
void KeepInFlow(const QTextBlock& b) {
  QTextBlockFormat f = b.blockFormat();
  if (!f.hasProperty(kOwnTopMargin)) return;
  f.setTopMargin(f.doubleProperty(kOwnTopMargin));
  f.clearProperty(kOwnTopMargin);
  QTextCursor(b).setBlockFormat(f);
}

/// Marks the empty paragraph between the two parts of a table that a page break made two.
constexpr int kBetweenTables = QTextFormat::UserProperty + 0x4b59;

/// The paged layout leaves now and then a paragraph line across a page boundary (a heading right
/// after a table, for one), which the page clip then cuts in two. Such a paragraph is moved to
/// the top of the next page instead. Lines inside tables are left to the table's own row breaking.
bool KeepLinesOnOnePage(QTextDocument& doc, double pageHeight) {
  if (pageHeight <= 0) return false;
  bool any = false;
  for (int pass = 0; pass < 20; ++pass) {
    bool moved = false;
    for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
      if (QTextCursor(b).currentTable() || b.blockFormat().hasProperty(kBetweenTables)) continue;
      const QRectF r = doc.documentLayout()->blockBoundingRect(b);
      const QTextLayout* layout = b.layout();
      for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const double top = r.top() + line.y();
        const double bottom = top + line.height() - 1;
        if (std::floor(top / pageHeight) == std::floor(bottom / pageHeight)) continue;
        // Push the paragraph down by what is left of the page: its line then opens the next one.
        PushDown(doc, b, (std::floor(top / pageHeight) + 1) * pageHeight - top + 1);
        moved = true;
        break;
      }
    }
    if (!moved) return any;
    any = true;
  }
  return any;
}

/// The bottom padding a table cell had before the layout below padded it, and the top margin a
/// table had before it was pushed down to the next page.
constexpr int kOwnBottomPadding = QTextFormat::UserProperty + 0x4b57;
constexpr int kOwnTableTopMargin = QTextFormat::UserProperty + 0x4b58;

/// Takes a push of KeepRowsOnOnePage back from a table: it follows what precedes it again.
void KeepTableInFlow(QTextTable* t) {
  QTextTableFormat f = t->format();
  if (!f.hasProperty(kOwnTableTopMargin)) return;
  f.setTopMargin(f.doubleProperty(kOwnTableTopMargin));
  f.clearProperty(kOwnTableTopMargin);
  t->setFormat(f);
}

/// The pages (first and last, counted from 0) on which the lines of row `r`'s cells stand, and
/// the top of the highest of them; false for a row without lines.
bool RowPages(QTextDocument& doc, QTextTable* t, int r, double pageHeight, int* first, int* last,
              double* top) {
  *first = INT_MAX, *last = -1, *top = 0;
  for (int c = 0; c < t->columns(); ++c) {
    const QTextTableCell cell = t->cellAt(r, c);
    if (cell.row() != r || cell.column() != c) continue;
    for (QTextBlock b = cell.firstCursorPosition().block();
         b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
      const QRectF rect = doc.documentLayout()->blockBoundingRect(b);
      const QTextLayout* layout = b.layout();
      for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const double lineTop = rect.top() + line.y();
        const int page = int(std::floor(lineTop / pageHeight));
        if (*last < 0 || lineTop < *top) *top = lineTop;
        *first = std::min(*first, page);
        *last = std::max(*last, int(std::floor((lineTop + line.height() - 1) / pageHeight)));
      }
    }
  }
  return *last >= 0;
}

/// The paged layout breaks a table row between the lines of its cells, the repeated header
/// between the parts: a reader takes them for two rows. A row that the page foot would cut is
/// moved whole to the next page instead, as the layout itself moves a row none of whose cells'
/// first lines fits: the cells of the row above are padded at their bottom down to the page foot
/// (that row's frame then reaches the foot, as when the layout moves a row). The first row under
/// the header takes the header with it: the table is pushed down with a top margin. A row that
/// stays cut when moved on, being taller than what a page leaves it, is left to the layout's
/// breaking.
bool KeepRowsOnOnePage(QTextDocument& doc, double pageHeight) {
  if (pageHeight <= 0) return false;
  const double perPixel = DevicePerPixel(doc);
  QSet<QPair<int, int>> tooTall;  // (the table's first position, row)
  bool any = false;
  for (int pass = 0; pass < 200; ++pass) {
    bool moved = false;
    QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    while (!frames.isEmpty() && !moved) {
      QTextFrame* frame = frames.takeFirst();
      frames << frame->childFrames();
      auto* t = qobject_cast<QTextTable*>(frame);
      if (!t) continue;
      const int header = std::clamp(t->format().headerRowCount(), 0, t->rows() - 1);
      for (int r = header; r < t->rows() && !moved; ++r) {
        int first = 0, last = 0;
        double top = 0;
        if (!RowPages(doc, t, r, pageHeight, &first, &last, &top) || first == last) continue;
        const QPair<int, int> key(t->firstPosition(), r);
        if (tooTall.contains(key)) continue;
        // What the row shows on its first page goes past that page's foot.
        const double by = ((first + 1) * pageHeight - top + 1) / perPixel;
        QList<QTextTableCell> padded;
        if (r > header) {
          for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell above = t->cellAt(r - 1, c);
            if (above.column() != c || above.row() + above.rowSpan() - 1 != r - 1) continue;
            QTextTableCellFormat f = above.format().toTableCellFormat();
            if (!f.hasProperty(kOwnBottomPadding)) f.setProperty(kOwnBottomPadding, f.bottomPadding());
            f.setBottomPadding(f.bottomPadding() + by);
            QTextTableCell(above).setFormat(f);
            padded << above;
          }
        } else {
          QTextTableFormat f = t->format();
          if (!f.hasProperty(kOwnTableTopMargin)) f.setProperty(kOwnTableTopMargin, f.topMargin());
          f.setTopMargin(f.topMargin() + by);
          t->setFormat(f);
        }
        int nowFirst = 0, nowLast = 0;
        RowPages(doc, t, r, pageHeight, &nowFirst, &nowLast, &top);
        if (nowFirst != nowLast) {
          // Cut on the next page too: the push is taken back and the row left as the layout
          // breaks it.
          for (QTextTableCell cell : padded) {
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            f.setBottomPadding(f.doubleProperty(kOwnBottomPadding));
            f.clearProperty(kOwnBottomPadding);
            cell.setFormat(f);
          }
          if (r == header) KeepTableInFlow(t);
          tooTall.insert(key);
          continue;
        }
        moved = true;
      }
    }
    if (!moved) return any;
    any = true;
  }
  return any;
}

/// Puts the content and the format of cell `from` into the empty cell `to`, paragraph by
/// paragraph with their formats.
void CopyCell(QTextDocument& doc, const QTextTableCell& from, QTextTableCell to) {
  to.setFormat(from.format());
  QTextCursor out = to.firstCursorPosition();
  bool first = true;
  for (QTextBlock b = doc.findBlock(from.firstPosition()); b.isValid() && b.position() <= from.lastPosition();
       b = b.next()) {
    if (first) {
      out.setBlockFormat(b.blockFormat());
      out.setBlockCharFormat(b.charFormat());
    } else {
      out.insertBlock(b.blockFormat(), b.charFormat());
    }
    first = false;
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().isValid()) out.insertText(it.fragment().text(), it.fragment().charFormat());
  }
}

/// Whether every cell of table `t` stands in one row (it may span columns) and holds no frame.
bool IsRowByRow(QTextTable* t) {
  if (!t->childFrames().isEmpty()) return false;
  for (int r = 0; r < t->rows(); ++r)
    for (int c = 0; c < t->columns(); ++c)
      if (t->cellAt(r, c).rowSpan() != 1) return false;
  return true;
}

/// A table of collapsed borders that the paged layout breaks between two rows is painted open at
/// the page foot: the layout draws the line under a row only when the row after it stands on the
/// same page, and under the repeated header on the next page. Such a table is made two at the
/// break, the rows from the first one on the next page going into a table of the same format that
/// opens with a copy of the header rows: the first table then ends with its own bottom line on its
/// page, and the second opens the next page where the repeated header stood (the layout moves a
/// table whose first row does not fit to the next page, its header with it). The padding that
/// kept the next row whole is taken back from the row above the break.
bool CloseTablesAtPageFeet(QTextDocument& doc, double pageHeight) {
  if (pageHeight <= 0) return false;
  bool any = false;
  for (int pass = 0; pass < 200; ++pass) {
    QTextTable* t = nullptr;
    int at = -1;
    QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    while (!frames.isEmpty() && at < 0) {
      QTextFrame* frame = frames.takeFirst();
      frames << frame->childFrames();
      t = qobject_cast<QTextTable*>(frame);
      if (!t || !t->format().borderCollapse() || t->format().border() <= 0 || !IsRowByRow(t)) continue;
      const int header = std::clamp(t->format().headerRowCount(), 0, t->rows() - 1);
      int abovePage = -1;  // the last page of the rows above, from the first body row on
      for (int r = header; r < t->rows() && at < 0; ++r) {
        int first = 0, last = 0;
        double top = 0;
        if (!RowPages(doc, t, r, pageHeight, &first, &last, &top)) continue;
        if (abovePage >= 0 && first > abovePage) at = r;
        abovePage = std::max(abovePage, last);
      }
    }
    if (at < 0) return any;
    const int header = std::clamp(t->format().headerRowCount(), 0, t->rows() - 1);
    for (int c = 0; c < t->columns(); ++c) {
      QTextTableCell above = t->cellAt(at - 1, c);
      QTextTableCellFormat f = above.format().toTableCellFormat();
      if (!f.hasProperty(kOwnBottomPadding)) continue;
      f.setBottomPadding(f.doubleProperty(kOwnBottomPadding));
      f.clearProperty(kOwnBottomPadding);
      above.setFormat(f);
    }
    QTextTableFormat format = t->format();
    format.clearProperty(kOwnTableTopMargin);
    if (t->format().hasProperty(kOwnTableTopMargin))
      format.setTopMargin(t->format().doubleProperty(kOwnTableTopMargin));
    const int moved = t->rows() - at;
    QTextCursor c(&doc);
    c.setPosition(t->lastPosition() + 1);
    QTextTable* rest = c.insertTable(header + moved, t->columns(), format);
    for (int r = 0; r < header + moved; ++r)
      for (int col = 0; col < t->columns(); ++col) {
        const QTextTableCell from = t->cellAt(r < header ? r : at + r - header, col);
        if (from.column() != col) continue;
        if (from.columnSpan() > 1) rest->mergeCells(r, col, 1, from.columnSpan());
        CopyCell(doc, from, rest->cellAt(r, col));
      }
    t->removeRows(at, moved);
    // The paragraph the two tables need between them takes next to no room, and is never moved.
    QTextCursor between(doc.findBlock(rest->firstPosition() - 1));
    QTextBlockFormat none;
    none.setLineHeight(1, QTextBlockFormat::FixedHeight);
    none.setProperty(kBetweenTables, true);
    between.setBlockFormat(none);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    between.setBlockCharFormat(tiny);
    any = true;
  }
  return any;
}

/// The top of a block's first line in the document, below its margins and any push.
double FirstLineTop(QTextDocument& doc, const QTextBlock& b) {
  const QRectF r = doc.documentLayout()->blockBoundingRect(b);
  const QTextLayout* layout = b.layout();
  return layout && layout->lineCount() > 0 ? r.top() + layout->lineAt(0).y() : r.top();
}

/// A heading: a paragraph outside tables whose text is all bold.
bool IsHeading(const QTextBlock& b) {
  if (QTextCursor(b).currentTable() || b.text().trimmed().isEmpty()) return false;
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.isValid() && !f.text().trimmed().isEmpty() && f.charFormat().fontWeight() < QFont::DemiBold)
      return false;
  }
  return true;
}

/// A heading is never the last thing on a page: when what follows it (a paragraph, or a table's
/// first row) begins on a later page, the heading is moved to the top of that page with it.
bool KeepHeadingsWithNext(QTextDocument& doc, double pageHeight) {
  if (pageHeight <= 0) return false;
  bool any = false;
  for (int pass = 0; pass < 20; ++pass) {
    bool moved = false;
    for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
      if (!IsHeading(b)) continue;
      QTextBlock next = b.next();
      while (next.isValid() && next.text().trimmed().isEmpty() && !QTextCursor(next).currentTable())
        next = next.next();
      if (!next.isValid()) break;
      const QRectF h = doc.documentLayout()->blockBoundingRect(b);
      const double headingPage = std::floor(h.top() / pageHeight);
      // Where what follows shows its first line: a table's frame may begin on the heading's page
      // while its first row was pushed on.
      double contentTop = FirstLineTop(doc, next);
      if (QTextTable* t = QTextCursor(next).currentTable()) {
        const QTextBlock firstCell = t->cellAt(0, 0).firstCursorPosition().block();
        contentTop = std::max(doc.documentLayout()->frameBoundingRect(t).top(), FirstLineTop(doc, firstCell));
      }
      if (std::floor(contentTop / pageHeight) <= headingPage) continue;
      PushDown(doc, b, (headingPage + 1) * pageHeight - h.top() + 1);
      // What follows goes with the heading now: a push of its own to that page would stand as a
      // gap below the heading there.
      for (QTextBlock after = b.next(); after.isValid(); after = after.next()) {
        KeepInFlow(after);
        if (after == next) break;
      }
      if (QTextTable* t = QTextCursor(next).currentTable()) KeepTableInFlow(t);
      moved = true;
    }
    if (!moved) return any;
    any = true;
  }
  return any;
}

/// The layout paints a paragraph whole on every page its lines reach, the lines that stand on
/// another page clipped away but kept in the PDF's text: a search in the PDF, or a copy from it,
/// finds them a second time. A paragraph (in a table's cell as well) whose lines the paged layout
/// broke between two pages is therefore made two paragraphs at that break, with no margin or
/// indent between them: each line stays where it stood and each part lies on one page. A list
/// item is left whole (its second part would be numbered as an item of its own).
void SplitAtPageBreaks(QTextDocument& doc, double pageHeight) {
  if (pageHeight <= 0) return;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() < 2 || b.textList()) continue;
    const double top = doc.documentLayout()->blockBoundingRect(b).top();
    const double firstPage = std::floor((top + layout->lineAt(0).y()) / pageHeight);
    for (int i = 1; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      if (std::floor((top + line.y()) / pageHeight) == firstPage) continue;
      const int at = b.position() + line.textStart();
      QTextBlockFormat head = b.blockFormat(), rest = head;
      head.setBottomMargin(0);
      rest.setTopMargin(0);
      rest.setTextIndent(0);
      rest.clearProperty(kOwnTopMargin);
      const QTextCharFormat blockChars = b.charFormat();
      QTextCursor(b).setBlockFormat(head);
      QTextCursor c(&doc);
      c.setPosition(at);
      c.insertBlock(rest, blockChars);
      // The loop goes on with the rest, which may reach a third page.
      b = doc.findBlock(at - 1);
      break;
    }
  }
}

/// Puts the vector pictures in place of the images of their names.
void ReplaceImagesByPictures(QTextDocument& doc, const VectorPictures::Map& pictures) {
  if (pictures.isEmpty()) return;
  doc.documentLayout()->registerHandler(kVectorObject, new VectorPictures(pictures, &doc));
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid() || !f.charFormat().isImageFormat()) continue;
      const QString name = f.charFormat().toImageFormat().name();
      if (!name.startsWith(QStringLiteral("korvex:")) || !pictures.contains(name.mid(7))) continue;
      QTextCharFormat object;
      object.setObjectType(kVectorObject);
      object.setProperty(kVectorName, name.mid(7));
      QTextCursor c(&doc);
      c.setPosition(f.position());
      c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      c.setCharFormat(object);
    }
}

}  // namespace

TCalcReport::TCalcReport() = default;
TCalcReport::~TCalcReport() = default;

bool TCalcReport::LoadFromFile(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return false;
  template_ = QString::fromUtf8(f.readAll());
  return true;
}

void TCalcReport::SetTemplate(const QString& html) { template_ = html; }

void TCalcReport::SetImage(const QString& name, const QImage& image) {
  images_[name] = image;
  embedded_.reset();
}

void TCalcReport::SetVectorPicture(const QString& name, const QSizeF& sizeMm, PaintPicture paint) {
  pictures_[name] = VectorPicture{sizeMm, std::move(paint)};
}

void TCalcReport::Prepare(const ReportGetValue& getValue) {
  const QByteArray tpl = template_.toUtf8();
  // The template's own texts through the dictionary first, then the values put in.
  const std::string translated = TranslateTemplateTexts(std::string_view(tpl.constData(), tpl.size()));
  prepared_ = QString::fromStdString(ExpandReportTemplate(translated, getValue));
  embedded_.reset();
}

const QString& TCalcReport::PreparedHtml() const {
  // Pictures go into the saved report itself, so it reopens with them; encoding them is left
  // until then, as it costs more than preparing and laying out the whole report.
  if (!embedded_) {
    QString html = prepared_;
    for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
      if (images_.contains(it.key())) html = WithPaperSize(html, it.key(), it->sizeMm);
    for (auto it = images_.cbegin(); it != images_.cend(); ++it)
      html.replace(QStringLiteral("korvex:") + it.key(), ImageDataUri(it.value()));
    embedded_ = std::move(html);
  }
  return *embedded_;
}

std::unique_ptr<QTextDocument> TCalcReport::Layout(QPaintDevice* device, const QSizeF& body) const {
  auto doc = std::make_unique<QTextDocument>();
  doc->documentLayout()->setPaintDevice(device);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(10);
  doc->setDefaultFont(font);
  doc->setDocumentMargin(0);
  for (auto it = images_.cbegin(); it != images_.cend(); ++it)
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("korvex:") + it.key()), it.value());
  // The page size first: setHtml then lays the document out once, at the page's width.
  doc->setPageSize(body);
  doc->setHtml(prepared_);
  VectorPictures::Map pictures;
  for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
    pictures[it.key()] = {it->sizeMm, it->paint};
  ReplaceImagesByPictures(*doc, pictures);
  // Each step can undo the other (a paragraph pushed past a page foot leaves its heading there),
  // so both run until neither moves anything.
  KeepLinesOnOnePage(*doc, body.height());
  for (int round = 0; round < 10; ++round) {
    const bool rows = KeepRowsOnOnePage(*doc, body.height());
    const bool headings = KeepHeadingsWithNext(*doc, body.height());
    const bool lines = KeepLinesOnOnePage(*doc, body.height());
    const bool closed = !rows && !headings && !lines && CloseTablesAtPageFeet(*doc, body.height());
    if (!rows && !headings && !lines && !closed) break;
  }
  SplitAtPageBreaks(*doc, body.height());
  return doc;
}

int TCalcReport::Render(QPrinter* printer) const {
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const double dpi = printer->resolution();
  const double footer = kFooterPt * dpi / 72.0;
  const QSizeF body(page.width(), page.height() - footer);
  auto doc = Layout(printer, body);
  const int pages = doc->pageCount();

  QPainter painter(printer);
  if (!painter.isActive()) return 0;
  QFont footerFont(QStringLiteral("DejaVu Sans"));
  footerFont.setPointSizeF(8);
  for (int i = 0; i < pages; ++i) {
    if (i > 0) printer->newPage();
    painter.save();
    painter.translate(0, -i * body.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The layout paints what reaches into its clip and counts a paragraph that begins or ends
    // right at a page boundary as reaching into both pages: a line opening a page would be painted
    // at the foot of the page before too, clipped away but kept in the PDF's text. The clip it
    // selects by stops a device pixel short of both boundaries; the painter clips to the body.
    ctx.clip = QRectF(0, i * body.height() + 1, body.width(), body.height() - 2);
    painter.setClipRect(QRectF(0, i * body.height(), body.width(), body.height()));
    doc->documentLayout()->draw(&painter, ctx);
    painter.restore();

    painter.setFont(footerFont);
    const QRectF footerRect(0, body.height(), body.width(), footer);
    painter.drawLine(QPointF(0, footerRect.top() + footer * 0.25),
                     QPointF(body.width(), footerRect.top() + footer * 0.25));
    painter.drawText(footerRect.adjusted(0, footer * 0.3, 0, 0), Qt::AlignRight | Qt::AlignVCenter,
                     TranslateQText(QStringLiteral("Страница %1 из %2")).arg(i + 1).arg(pages));
  }
  return pages;
}

int TCalcReport::PageCount() const {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  SetupA4(printer);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const double footer = kFooterPt * printer.resolution() / 72.0;
  return Layout(&printer, QSizeF(page.width(), page.height() - footer))->pageCount();
}

bool TCalcReport::SavePdf(const QString& path, QString* reason) const {
  const std::string target = QFile::encodeName(path).toStdString();
  try {
    ReplaceFileWith(
        target,
        [&](const std::string& at) {
          // The printer is made, used and released here, so that its file is complete (the PDF
          // trailer written, the file closed) before the check reads it.
          QPrinter printer(QPrinter::HighResolution);
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(QFile::decodeName(at.c_str()));
          SetupA4(printer);
          printer.setCreator(QStringLiteral("Korvex"));
          printer.setDocName(QFileInfo(path).completeBaseName());
          return Render(&printer) > 0;
        },
        [](const std::string& at) { return EndsInPdfTrailer(at); });
  } catch (const WriteError& e) {
    if (reason) *reason = QString::fromStdString(e.reason());
    return false;
  }
  return true;
}

bool TCalcReport::SavePrepared(const QString& path, QString* reason) const {
  QByteArray bytes(kPreparedReportMagic);
  bytes += '\n';
  bytes += PreparedHtml().toUtf8();
  try {
    ReplaceFileContents(QFile::encodeName(path).toStdString(),
                        std::string_view(bytes.constData(), bytes.size()));
  } catch (const WriteError& e) {
    if (reason) *reason = QString::fromStdString(e.reason());
    return false;
  }
  return true;
}

bool TCalcReport::LoadPrepared(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = TranslateQText(QStringLiteral("Не удалось открыть файл %1")).arg(path);
    return false;
  }
  const QByteArray first = f.readLine().trimmed();
  if (first != QByteArray(kPreparedReportMagic)) {
    if (error)
      *error = TranslateQText(QStringLiteral("Файл %1 не является сохраненным отчетом расчета")).arg(path);
    return false;
  }
  constexpr qint64 kMaxReport = 64ll * 1024 * 1024;
  if (f.size() > kMaxReport) {
    if (error) *error = TranslateQText(QStringLiteral("Файл %1 слишком велик для отчета")).arg(path);
    return false;
  }
  prepared_ = QString::fromUtf8(f.readAll());
  embedded_.reset();
  return true;
}

void PrepareA4Printer(QPrinter& printer) { SetupA4(printer); }

}  // namespace korvex
