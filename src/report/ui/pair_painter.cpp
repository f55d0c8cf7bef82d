#include "report/ui/pair_painter.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "support/dictionary.h"
#include "support/replace_file.h"

namespace korvex {

namespace {

// The sheet picture in colours; the drawings of their own sheets in black, as printed.
const QColor kInk(20, 30, 60), kDimension(0, 70, 160), kAxis(150, 40, 40);
// Line widths on paper, mm: the outline thick, thin lines about a third of it.
constexpr double kThickMm = 0.6, kThinMm = 0.25;
// DejaVu Sans: the capitals' height in its em.
constexpr double kCapHeight = 0.729;

class Painter {
 public:
  Painter(QPainter& p, const PairDrawing& d, const QRectF& target)
      : p_(p),
        d_(d),
        origin_(target.topLeft()),
        k_(target.width() / d.Width),
        paper_(k_ * d.Unit),
        colour_(d.Format.empty()) {}

  void operator()(const PairSegment& l) {
    p_.setPen(Pen(l.line));
    p_.drawLine(At(l.a), At(l.b));
  }
  void operator()(const PairCircle& c) {
    p_.setPen(Pen(c.line));
    p_.setBrush(Brush(c.fill));
    p_.drawEllipse(At(c.centre), Px(c.radius), Px(c.radius));
    p_.setBrush(Qt::NoBrush);
  }
  void operator()(const PairArc& a) {
    p_.setPen(Pen(a.line));
    const QPointF c = At(a.centre);
    const QRectF box(c.x() - Px(a.radius), c.y() - Px(a.radius), 2 * Px(a.radius), 2 * Px(a.radius));
    // the sheet's angles run clockwise as seen, Qt's counter-clockwise
    QPainterPath path;
    path.arcMoveTo(box, -a.to);
    path.arcTo(box, -a.to, a.to - a.from);
    p_.drawPath(path);
  }
  void operator()(const PairRect& r) {
    p_.setPen(Pen(r.line));
    p_.setBrush(Brush(r.fill));
    p_.drawRect(QRectF(At(r.topLeft), QSizeF(Px(r.width), Px(r.height))));
    p_.setBrush(Qt::NoBrush);
  }
  void operator()(const PairDimension& dim) {
    p_.setPen(Pen(PairLine::Dimension));
    p_.drawLine(At(dim.lineA), At(dim.lineB));
    if (dim.shelf) {
      p_.drawLine(At(ShelfStart(dim)), At(dim.shelfKnee));
      p_.drawLine(At(dim.shelfKnee), At(dim.shelfEnd));
    }
    Arrow(At(dim.a), At(dim.b));
    Arrow(At(dim.b), At(dim.a));
    Label(dim.label, DimColour());
  }
  void operator()(const PairLeader& l) {
    p_.setPen(Pen(PairLine::Dimension));
    p_.drawLine(At(l.tip), At(l.knee));
    p_.drawLine(At(l.knee), At(l.shelfEnd));
    Arrow(At(l.tip), At(l.knee));
    Label(l.label, DimColour());
  }
  void operator()(const PairText& t) {
    Label(t.label, colour_ ? kInk : Qt::black, t.style == PairTextStyle::Caption);
  }

 private:
  double Px(double mm) const { return mm * k_; }
  QPointF At(PairPoint pt) const { return origin_ + QPointF(Px(pt.x), Px(pt.y)); }
  QColor DimColour() const { return colour_ ? kDimension : Qt::black; }

  QPen Pen(PairLine line) const {
    const QColor ink = colour_ ? kInk : Qt::black;
    QPen pen(ink, kThinMm * paper_);
    pen.setCapStyle(Qt::FlatCap);
    switch (line) {
      case PairLine::Outline:
        pen.setWidthF(kThickMm * paper_);
        pen.setCapStyle(Qt::SquareCap);
        break;
      case PairLine::Hidden:
        pen.setDashPattern({6 / kThinMm, 2 / kThinMm});  // 6 mm dashes, 2 mm gaps
        break;
      case PairLine::Centre:
        pen.setColor(colour_ ? kAxis : Qt::black);
        pen.setDashPattern({15 / kThinMm, 3 / kThinMm, 1.5 / kThinMm, 3 / kThinMm});
        break;
      case PairLine::Thread:
        break;
      case PairLine::Dimension:
      case PairLine::Extension:
        pen.setColor(DimColour());
        break;
    }
    return pen;
  }

