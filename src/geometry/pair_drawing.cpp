#include "geometry/pair_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

std::string Mm(double x) { return TrimBlank(FormatFixed(8, 3, x)); }

std::string TrimSpace(const std::string& s) {
  const char* space = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

class Sheet {
 public:
  explicit Sheet(PairDrawing& d) : d_(d) {}

  void Line(PairPoint a, PairPoint b, PairLine line) {
    d_.Shapes.emplace_back(PairSegment{a, b, line});
  }
  /// An extension line from `from` through `to` on past it.
  void ExtensionTo(PairPoint from, PairPoint to) {
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    const double beyond = len > 0 ? PairDrawing::kExtensionBeyondUnits * d_.Unit / len : 0;
    Line(from, {to.x + dx * beyond, to.y + dy * beyond}, PairLine::Extension);
  }
  void Circle(PairPoint c, double radius, PairLine line, PairFill fill = PairFill::None) {
    d_.Shapes.emplace_back(PairCircle{c, radius, line, fill});
  }
  void Rect(PairPoint topLeft, double width, double height, PairFill fill) {
    d_.Shapes.emplace_back(PairRect{topLeft, width, height, PairLine::Outline, fill});
  }
  /// The dimension line from `a` to `b` measuring `from1`-`from2`, after its two extension lines.
  void Dimension(PairPoint from1, PairPoint from2, PairPoint a, PairPoint b, const char* name, double value,
                 PairSide side = PairSide::Right) {
    ExtensionTo(from1, a);
    ExtensionTo(from2, b);
    d_.Shapes.emplace_back(PairDimension{a, b, value,
                           std::string(name) + " = " + Mm(value), side, from1, from2});
  }
  void Leader(PairPoint centre, PairPoint tip, PairPoint knee, const char* name, double value) {
    d_.Shapes.emplace_back(PairLeader{tip, knee, value,
                           std::string(name) + " = " + Mm(value), centre});
  }
  void Text(PairPoint at, std::string text, PairAlign align, PairTextStyle style) {
    d_.Shapes.emplace_back(PairText{at, std::move(text), align, style});
  }

 private:
  PairDrawing& d_;
};

}  // namespace

