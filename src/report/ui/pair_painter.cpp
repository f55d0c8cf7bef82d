#include "report/ui/pair_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvex {

namespace {

const QColor kInk(20, 30, 60), kDimension(0, 70, 160), kAxis(150, 40, 40);

// Arrow head at `tip` pointing away from `from`.
void Arrow(QPainter& p, QPointF tip, QPointF from, double size) {
  const QPointF d = tip - from;
  const double len = std::hypot(d.x(), d.y());
  if (len <= 0) return;
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip - u * size + n * size * 0.3);
  head.lineTo(tip - u * size - n * size * 0.3);
  head.closeSubpath();
  p.fillPath(head, p.pen().color());
}

class Painter {
 public:
  Painter(QPainter& p, const PairDrawing& d, int width)
      : p_(p), s_(width / d.Width), u_(width / PairDrawing::kUnitsAcross), arrow_(d.ArrowUnits * u_) {
    font_ = QFont(QStringLiteral("DejaVu Sans"));
    font_.setPixelSize(std::max(8, int(std::lround(d.TextUnits * u_))));
    caption_ = font_;
    caption_.setBold(true);
  }

  const QFont& Font() const { return font_; }

  void operator()(const PairSegment& l) {
    p_.setPen(Pen(l.line));
    p_.drawLine(At(l.a), At(l.b));
  }
  void operator()(const PairCircle& c) {
    p_.setPen(Pen(c.line));
    p_.setBrush(Brush(c.fill));
    p_.drawEllipse(At(c.centre), Px(c.radius), Px(c.radius));
  }
  void operator()(const PairRect& r) {
    p_.setPen(Pen(r.line));
    p_.setBrush(Brush(r.fill));
    p_.drawRect(QRectF(At(r.topLeft), QSizeF(Px(r.width), Px(r.height))));
  }
  // The dimension line with its arrows, the text beside its middle.
  void operator()(const PairDimension& dim) {
    p_.setPen(Pen(PairLine::Dimension));
    p_.setFont(font_);
    const QPointF a = At(dim.a), b = At(dim.b);
    const QString text = QString::fromStdString(dim.text);
    p_.drawLine(a, b);
    Arrow(p_, a, b, arrow_);
    Arrow(p_, b, a, arrow_);
    const QPointF mid = (a + b) / 2;
    const QFontMetricsF fm(font_);
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    if (std::abs(a.x() - b.x()) < 1e-6) {  // vertical: the text turned along the line
      p_.save();
      p_.translate(mid.x() + (dim.textSide == PairSide::Left ? -h * 0.25 : h * 0.95), mid.y() + w / 2);
      p_.rotate(-90);
      p_.drawText(QPointF(0, 0), text);
      p_.restore();
    } else if (w + 2 * arrow_ < std::abs(b.x() - a.x())) {
      p_.drawText(QPointF(mid.x() - w / 2, mid.y() - h * 0.3), text);
    } else {  // a short span: the text goes beyond its right end
      p_.drawLine(b, b + QPointF(w + arrow_, 0));
      p_.drawText(QPointF(std::max(a.x(), b.x()) + arrow_ * 0.6, mid.y() - h * 0.3), text);
    }
  }
  void operator()(const PairLeader& l) {
    p_.setPen(Pen(PairLine::Dimension));
    p_.setFont(font_);
    const QPointF on = At(l.tip), knee = At(l.knee);
    const QString text = QString::fromStdString(l.text);
    const QFontMetricsF fm(font_);
    p_.drawLine(on, knee);
    Arrow(p_, on, knee, arrow_);
    p_.drawText(QPointF(knee.x() - fm.horizontalAdvance(text) - 6 * u_, knee.y() + fm.ascent() / 3), text);
  }
  void operator()(const PairText& t) {
    p_.setPen(kInk);
    const QFont& font = t.style == PairTextStyle::Caption ? caption_ : font_;
    p_.setFont(font);
    const QString text = QString::fromStdString(t.text);
    QPointF at = At(t.at);
    if (t.align == PairAlign::Centre) at.rx() -= QFontMetricsF(font).horizontalAdvance(text) / 2;
    p_.drawText(at, text);
  }

 private:
  double Px(double mm) const { return mm * s_; }
  QPointF At(PairPoint pt) const { return QPointF(Px(pt.x), Px(pt.y)); }

  QPen Pen(PairLine line) const {
    switch (line) {
      case PairLine::Outline:
        return QPen(kInk, 2.4 * u_);
      case PairLine::Hidden:
        return QPen(kInk, 1.2 * u_, Qt::DashLine);
      case PairLine::Centre:
        return QPen(kAxis, 1.2 * u_, Qt::DashDotLine);
      case PairLine::Thread:
        return QPen(kInk, 1.0 * u_);
      case PairLine::Dimension:
        return QPen(kDimension, 1.4 * u_);
      case PairLine::Extension:
        return QPen(kDimension, 1.4 * u_ * 0.6);
    }
    return QPen(kInk);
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

  QPainter& p_;
  double s_;      // pixels per mm
  double u_;      // pixels per sheet unit
  double arrow_;  // arrow length, pixels
  QFont font_, caption_;
};

}  // namespace

void PaintPairDrawing(QPainter& p, const PairDrawing& d, int width, int height) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (d.Empty()) {
    const double u = width / PairDrawing::kUnitsAcross;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(8, int(std::lround(d.TextUnits * u))));
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QString::fromStdString(d.Message));
    return;
  }
  Painter painter(p, d, width);
  p.setFont(painter.Font());
  for (const PairShape& shape : d.Shapes) std::visit(painter, shape);
  p.setBrush(Qt::NoBrush);
}

QImage PairDrawingImage(const PairDrawing& d, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPairDrawing(p, d, width, height);
  return image;
}

}  // namespace korvex
