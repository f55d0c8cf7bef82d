#include "report/ui/geometry_sheet.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "geometry/geometry_report.h"
#include "report/ui/form_report.h"
#include "report/ui/report_engine.h"
#include "session/finding_text.h"
#include "support/numtext.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

QString Mm(double x) { return QString::fromStdString(TrimBlank(FormatFixed(8, 3, x))); }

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

// A dimension line between a and b with arrows and a text placed beside its middle.
void Dimension(QPainter& p, QPointF a, QPointF b, const QString& text, double arrow, bool textLeft = false) {
  p.drawLine(a, b);
  Arrow(p, a, b, arrow);
  Arrow(p, b, a, arrow);
  const QPointF mid = (a + b) / 2;
  const QFontMetricsF fm(p.font());
  const double w = fm.horizontalAdvance(text);
  const double h = fm.height();
  if (std::abs(a.x() - b.x()) < 1e-6) {  // vertical: text turned along the line
    p.save();
    p.translate(mid.x() + (textLeft ? -h * 0.25 : h * 0.95), mid.y() + w / 2);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), text);
    p.restore();
  } else if (w + 2 * arrow < std::abs(b.x() - a.x())) {
    p.drawText(QPointF(mid.x() - w / 2, mid.y() - h * 0.3), text);
  } else {  // a short span: the text goes beyond its right end
    p.drawLine(b, b + QPointF(w + arrow, 0));
    p.drawText(QPointF(std::max(a.x(), b.x()) + arrow * 0.6, mid.y() - h * 0.3), text);
  }
}

void Extension(QPainter& p, QPointF from, QPointF to) {
  QPen thin = p.pen();
  thin.setWidthF(thin.widthF() * 0.6);
  p.save();
  p.setPen(thin);
  p.drawLine(from, to);
  p.restore();
}

}  // namespace