PairDrawing BuildPairDrawing(const CalcState& st, const GeomResult& r, double heightToWidth) {
  PairDrawing d;
  const double aw = st.Aw, da1 = r.Da1, d1 = st.D1, b1 = st.B1, b2 = st.B2;
  const double d2 = st.D2, da2 = r.Da2, dam2 = r.Dam2;
  const bool drawable = aw > 0 && da1 > 0 && d1 > 0 && b1 > 0 && b2 > 0 && d2 > 0 && da2 > 0 && dam2 > 0 &&
                        std::isfinite(aw + da1 + d1 + b1 + b2 + d2 + da2 + dam2) &&
                        std::isfinite(heightToWidth) && heightToWidth > 0;
  if (!drawable) {
    d.Message = TranslateText("Схема передачи строится после геометрического расчета");
    return d;
  }

  // The scale: view 1 needs max(b1, daM2) across and da1/2 + aw + daM2/2 down, view 2 needs
  // max(da1, b2) across; the margins (in sheet units) leave room for the dimensions and for
  // the wheel diameters written left of view 1.
  const double across = PairDrawing::kUnitsAcross, down = across * heightToWidth;
  const double marginUnits = 80, leaderBandUnits = 200;
  const double view1W = std::max(b1, dam2), view2W = std::max(da1, b2);
  const double tall = da1 / 2 + aw + dam2 / 2;
  const double unitsPerMm = std::min((across - leaderBandUnits - 4 * marginUnits) / (view1W + view2W),
                                     (down - 2 * marginUnits) / tall);
  const double u = 1 / unitsPerMm;  // one sheet unit in mm
  d.Unit = u;
  d.Width = across * u;
  d.Height = down * u;
  const double margin = marginUnits * u;
  Sheet sh(d);

  const double top = (d.Height - tall) / 2;
  const double wormY = top + da1 / 2;  // worm axis
  const double wheelY = wormY + aw;    // wheel axis (view 1), wheel centre line (view 2)
  const double c1 = leaderBandUnits * u + margin + view1W / 2;
  const double c2 =
      std::max(c1 + view1W / 2 + 2.5 * margin + view2W / 2, d.Width - 1.5 * margin - view2W / 2);

  // --- view along the wheel axis: the worm lengthwise, the wheel as circles ---
  const PairPoint wheel{c1, wheelY};
  sh.Circle(wheel, da2 / 2, PairLine::Outline, PairFill::Wheel);
  sh.Circle(wheel, dam2 / 2, PairLine::Hidden);
  sh.Circle(wheel, d2 / 2, PairLine::Centre);
  const double left = c1 - b1 / 2, right = left + b1, wormTop = wormY - da1 / 2, wormBottom = wormTop + da1;
  sh.Rect({left, wormTop}, b1, da1, PairFill::Worm);
  // thread flanks along the worm, one per axial pitch, when the pitch is wide enough to show
  const double pitch = r.P1 > 0 ? r.P1 : 0;
  if (pitch > 3 * u)
    for (double x = left + pitch / 2; x < right; x += pitch)
      sh.Line({x, wormTop}, {std::min(x + pitch * 0.35, right), wormBottom}, PairLine::Thread);
  sh.Line({left - 30 * u, wormY}, {right + 30 * u, wormY}, PairLine::Centre);
  sh.Line({c1 - dam2 / 2 - 20 * u, wheelY}, {c1 + dam2 / 2 + 20 * u, wheelY}, PairLine::Centre);
  sh.Line({c1, wormTop - 20 * u}, {c1, wheelY + dam2 / 2 + 20 * u}, PairLine::Centre);

  // b1 above the worm
  const double yB1 = wormTop - 34 * u;
  sh.Dimension({left, wormTop}, {right, wormTop}, {left, yB1}, {right, yB1}, "b1", b1);
  // da1 at the left end of the worm
  const double xDa1 = left - 44 * u;
  sh.Dimension({left, wormTop}, {left, wormBottom}, {xDa1, wormTop}, {xDa1, wormBottom}, "da1", da1,
               PairSide::Left);
  // aw between the axes, right of the wheel
  const double xAw = c1 + std::max(b1 / 2, dam2 / 2) + 40 * u;
  sh.Dimension({right, wormY}, {c1 + dam2 / 2, wheelY}, {xAw, wormY}, {xAw, wheelY}, "aw", aw);
  // daM2 below the wheel, the other wheel diameters as leaders from the left
  const double yd = wheelY + dam2 / 2 + 30 * u;
  sh.Dimension({c1 - dam2 / 2, wheelY}, {c1 + dam2 / 2, wheelY}, {c1 - dam2 / 2, yd}, {c1 + dam2 / 2, yd},
               "daM2", dam2);
  auto leader = [&](double diameter, double angleDeg, const char* name) {
    const double a = angleDeg * std::numbers::pi / 180;
    const PairPoint on{c1 + diameter / 2 * std::cos(a), wheelY + diameter / 2 * std::sin(a)};
    sh.Leader(wheel, on, {c1 - (dam2 / 2 + 28 * u), on.y}, name, diameter);
  };
  leader(da2, 155, "da2");
  leader(d2, 135, "d2");

  // --- view along the worm axis: the worm as circles, the wheel rim in section ---
  const double rimLeft = c2 - b2 / 2, rimRight = rimLeft + b2, rimBottom = wheelY - dam2 / 2 + dam2;
  sh.Rect({rimLeft, wheelY - dam2 / 2}, b2, dam2, PairFill::Wheel);
  const PairPoint worm{c2, wormY};
  sh.Circle(worm, da1 / 2, PairLine::Outline, PairFill::Paper);
  sh.Circle(worm, da1 / 2, PairLine::Outline, PairFill::Worm);
  sh.Circle(worm, d1 / 2, PairLine::Centre);
  sh.Line({c2 - view2W / 2 - 20 * u, wormY}, {c2 + view2W / 2 + 20 * u, wormY}, PairLine::Centre);
  sh.Line({c2 - b2 / 2 - 20 * u, wheelY}, {c2 + b2 / 2 + 20 * u, wheelY}, PairLine::Centre);
  sh.Line({c2, wormY - da1 / 2 - 20 * u}, {c2, rimBottom + 20 * u}, PairLine::Centre);

  const double yB2 = rimBottom + 30 * u;
  sh.Dimension({rimLeft, rimBottom}, {rimRight, rimBottom}, {rimLeft, yB2}, {rimRight, yB2}, "b2", b2);
  const double xD1 = c2 + view2W / 2 + 36 * u;
  sh.Dimension({c2, wormY - d1 / 2}, {c2, wormY + d1 / 2}, {xD1, wormY - d1 / 2}, {xD1, wormY + d1 / 2}, "d1",
               d1);

  // the captions of the views and the title line
  const double captionY = d.Height - 12 * u;
  // Texts of the interface, through the dictionary as the sheets' own.
  sh.Text({c1, captionY}, TranslateText("Вид вдоль оси колеса"), PairAlign::Centre, PairTextStyle::Caption);
  sh.Text({c2, captionY}, TranslateText("Вид вдоль оси червяка"), PairAlign::Centre, PairTextStyle::Caption);
  sh.Text({14 * u, 26 * u},
          TranslateText("Червяк") + " " + TrimSpace(st.TypeWormText) + ", z1 = " + std::to_string(st.Z1) +
              ", z2 = " + std::to_string(st.Z2) + ", m = " + Mm(st.M),
          PairAlign::Left, PairTextStyle::Plain);
  return d;
}

}  // namespace korvex