  static QBrush Brush(PairFill fill) {
    switch (fill) {
      case PairFill::None:
        return Qt::NoBrush;
      case PairFill::Wheel:
        return QColor(236, 240, 248);
      case PairFill::Worm:
        return QColor(250, 236, 214);
      case PairFill::Paper:
        return Qt::white;
    }
    return Qt::NoBrush;
  }

  /// A filled arrow head at `tip` pointing away from `from`, as long as the paper's arrows.
  void Arrow(QPointF tip, QPointF from) {
    const QPointF dv = tip - from;
    const double len = std::hypot(dv.x(), dv.y()), size = PairDrawing::kArrowMm * paper_;
    if (len <= 0) return;
    const QPointF u = dv / len, n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - u * size + n * size * 0.17);
    head.lineTo(tip - u * size - n * size * 0.17);
    head.closeSubpath();
    p_.fillPath(head, p_.pen().color());
  }

  /// The text on its baseline, its capitals as high as the label says, compressed along the
  /// line where the font would run past the label's box.
  void Label(const PairLabel& l, const QColor& colour, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(std::lround(Px(l.height) / kCapHeight))));
    font.setBold(bold);
    // the pixel size is whole: the text is scaled to the height exactly
    const double exact = Px(l.height) / kCapHeight / font.pixelSize();
    // DejaVu Sans draws the diameter sign U+2300 at the height of its lower-case letters, well
    // under the digits it stands before; its U+2205 is the same sign, a circle crossed by a
    // stroke, as high as the digits: the painter writes that glyph for it.
    const QString text = QString::fromStdString(l.text).replace(QChar(0x2300), QChar(0x2205));
    const QFontMetricsF fm(font);
    const double natural = fm.horizontalAdvance(text) * exact;
    const double box = Px(l.width > 0 ? l.width : LabelWidth(l.text, l.height));
    const double squeeze = natural > box && natural > 0 ? box / natural : 1;
    p_.save();
    p_.setPen(colour);
    p_.setFont(font);
    p_.translate(At(l.at));
    if (l.vertical) p_.rotate(-90);
    p_.scale(exact * squeeze, exact);
    p_.drawText(QPointF(0, 0), text);
    p_.restore();
  }

  QPainter& p_;
  const PairDrawing& d_;
  QPointF origin_;
  double k_;      // device units per model mm
  double paper_;  // device units per paper mm
  bool colour_;
};

}  // namespace

void PaintPairDrawing(QPainter& p, const PairDrawing& d, const QRectF& target) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (d.Empty()) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(8, int(std::lround(target.width() / 60))));
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(target, Qt::AlignCenter, QString::fromStdString(d.Message));
    return;
  }
  Painter painter(p, d, target);
  for (const PairShape& shape : d.Shapes) std::visit(painter, shape);
  p.setBrush(Qt::NoBrush);
}

QImage PairDrawingImage(const PairDrawing& d, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPairDrawing(p, d, QRectF(0, 0, width, height));
  return image;
}

QByteArray PairDrawingPdf(const PairDrawing& d) {
  if (d.Empty() || !(d.PaperWidth > 0) || !(d.PaperHeight > 0))
    throw std::invalid_argument(d.Message.empty() ? TranslateText("Чертеж пуст") : d.Message);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(d.PaperWidth, d.PaperHeight), QPageSize::Millimeter),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setCreator(QStringLiteral("Korvex"));
    pdf.setTitle(QString::fromStdString(DrawingSheetTitle(d.Sheet)));
    QPainter p(&pdf);
    const double w = d.PaperWidth / 25.4 * pdf.resolution(), h = d.PaperHeight / 25.4 * pdf.resolution();
    PaintPairDrawing(p, d, QRectF(0, 0, w, h));
    p.end();
  }
  return bytes;
}

void WritePairDrawingPdf(const PairDrawing& d, const std::string& path) {
  const QByteArray bytes = PairDrawingPdf(d);
  ReplaceFileContents(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace korvex