QImage DrawGearScheme(const CalcState& st, const GeomResult& r, int width) {
  const int height = width * 11 / 20;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const double u = width / 1240.0;  // drawing unit: sizes below are for a 1240 px picture
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(std::max(8, int(std::lround(19 * u))));
  p.setFont(font);
  const QColor ink(20, 30, 60), dim(0, 70, 160), axis(150, 40, 40);
  const QPen outline(ink, 2.4 * u), dimPen(dim, 1.4 * u);
  QPen axisPen(axis, 1.2 * u, Qt::DashDotLine);

  const double aw = st.Aw, da1 = r.Da1, d1 = st.D1, b1 = st.B1, b2 = st.B2;
  const double d2 = st.D2, da2 = r.Da2, dam2 = r.Dam2;
  const bool drawable = aw > 0 && da1 > 0 && d1 > 0 && b1 > 0 && b2 > 0 && d2 > 0 && da2 > 0 && dam2 > 0 &&
                        std::isfinite(aw + da1 + d1 + b1 + b2 + d2 + da2 + dam2);
  if (!drawable) {
    p.setPen(ink);
    p.drawText(image.rect(), Qt::AlignCenter,
               TranslateQText(QStringLiteral("Схема передачи строится после геометрического расчета")));
    return image;
  }

  // Scale: view 1 needs max(B1, daM2) across and da1/2 + aw + daM2/2 down; view 2 needs
  // max(da1, b2) across. Margins leave room for the dimensions.
  const double margin = 80 * u;
  const double leaderBand = 200 * u;  // room for the wheel diameters written left of view 1
  const double view1W = std::max(b1, dam2), view2W = std::max(da1, b2);
  const double tall = da1 / 2 + aw + dam2 / 2;
  const double sx = (width - leaderBand - 4 * margin) / (view1W + view2W);
  const double sy = (height - 2 * margin) / tall;
  const double s = std::min(sx, sy);
  const double arrow = 12 * u;

  const double top = (height - tall * s) / 2;
  const double wormY = top + da1 / 2 * s;  // worm axis
  const double wheelY = wormY + aw * s;    // wheel axis (view 1) / wheel centre line (view 2)
  const double c1 = leaderBand + margin + view1W * s / 2;
  const double c2 =
      std::max(c1 + view1W * s / 2 + 2.5 * margin + view2W * s / 2, width - 1.5 * margin - view2W * s / 2);

  // --- view 1: worm lengthwise, wheel as circles ---
  p.setPen(outline);
  p.setBrush(QColor(236, 240, 248));
  p.drawEllipse(QPointF(c1, wheelY), da2 / 2 * s, da2 / 2 * s);
  p.setBrush(Qt::NoBrush);
  QPen thinOutline(ink, 1.2 * u, Qt::DashLine);
  p.setPen(thinOutline);
  p.drawEllipse(QPointF(c1, wheelY), dam2 / 2 * s, dam2 / 2 * s);
  p.setPen(axisPen);
  p.drawEllipse(QPointF(c1, wheelY), d2 / 2 * s, d2 / 2 * s);
  const QRectF worm(c1 - b1 / 2 * s, wormY - da1 / 2 * s, b1 * s, da1 * s);
  p.setPen(outline);
  p.setBrush(QColor(250, 236, 214));
  p.drawRect(worm);
  p.setBrush(Qt::NoBrush);
  // thread flanks along the worm, one per axial pitch
  const double pitch = r.P1 > 0 ? r.P1 * s : 0;
  if (pitch > 3 * u) {
    QPen threadPen(ink, 1.0 * u);
    p.setPen(threadPen);
    for (double x = worm.left() + pitch / 2; x < worm.right(); x += pitch)
      p.drawLine(QPointF(x, worm.top()), QPointF(std::min(x + pitch * 0.35, worm.right()), worm.bottom()));
  }
  p.setPen(axisPen);
  p.drawLine(QPointF(worm.left() - 30 * u, wormY), QPointF(worm.right() + 30 * u, wormY));
  p.drawLine(QPointF(c1 - dam2 / 2 * s - 20 * u, wheelY), QPointF(c1 + dam2 / 2 * s + 20 * u, wheelY));
  p.drawLine(QPointF(c1, worm.top() - 20 * u), QPointF(c1, wheelY + dam2 / 2 * s + 20 * u));

  p.setPen(dimPen);
  // b1 above the worm
  const double yB1 = worm.top() - 34 * u;
  Extension(p, worm.topLeft(), QPointF(worm.left(), yB1 - 6 * u));
  Extension(p, worm.topRight(), QPointF(worm.right(), yB1 - 6 * u));
  Dimension(p, QPointF(worm.left(), yB1), QPointF(worm.right(), yB1), QStringLiteral("b1 = ") + Mm(b1),
            arrow);
  // da1 at the left end of the worm
  const double xDa1 = worm.left() - 44 * u;
  Extension(p, worm.topLeft(), QPointF(xDa1 - 6 * u, worm.top()));
  Extension(p, worm.bottomLeft(), QPointF(xDa1 - 6 * u, worm.bottom()));
  Dimension(p, QPointF(xDa1, worm.top()), QPointF(xDa1, worm.bottom()), QStringLiteral("da1 = ") + Mm(da1),
            arrow, true);
  // aw between the axes, right of the wheel
  const double xAw = c1 + std::max(b1 / 2, dam2 / 2) * s + 40 * u;
  Extension(p, QPointF(worm.right(), wormY), QPointF(xAw + 6 * u, wormY));
  Extension(p, QPointF(c1 + dam2 / 2 * s, wheelY), QPointF(xAw + 6 * u, wheelY));
  Dimension(p, QPointF(xAw, wormY), QPointF(xAw, wheelY), QStringLiteral("aw = ") + Mm(aw), arrow);
  // wheel diameters as leaders from the left
  const double yd = wheelY + dam2 / 2 * s + 30 * u;
  Extension(p, QPointF(c1 - dam2 / 2 * s, wheelY), QPointF(c1 - dam2 / 2 * s, yd + 6 * u));
  Extension(p, QPointF(c1 + dam2 / 2 * s, wheelY), QPointF(c1 + dam2 / 2 * s, yd + 6 * u));
  Dimension(p, QPointF(c1 - dam2 / 2 * s, yd), QPointF(c1 + dam2 / 2 * s, yd),
            QStringLiteral("daM2 = ") + Mm(dam2), arrow);
  const QFontMetricsF fm(font);
  auto leader = [&](double radius, double angleDeg, const QString& text) {
    const double a = angleDeg * M_PI / 180;
    const QPointF on(c1 + radius * s * std::cos(a), wheelY + radius * s * std::sin(a));
    const QPointF knee(c1 - (dam2 / 2 * s + 28 * u), on.y());
    p.drawLine(on, knee);
    Arrow(p, on, knee, arrow);
    p.drawText(QPointF(knee.x() - fm.horizontalAdvance(text) - 6 * u, knee.y() + fm.ascent() / 3), text);
  };
  leader(da2 / 2, 155, QStringLiteral("da2 = ") + Mm(da2));
  leader(d2 / 2, 135, QStringLiteral("d2 = ") + Mm(d2));

  // --- view 2: worm as circles, wheel rim in section ---
  const QRectF rim(c2 - b2 / 2 * s, wheelY - dam2 / 2 * s, b2 * s, dam2 * s);
  p.setPen(outline);
  p.setBrush(QColor(236, 240, 248));
  p.drawRect(rim);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c2, wormY), da1 / 2 * s, da1 / 2 * s);
  p.setBrush(QColor(250, 236, 214));
  p.drawEllipse(QPointF(c2, wormY), da1 / 2 * s, da1 / 2 * s);
  p.setBrush(Qt::NoBrush);
  p.setPen(axisPen);
  p.drawEllipse(QPointF(c2, wormY), d1 / 2 * s, d1 / 2 * s);
  p.drawLine(QPointF(c2 - std::max(da1, b2) / 2 * s - 20 * u, wormY),
             QPointF(c2 + std::max(da1, b2) / 2 * s + 20 * u, wormY));
  p.drawLine(QPointF(c2 - b2 / 2 * s - 20 * u, wheelY), QPointF(c2 + b2 / 2 * s + 20 * u, wheelY));
  p.drawLine(QPointF(c2, wormY - da1 / 2 * s - 20 * u), QPointF(c2, rim.bottom() + 20 * u));

  p.setPen(dimPen);
  const double yB2 = rim.bottom() + 30 * u;
  Extension(p, rim.bottomLeft(), QPointF(rim.left(), yB2 + 6 * u));
  Extension(p, rim.bottomRight(), QPointF(rim.right(), yB2 + 6 * u));
  Dimension(p, QPointF(rim.left(), yB2), QPointF(rim.right(), yB2), QStringLiteral("b2 = ") + Mm(b2), arrow);
  const double xD1 = c2 + std::max(da1, b2) / 2 * s + 36 * u;
  Extension(p, QPointF(c2, wormY - d1 / 2 * s), QPointF(xD1 + 6 * u, wormY - d1 / 2 * s));
  Extension(p, QPointF(c2, wormY + d1 / 2 * s), QPointF(xD1 + 6 * u, wormY + d1 / 2 * s));
  Dimension(p, QPointF(xD1, wormY - d1 / 2 * s), QPointF(xD1, wormY + d1 / 2 * s),
            QStringLiteral("d1 = ") + Mm(d1), arrow);

  // captions of the views
  p.setPen(ink);
  QFont caption = font;
  caption.setBold(true);
  p.setFont(caption);
  const QString t1 = TranslateQText(QStringLiteral("Вид вдоль оси колеса"));
  const QString t2 = TranslateQText(QStringLiteral("Вид вдоль оси червяка"));
  const QFontMetricsF cm(caption);
  p.drawText(QPointF(c1 - cm.horizontalAdvance(t1) / 2, height - 12 * u), t1);
  p.drawText(QPointF(c2 - cm.horizontalAdvance(t2) / 2, height - 12 * u), t2);
  p.setFont(font);
  const QString kind = TranslateQText(QStringLiteral("Червяк %1, z1 = %2, z2 = %3, m = %4"))
                           .arg(QString::fromStdString(st.TypeWormText).trimmed())
                           .arg(st.Z1)
                           .arg(st.Z2)
                           .arg(Mm(st.M));
  p.drawText(QPointF(14 * u, 26 * u), kind);
  return image;
}

std::optional<ReportValue> GeometrySheetValue(const CalcState& st, const GeomResult& r,
                                              std::string_view name) {
  if (auto v = GeomReportValue(st, r, name)) return v;
  if (name == "SubjectCalc") return ReportValue::Text(st.SubjectCalc);
  if (name == "CourseCalc") {
    std::string lines;
    for (const std::string& line : FindingLines(r.Outcome)) {
      if (!lines.empty()) lines += "\n";
      lines += line;
    }
    return ReportValue::Text(lines);
  }
  return std::nullopt;
}

void SetGeometryScheme(TCalcReport& report, const CalcState& st, const GeomResult& r) {
  report.SetImage(QStringLiteral("scheme"), DrawGearScheme(st, r));
}

bool ShowGeometryReport(QWidget* owner, TCalcReport& report, const CalcState& st, const GeomResult& r) {
  SetGeometryScheme(report, st, r);
  return ShowCalcReport(owner, report, QString::fromLatin1(kGeometryTemplate),
                        [&st, &r](std::string_view name) { return GeometrySheetValue(st, r, name); });
}

}  // namespace korvex
