#include "geometry/pair_drawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>

#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

constexpr double kPi = std::numbers::pi;

// Paper sizes of the drawings, mm.
constexpr double kTextMm = 3.5;       // dimension texts, tables, notes (standard height 3.5)
constexpr double kSheetTextMm = 2.5;  // dimension texts of the calculation sheet's picture
constexpr double kCaptionMm = 5;      // captions of the views, values of the title block
constexpr double kTitleMm = 7;        // the part's name in the title block
constexpr double kFirstDimMm = 10;    // first dimension line from the contour
constexpr double kNextDimMm = 8;      // between parallel dimension lines
constexpr double kAxisOverrunMm = 4;  // centre lines run past the contour
constexpr double kHatchStepMm = 4;    // spacing of the section hatching
constexpr double kTextGapMm = 0.8;    // a text's descenders above its dimension line or shelf
constexpr double kClearMm = 0.6;      // free margin kept round a text's box

std::string Mm(double x) { return TrimBlank(FormatFixed(8, 3, x)); }

/// A size as a drawing writes it: in millimetres without the unit (ГОСТ 2.307-2011, 4.7), with
/// the decimals the calculation gives (three at most) and no trailing zeros (as ASME Y14.5M,
/// 1.6.1 (b), (c) puts it for millimetre sizes without a tolerance; a tolerance, which would ask
/// for its zeros, is not written here), with the decimal comma of the standard's own examples
/// ("41,5", 6.4 a); the sign "⌀" before a diameter (5.38) and the letter R before a radius (as
/// the standard's figures of radii show it, 5.37; the search found no clause of its own for it).
enum class SizeKind { Length, Diameter, Radius };
std::string DrawingSize(SizeKind kind, double x) {
  std::string t = StripZeros(Mm(x));
  std::replace(t.begin(), t.end(), '.', ',');
  return (kind == SizeKind::Diameter ? "⌀" : kind == SizeKind::Radius ? "R" : "") + t;
}

/// The kind of a size by its symbol: the diameters are the d's of the pair (d1, da1, df1, d2,
/// da2, df2, daM2), the radii the r's (ra2).
SizeKind KindOf(std::string_view symbol) {
  if (!symbol.empty() && symbol.front() == 'd') return SizeKind::Diameter;
  if (!symbol.empty() && symbol.front() == 'r') return SizeKind::Radius;
  return SizeKind::Length;
}

std::string TrimSpace(const std::string& s) {
  const char* space = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

double Rad(double deg) { return deg * kPi / 180; }
double Deg(double rad) { return rad * 180 / kPi; }

// ---------------------------------------------------------------------------------------------
// Geometry of the boxes and lines the texts keep clear of.

struct Seg {
  PairPoint a, b;
  int owner = -1;  // index of the shape whose own line this is (its text ignores it)
};

/// Whether the segment a-b passes through the box (Liang-Barsky clipping).
bool SegmentHitsBox(PairPoint a, PairPoint b, const PairBox& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

PairBox Grow(PairBox b, double by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

/// The arc as a chain of short chords (fine enough for a text's margin).
void ArcChords(PairPoint c, double r, double from, double to, int owner, std::vector<Seg>& out) {
  const int n = std::max(8, int(std::ceil((to - from) / 5)));
  PairPoint prev{c.x + r * std::cos(Rad(from)), c.y + r * std::sin(Rad(from))};
  for (int i = 1; i <= n; ++i) {
    const double a = Rad(from + (to - from) * i / n);
    const PairPoint p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    out.push_back({prev, p, owner});
    prev = p;
  }
}

/// Cuts a text to the advance `maxW`, ending it with an ellipsis where it was cut.
std::string FitText(const std::string& text, double height, double maxW) {
  if (LabelWidth(text, height) <= maxW) return text;
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    std::string next = out;
    AppendUtf8(next, NextUtf8(text, pos));
    if (LabelWidth(next + "…", height) > maxW) break;
    out = std::move(next);
  }
  return out + "…";
}

// ---------------------------------------------------------------------------------------------
// The builder: shapes in model mm, with the candidate places of each text.

/// Where a text may stand, with the lines that go with it there.
struct Place {
  PairPoint at;
  PairPoint p1, p2, p3;  // dimension: line ends; leader: tip, knee, shelf end
  bool shelf = false;    // dimension: the text horizontal on a shelf from p3 to p4
  PairPoint p4;
};

struct Slot {
  size_t shape;
  std::vector<Place> places;
};

class Builder {
 public:
  /// `named`: the dimension texts name their sizes ("d2 = 200.000"), as the picture of the
  /// calculation sheet does beside its table of values; otherwise they are written as a drawing
  /// writes them ("⌀200").
  explicit Builder(double unit, double textMm = kTextMm, bool named = false)
      : u(unit), textMm(textMm), named(named) {}

  const double u;       // model mm per paper mm
  const double textMm;  // height of the dimension texts on paper
  const bool named;
  std::vector<PairShape> shapes;
  std::vector<Slot> slots;
  std::vector<PairBox> keepOut;  // areas no movable text may enter (table, title block)

  double P(double paperMm) const { return paperMm * u; }

  void Line(PairPoint a, PairPoint b, PairLine line) { shapes.emplace_back(PairSegment{a, b, line}); }
  void Circle(PairPoint c, double r, PairLine line, PairFill fill = PairFill::None) {
    shapes.emplace_back(PairCircle{c, r, line, fill});
  }
  void Arc(PairPoint c, double r, double from, double to, PairLine line) {
    if (to - from > 1e-9 && r > 0) shapes.emplace_back(PairArc{c, r, from, to, line});
  }
  void Rect(PairPoint tl, double w, double h, PairLine line, PairFill fill) {
    shapes.emplace_back(PairRect{tl, w, h, line, fill});
  }
  /// The text of a dimension of the size `symbol` of `value` mm.
  std::string SizeText(const char* symbol, double value) const {
    return named ? std::string(symbol) + " = " + Mm(value) : DrawingSize(KindOf(symbol), value);
  }
  PairLabel Label(std::string text, double paperHeight, bool vertical = false) const {
    return PairLabel{{}, std::move(text), P(paperHeight), vertical};
  }
  /// A fixed text (cells of tables and of the title block): its place is its own.
  void FixedText(PairPoint at, std::string text, double paperHeight,
                 PairTextStyle style = PairTextStyle::Plain) {
    PairLabel l = Label(std::move(text), paperHeight);
    l.at = at;
    shapes.emplace_back(PairText{l, style});
  }
  /// A fixed text in a cell `paperWidth` wide: condensed to it where its own advance is wider,
  /// down to 0.6 of it (about the narrow type beside the normal one); cut beyond that.
  void FittedText(PairPoint at, const std::string& text, double paperHeight, double paperWidth,
                  PairTextStyle style = PairTextStyle::Plain) {
    constexpr double kNarrowest = 0.6;
    const double own = LabelWidth(text, paperHeight);
    PairLabel l =
        Label(own * kNarrowest > paperWidth ? FitText(text, paperHeight, paperWidth / kNarrowest) : text,
              paperHeight);
    l.at = at;
    if (LabelWidth(l.text, paperHeight) > paperWidth) l.width = P(paperWidth);
    shapes.emplace_back(PairText{l, style});
  }
  /// A caption centred over `centreX` with its baseline near `y`; moved up or down where taken.
  void Caption(double centreX, double y, std::string text, double height = kCaptionMm) {
    PairLabel l = Label(std::move(text), height);
    const double w = LabelWidth(l.text, l.height);
    Slot s{shapes.size(), {}};
    for (double dy : {0.0, 3.0, -3.0, 6.0, -6.0, 9.0, 12.0})
      for (double dx : {0.0, -10.0, 10.0, -20.0, 20.0})
        s.places.push_back({{centreX - w / 2 + P(dx), y + P(dy)}, {}, {}, {}, false, {}});
    l.at = s.places.front().at;
    shapes.emplace_back(PairText{l, PairTextStyle::Caption});
    slots.push_back(std::move(s));
  }

  /// The linear dimension of from1-from2 with its line through a-b (horizontal or vertical),
  /// after its two extension lines; the text on the line's outer side, at the middle or off it.
  void Dimension(PairPoint from1, PairPoint from2, PairPoint a, PairPoint b, const char* name, double value) {
    Extension(from1, a);
    Extension(from2, b);
    const bool vertical = std::abs(a.x - b.x) < std::abs(a.y - b.y);
    if (vertical ? a.y > b.y : a.x > b.x) std::swap(a, b), std::swap(from1, from2);
    PairLabel l = Label(SizeText(name, value), textMm, vertical);
    const double w = LabelWidth(l.text, l.height), h = l.height, gap = P(kTextGapMm) + 0.25 * h;
    const double arrow = P(PairDrawing::kArrowMm);
    Slot s{shapes.size(), {}};
    // The side of the line away from the part: the text stands there.
    if (!vertical) {
      const bool above = a.y <= from1.y;  // the line runs above the part
      const double base = above ? a.y - gap : a.y + gap + h;
      const double span = b.x - a.x;
      for (double t : {0.5, 0.35, 0.65, 0.2, 0.8, 0.1, 0.9}) {
        const double x = a.x + t * span - w / 2;
        if (x < a.x + arrow || x + w > b.x - arrow) continue;
        s.places.push_back({{x, base}, a, b, {}, false, {}});
      }
      for (double extra : {0.0, 4.0, 8.0}) {
        const double xr = b.x + arrow + P(1 + extra);
        s.places.push_back({{xr, base}, a, {xr + w + P(1), b.y}, {}, false, {}});
        const double xl = a.x - arrow - P(1 + extra) - w;
        s.places.push_back({{xl, base}, {xl - P(1), a.y}, b, {}, false, {}});
      }
      const double other = above ? a.y + gap + h : a.y - gap;  // the part's side, last
      for (double t : {0.5, 0.3, 0.7})
        if (a.x + t * span - w / 2 >= a.x + arrow && a.x + t * span + w / 2 <= b.x - arrow)
          s.places.push_back({{a.x + t * span - w / 2, other}, a, b, {}, false, {}});
    } else {
      // A vertical text reads upwards, its capitals toward -x.
      const bool left = a.x <= from1.x;
      const double base = left ? a.x - gap : a.x + gap + h;
      const double span = b.y - a.y;
      for (double t : {0.5, 0.35, 0.65, 0.2, 0.8, 0.1, 0.9}) {
        const double y = a.y + t * span + w / 2;  // the text's start, at its lower end
        if (y - w < a.y + arrow || y > b.y - arrow) continue;
        s.places.push_back({{base, y}, a, b, {}, false, {}});
      }
      for (double extra : {0.0, 4.0, 8.0}) {
        const double yb = b.y + arrow + P(1 + extra) + w;
        s.places.push_back({{base, yb}, a, {b.x, yb + P(1)}, {}, false, {}});
        const double yt = a.y - arrow - P(1 + extra);
        s.places.push_back({{base, yt}, {a.x, yt - w - P(1)}, b, {}, false, {}});
      }
      // a shelf from either end of the line, away from the part, the text upright on it
      for (bool top : {true, false})
        for (double out : {4.0, 9.0}) {
          const PairPoint end = top ? a : b;
          const double dy = top ? -P(out) : P(out);
          const PairPoint knee{left ? end.x - P(out) : end.x + P(out), end.y + dy};
          const double shelfEnd = left ? knee.x - w - P(2) : knee.x + w + P(2);
          const double textX = left ? shelfEnd + P(1) : knee.x + P(1);
          Place pl{{textX, knee.y - gap}, a, b, knee, true, {shelfEnd, knee.y}};
          s.places.push_back(pl);
        }
      const double other = left ? a.x + gap + h : a.x - gap;
      for (double t : {0.5, 0.3, 0.7})
        if (a.y + t * span - w / 2 >= a.y + arrow && a.y + t * span + w / 2 <= b.y - arrow)
          s.places.push_back({{other, a.y + t * span + w / 2}, a, b, {}, false, {}});
    }
    if (s.places.empty())
      s.places.push_back({{b.x + arrow, vertical ? b.y + w : a.y - gap}, a, b, {}, false, {}});
    l.at = s.places.front().at;
    PairDimension d{a,     b,  value, l,   from1, from2, s.places.front().p1, s.places.front().p2,
                    false, {}, {},    name};
    shapes.emplace_back(d);
    slots.push_back(std::move(s));
  }

  /// A leader naming a diameter (or, with `radius`, a radius) of the circle about `centre`
  /// through `tips`: the first free of the tips at the angles given, its knee `out` from the
  /// circle along the radius, the shelf and text toward the outside.
  void Leader(PairPoint centre, double r, const std::vector<double>& angles, double outMm, const char* name,
              double value, bool radius, bool inward = false) {
    PairLabel l = Label(
        named ? SizeText(name, value) : DrawingSize(radius ? SizeKind::Radius : SizeKind::Diameter, value),
        textMm);
    const double w = LabelWidth(l.text, l.height), gap = P(kTextGapMm) + 0.25 * l.height;
    Slot s{shapes.size(), {}};
    for (double outStep : {0.0, 6.0, 12.0})
      for (double deg : angles) {
        const double c = std::cos(Rad(deg)), sn = std::sin(Rad(deg));
        const PairPoint tip{centre.x + r * c, centre.y + r * sn};
        const double reach = inward ? r - P(outMm + outStep) : r + P(outMm + outStep);
        const PairPoint knee{centre.x + reach * c, centre.y + reach * sn};
        const bool toLeft = inward ? c > 0 : c < 0;
        for (bool leftShelf : {toLeft, !toLeft}) {
          const double end = leftShelf ? knee.x - w - P(2) : knee.x + w + P(2);
          const double textX = leftShelf ? end + P(1) : knee.x + P(1);
          s.places.push_back({{textX, knee.y - gap}, tip, knee, {end, knee.y}, false, {}});
        }
      }
    const Place& f = s.places.front();
    l.at = f.at;
    shapes.emplace_back(PairLeader{f.p1, f.p2, f.p3, value, l, centre, radius, name});
    slots.push_back(std::move(s));
  }

  /// Thin hatching at 45 degrees over the rectangle, outside the discs given.
  void Hatch(const PairBox& rect, const std::vector<std::pair<PairPoint, double>>& discs) {
    const double step = P(kHatchStepMm) * std::sqrt(2.0);
    // lines y = x - c (falling to the right on the sheet as y grows downwards)
    const double cMin = rect.x0 - rect.y1, cMax = rect.x1 - rect.y0;
    for (double c = cMin + step / 2; c < cMax; c += step) {
      double x0 = std::max(rect.x0, rect.y0 + c), x1 = std::min(rect.x1, rect.y1 + c);
      if (x1 - x0 <= 1e-9) continue;
      std::vector<std::pair<double, double>> spans{{x0, x1}};
      for (const auto& [o, r] : discs) {
        // (x - o.x)^2 + (x - c - o.y)^2 = r^2
        const double k = c + o.y;
        const double A = 2, B = -2 * (o.x + k), C = o.x * o.x + k * k - r * r;
        const double disc = B * B - 4 * A * C;
        if (disc <= 0) continue;
        const double e0 = (-B - std::sqrt(disc)) / (2 * A), e1 = (-B + std::sqrt(disc)) / (2 * A);
        std::vector<std::pair<double, double>> next;
        for (auto [s0, s1] : spans) {
          if (e1 <= s0 || e0 >= s1) {
            next.push_back({s0, s1});
            continue;
          }
          if (e0 > s0) next.push_back({s0, e0});
          if (e1 < s1) next.push_back({e1, s1});
        }
        spans = std::move(next);
      }
      for (auto [s0, s1] : spans)
        if (s1 - s0 > P(0.5)) Line({s0, s0 - c}, {s1, s1 - c}, PairLine::Thread);
    }
  }

 private:
  void Extension(PairPoint from, PairPoint to) {
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    const double beyond = len > 0 ? P(PairDrawing::kExtensionBeyondMm) / len : 0;
    Line(from, {to.x + dx * beyond, to.y + dy * beyond}, PairLine::Extension);
  }
};

// ---------------------------------------------------------------------------------------------
// Moving shapes and measuring them.

PairPoint Moved(PairPoint p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

void MoveShapes(std::vector<PairShape>& shapes, std::vector<Slot>& slots, size_t from, double dx, double dy) {
  auto mv = [&](PairPoint& p) { p = Moved(p, dx, dy); };
  for (size_t i = from; i < shapes.size(); ++i)
    std::visit(
        [&](auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, PairSegment>) mv(s.a), mv(s.b);
          if constexpr (std::is_same_v<T, PairCircle> || std::is_same_v<T, PairArc>) mv(s.centre);
          if constexpr (std::is_same_v<T, PairRect>) mv(s.topLeft);
          if constexpr (std::is_same_v<T, PairDimension>)
            mv(s.a), mv(s.b), mv(s.from1), mv(s.from2), mv(s.lineA), mv(s.lineB), mv(s.label.at),
                mv(s.shelfKnee), mv(s.shelfEnd);
          if constexpr (std::is_same_v<T, PairLeader>)
            mv(s.tip), mv(s.knee), mv(s.shelfEnd), mv(s.centre), mv(s.label.at);
          if constexpr (std::is_same_v<T, PairText>) mv(s.label.at);
        },
        shapes[i]);
  for (Slot& s : slots)
    if (s.shape >= from)
      for (Place& p : s.places) mv(p.at), mv(p.p1), mv(p.p2), mv(p.p3), mv(p.p4);
}

struct Extent {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  void Add(PairPoint p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  void AddBox(const PairBox& b) { Add(PairPoint{b.x0, b.y0}), Add(PairPoint{b.x1, b.y1}); }
  double W() const { return x1 - x0; }
  double H() const { return y1 - y0; }
};

Extent ExtentOf(const std::vector<PairShape>& shapes, size_t from = 0) {
  Extent e;
  for (size_t i = from; i < shapes.size(); ++i)
    std::visit(
        [&](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, PairSegment>) e.Add(s.a), e.Add(s.b);
          if constexpr (std::is_same_v<T, PairCircle>)
            e.Add(PairPoint{s.centre.x - s.radius, s.centre.y - s.radius}),
                e.Add(PairPoint{s.centre.x + s.radius, s.centre.y + s.radius});
          if constexpr (std::is_same_v<T, PairArc>) {
            std::vector<Seg> chords;
            ArcChords(s.centre, s.radius, s.from, s.to, -1, chords);
            for (const Seg& c : chords) e.Add(c.a), e.Add(c.b);
          }
          if constexpr (std::is_same_v<T, PairRect>)
            e.Add(s.topLeft), e.Add(PairPoint{s.topLeft.x + s.width, s.topLeft.y + s.height});
          if constexpr (std::is_same_v<T, PairDimension>) {
            e.Add(s.lineA), e.Add(s.lineB), e.AddBox(LabelBox(s.label));
            if (s.shelf) e.Add(s.shelfKnee), e.Add(s.shelfEnd);
          }
          if constexpr (std::is_same_v<T, PairLeader>)
            e.Add(s.tip), e.Add(s.knee), e.Add(s.shelfEnd), e.AddBox(LabelBox(s.label));
          if constexpr (std::is_same_v<T, PairText>) e.AddBox(LabelBox(s.label));
        },
        shapes[i]);
  return e;
}

// ---------------------------------------------------------------------------------------------
// Placing the texts: each in turn at the first of its places where its box, grown by a margin,
// meets no line of the drawing, no text placed before it and no area kept free, and where the
// lines that go with it there cross no text placed before it.

/// The lines of one shape that a text keeps clear of, as segments; `owner` marks the lines of a
/// dimension or leader as its own (-1 for the lines of the parts, which belong to no text).
void ShapeLines(const PairShape& shape, int owner, std::vector<Seg>& out) {
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, PairSegment>) out.push_back({s.a, s.b, -1});
        if constexpr (std::is_same_v<T, PairCircle>) ArcChords(s.centre, s.radius, 0, 360, -1, out);
        if constexpr (std::is_same_v<T, PairArc>) ArcChords(s.centre, s.radius, s.from, s.to, -1, out);
        if constexpr (std::is_same_v<T, PairRect>) {
          const PairPoint a = s.topLeft, b{a.x + s.width, a.y}, c{b.x, a.y + s.height}, d{a.x, c.y};
          out.insert(out.end(), {{a, b, -1}, {b, c, -1}, {c, d, -1}, {d, a, -1}});
        }
        if constexpr (std::is_same_v<T, PairDimension>) {
          out.push_back({s.lineA, s.lineB, owner});
          if (s.shelf)
            out.push_back({ShelfStart(s), s.shelfKnee, owner}),
                out.push_back({s.shelfKnee, s.shelfEnd, owner});
        }
        if constexpr (std::is_same_v<T, PairLeader>)
          out.push_back({s.tip, s.knee, owner}), out.push_back({s.knee, s.shelfEnd, owner});
      },
      shape);
}

/// Segments with the boxes round them, to pass over at once those far from a text's box.
class SegmentSet {
 public:
  void Add(const Seg& s) {
    segs_.push_back(s);
    // wide enough that a segment passed over can never be one the clipping test finds touching
    const double slack = 1e-9 * (std::abs(s.a.x) + std::abs(s.b.x) + std::abs(s.a.y) + std::abs(s.b.y));
    bounds_.push_back({std::min(s.a.x, s.b.x) - slack, std::min(s.a.y, s.b.y) - slack,
                       std::max(s.a.x, s.b.x) + slack, std::max(s.a.y, s.b.y) + slack});
  }
  /// How many of the segments pass through the box.
  int Hits(const PairBox& box) const {
    const double slack = 1e-9 * (std::abs(box.x0) + std::abs(box.x1) + std::abs(box.y0) + std::abs(box.y1));
    const PairBox near = Grow(box, slack);
    int n = 0;
    for (size_t i = 0; i < segs_.size(); ++i) {
      const PairBox& r = bounds_[i];
      if (r.x1 < near.x0 || r.x0 > near.x1 || r.y1 < near.y0 || r.y0 > near.y1) continue;
      n += SegmentHitsBox(segs_[i].a, segs_[i].b, box) ? 1 : 0;
    }
    return n;
  }

 private:
  std::vector<Seg> segs_;
  std::vector<PairBox> bounds_;
};

}  // namespace

PairPoint ShelfStart(const PairDimension& d) {
  return std::hypot(d.shelfKnee.x - d.a.x, d.shelfKnee.y - d.a.y) <
                 std::hypot(d.shelfKnee.x - d.b.x, d.shelfKnee.y - d.b.y)
             ? d.a
             : d.b;
}

namespace {

PairLabel* LabelOf(PairShape& s) {
  if (auto* d = std::get_if<PairDimension>(&s)) return &d->label;
  if (auto* l = std::get_if<PairLeader>(&s)) return &l->label;
  if (auto* t = std::get_if<PairText>(&s)) return &t->label;
  return nullptr;
}

void Apply(PairShape& s, const Place& p) {
  if (auto* d = std::get_if<PairDimension>(&s)) {
    d->label.at = p.at, d->lineA = p.p1, d->lineB = p.p2;
    d->shelf = p.shelf;
    d->label.vertical = !p.shelf && std::abs(d->a.x - d->b.x) < std::abs(d->a.y - d->b.y);
    if (p.shelf) d->shelfKnee = p.p3, d->shelfEnd = p.p4;
  } else if (auto* l = std::get_if<PairLeader>(&s)) {
    l->label.at = p.at, l->tip = p.p1, l->knee = p.p2, l->shelfEnd = p.p3;
  } else if (auto* t = std::get_if<PairText>(&s)) {
    t->label.at = p.at;
  }
}

/// Returns how many texts were left touching something (0: all free).
int PlaceTexts(Builder& b, const PairBox& area) {
  int left = 0;
  const double clear = b.P(kClearMm);
  std::vector<bool> movable(b.shapes.size(), false);
  for (const Slot& s : b.slots) movable[s.shape] = true;
  std::vector<PairBox> placed;  // boxes of the texts in place
  for (size_t i = 0; i < b.shapes.size(); ++i)
    if (!movable[i])
      if (PairLabel* l = LabelOf(b.shapes[i])) placed.push_back(LabelBox(*l));
  // The lines of the parts stay where they are: gathered once. The lines of each dimension and
  // leader follow its text, so they are gathered again as its text is placed.
  SegmentSet fixed;
  std::vector<std::vector<Seg>> own(b.shapes.size());
  {
    std::vector<Seg> segs;
    for (size_t i = 0; i < b.shapes.size(); ++i) {
      segs.clear();
      ShapeLines(b.shapes[i], int(i), segs);
      for (const Seg& s : segs)
        if (movable[i] && s.owner == int(i))
          own[i].push_back(s);
        else
          fixed.Add(s);
    }
  }

  std::vector<Seg> trialLines;
  for (const Slot& slot : b.slots) {
    PairShape& shape = b.shapes[slot.shape];
    int best = -1, bestScore = std::numeric_limits<int>::max();
    for (size_t k = 0; k < slot.places.size() && bestScore > 0; ++k) {
      PairShape trial = shape;
      Apply(trial, slot.places[k]);
      const PairBox box = Grow(LabelBox(*LabelOf(trial)), clear);
      int score = 0;
      if (box.x0 < area.x0 || box.x1 > area.x1 || box.y0 < area.y0 || box.y1 > area.y1) score += 5;
      for (const PairBox& k2 : b.keepOut) score += box.Overlaps(k2) ? 5 : 0;
      for (const PairBox& p : placed) score += box.Overlaps(p) ? 3 : 0;
      // the shape's own lines as tried must not cross the texts in place
      trialLines.clear();
      ShapeLines(trial, int(slot.shape), trialLines);
      for (const Seg& s : trialLines)
        for (const PairBox& p : placed) score += SegmentHitsBox(s.a, s.b, Grow(p, clear / 2)) ? 2 : 0;
      // the text must keep clear of the lines of the parts and of the other dimensions as they
      // are now
      score += fixed.Hits(box);
      for (size_t j = 0; j < own.size(); ++j)
        if (j != slot.shape)
          for (const Seg& s : own[j]) score += SegmentHitsBox(s.a, s.b, box) ? 1 : 0;
      if (score < bestScore) bestScore = score, best = int(k);
    }
    if (best >= 0) Apply(shape, slot.places[size_t(best)]);
    if (bestScore > 0) ++left;
    placed.push_back(LabelBox(*LabelOf(shape)));
    own[slot.shape].clear();
    ShapeLines(shape, int(slot.shape), own[slot.shape]);
  }
  return left;
}

// ---------------------------------------------------------------------------------------------
// The sizes of the pair and the views.

struct Sizes {
  double aw, da1, d1, df1, b1, b2, d2, da2, df2, dam2, ra2, rf2, p1, s, m, ha, c1, alfx;
};

std::optional<Sizes> SizesOf(const CalcState& st, const GeomResult& r) {
  Sizes z{st.Aw,  r.Da1, st.D1, r.Df1, st.B1,       st.B2, st.D2,        r.Da2, r.Df2,
          r.Dam2, r.Ra2, r.Rf2, r.P1,  st.S * st.M, st.M,  st.Ha * st.M, r.C1,  st.Alfx};
  const double all[] = {z.aw, z.da1, z.d1, z.df1, z.b1, z.b2, z.d2, z.da2, z.df2, z.dam2, z.ra2, z.rf2, z.m};
  for (double v : all)
    if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
  if (!std::isfinite(z.p1 + z.s + z.ha + z.c1 + z.alfx)) return std::nullopt;
  // the sizes of a body that can be drawn: the wheel's throat inside its outside diameter
  if (!(z.dam2 >= z.da2) || !(z.aw > z.ra2) || !(z.da1 > z.df1)) return std::nullopt;
  return z;
}

/// The rim of the wheel in its axial section on one side of its axis: the side faces from the
/// axis out to daM2, the flats of the outside diameter, the throat arc of radius ra2 and the
/// root arc of radius rf2 about the worm axis, the reference arc; the hatching of the section
/// (with `hatch`) between the root arc and the axis. `sign` -1: the rim above the axis (the
/// worm axis at wheelAxis.y - aw), +1 below it.
void RimSection(Builder& b, const Sizes& z, PairPoint wheelAxis, int sign, bool hatch) {
  const double cx = wheelAxis.x, half = z.b2 / 2;
  const PairPoint worm{cx, wheelAxis.y + sign * z.aw};
  const double yOut = wheelAxis.y + sign * z.dam2 / 2;  // the outside diameter
  // the throat arc meets the outside diameter (or the side faces, for a narrow rim)
  const double cosOut = std::clamp((z.aw - z.dam2 / 2) / z.ra2, -1.0, 1.0);
  const double xThroat = std::min(z.ra2 * std::sqrt(1 - cosOut * cosOut), half);
  const double phiThroat = Deg(std::asin(std::clamp(xThroat / z.ra2, 0.0, 1.0)));
  const double yThroatEnd = worm.y - sign * z.ra2 * std::cos(Rad(phiThroat));
  // centre direction of the arcs: toward the wheel axis (down on the sheet for sign -1)
  const double mid = sign < 0 ? 90 : 270;
  b.Line({cx - half, wheelAxis.y}, {cx - half, yOut}, PairLine::Outline);
  b.Line({cx + half, wheelAxis.y}, {cx + half, yOut}, PairLine::Outline);
  if (xThroat < half - 1e-9) {
    b.Line({cx - half, yOut}, {cx - xThroat, yOut}, PairLine::Outline);
    b.Line({cx + xThroat, yOut}, {cx + half, yOut}, PairLine::Outline);
  } else {
    b.Line({cx - half, yOut}, {cx - half, yThroatEnd}, PairLine::Outline);
    b.Line({cx + half, yOut}, {cx + half, yThroatEnd}, PairLine::Outline);
  }
  // the root arc, solid in the section, from side face to side face
  const double phiRoot = Deg(std::asin(std::clamp(half / z.rf2, 0.0, 1.0)));
  b.Arc(worm, z.rf2, mid - phiRoot, mid + phiRoot, PairLine::Outline);
  // the reference arc of the wheel (the worm's pitch surface), dash-dotted across the rim
  const double rRef = z.aw - z.d2 / 2;
  if (rRef > 0) {
    // across the rim, inside the outside diameter
    const double phiRef = std::min(Deg(std::asin(std::clamp(half / rRef, 0.0, 1.0))),
                                   Deg(std::acos(std::clamp((z.aw - z.dam2 / 2) / rRef, -1.0, 1.0))));
    b.Arc(worm, rRef, mid - phiRef, mid + phiRef, PairLine::Centre);
  }
  if (hatch) {
    const double y0 = std::min(wheelAxis.y, yOut), y1 = std::max(wheelAxis.y, yOut);
    b.Hatch({cx - half, y0, cx + half, y1}, {{worm, z.rf2}});
  }
  (void)phiThroat;
}

/// The throat arc of the rim about the worm axis (listed on its own, so the pair drawing can
/// draw it hidden behind the worm).
void ThroatArc(Builder& b, const Sizes& z, PairPoint wheelAxis, int sign, PairLine line) {
  const double half = z.b2 / 2;
  const PairPoint worm{wheelAxis.x, wheelAxis.y + sign * z.aw};
  const double cosOut = std::clamp((z.aw - z.dam2 / 2) / z.ra2, -1.0, 1.0);
  const double xThroat = std::min(z.ra2 * std::sqrt(1 - cosOut * cosOut), half);
  const double phi = Deg(std::asin(std::clamp(xThroat / z.ra2, 0.0, 1.0)));
  const double mid = sign < 0 ? 90 : 270;
  b.Arc(worm, z.ra2, mid - phi, mid + phi, line);
}

/// The pair along the wheel axis: the worm lengthwise over the wheel's circles. Worm axis at y 0,
/// wheel centre at x 0.
void PairWheelAxisView(Builder& b, const Sizes& z, double pitch) {
  const PairPoint wheel{0, z.aw};
  b.Circle(wheel, z.dam2 / 2, PairLine::Outline, PairFill::Wheel);
  b.Circle(wheel, z.da2 / 2, PairLine::Hidden);
  b.Circle(wheel, z.df2 / 2, PairLine::Hidden);
  b.Circle(wheel, z.d2 / 2, PairLine::Centre);
  const double left = -z.b1 / 2, right = z.b1 / 2, top = -z.da1 / 2, bottom = z.da1 / 2;
  b.Rect({left, top}, z.b1, z.da1, PairLine::Outline, PairFill::Worm);
  for (double y : {-z.df1 / 2, z.df1 / 2}) b.Line({left, y}, {right, y}, PairLine::Thread);
  for (double y : {-z.d1 / 2, z.d1 / 2}) b.Line({left - b.P(2), y}, {right + b.P(2), y}, PairLine::Centre);
  (void)pitch;
  const double ov = b.P(kAxisOverrunMm);
  b.Line({left - ov, 0}, {right + ov, 0}, PairLine::Centre);
  b.Line({-z.dam2 / 2 - ov, z.aw}, {z.dam2 / 2 + ov, z.aw}, PairLine::Centre);
  b.Line({0, top - ov}, {0, z.aw + z.dam2 / 2 + ov}, PairLine::Centre);

  const double first = b.P(kFirstDimMm), next = b.P(kNextDimMm);
  b.Dimension({left, top}, {right, top}, {left, top - first}, {right, top - first}, "b1", z.b1);
  const double xL = std::min(left, -z.dam2 / 2);
  b.Dimension({left, top}, {left, bottom}, {left - first, top}, {left - first, bottom}, "da1", z.da1);
  b.Dimension({left, -z.df1 / 2}, {left, z.df1 / 2}, {left - first - next, -z.df1 / 2},
              {left - first - next, z.df1 / 2}, "df1", z.df1);
  const double xAw = std::max(right, z.dam2 / 2) + first;
  b.Dimension({right + ov, 0}, {z.dam2 / 2 + ov, z.aw}, {xAw, 0}, {xAw, z.aw}, "aw", z.aw);
  const double yd = z.aw + z.dam2 / 2 + first;
  b.Dimension({-z.dam2 / 2, z.aw}, {z.dam2 / 2, z.aw}, {-z.dam2 / 2, yd}, {z.dam2 / 2, yd}, "daM2", z.dam2);
  const double reach = (z.dam2 / 2 - z.da2 / 2) / b.u + 5;
  (void)xL;
  b.Leader(wheel, z.da2 / 2, {150, 160, 140, 170, 130, 120, 110, 200}, reach, "da2", z.da2, false);
  b.Leader(wheel, z.d2 / 2, {135, 125, 145, 115, 155, 105, 165}, (z.dam2 - z.d2) / 2 / b.u + 5, "d2", z.d2,
           false);
  b.Leader(wheel, z.df2 / 2, {120, 110, 130, 100, 140, 150, 160}, (z.dam2 - z.df2) / 2 / b.u + 5, "df2",
           z.df2, false);
}

/// The pair along the worm axis: the worm's circles over the wheel's rim in section. Worm axis
/// at (0, 0), wheel axis at y aw.
void PairWormAxisView(Builder& b, const Sizes& z) {
  const PairPoint wheelAxis{0, z.aw};
  RimSection(b, z, wheelAxis, -1, true);
  // the lower half of the wheel in view
  const double half = z.b2 / 2;
  b.Line({-half, z.aw}, {-half, z.aw + z.dam2 / 2}, PairLine::Outline);
  b.Line({half, z.aw}, {half, z.aw + z.dam2 / 2}, PairLine::Outline);
  b.Line({-half, z.aw + z.dam2 / 2}, {half, z.aw + z.dam2 / 2}, PairLine::Outline);
  const PairPoint worm{0, 0};
  b.Circle(worm, z.da1 / 2, PairLine::Outline, PairFill::Worm);
  b.Circle(worm, z.df1 / 2, PairLine::Thread);
  b.Circle(worm, z.d1 / 2, PairLine::Centre);
  ThroatArc(b, z, wheelAxis, -1, PairLine::Hidden);
  const double ov = b.P(kAxisOverrunMm), w2 = std::max(z.da1 / 2, half);
  b.Line({-w2 - ov, 0}, {w2 + ov, 0}, PairLine::Centre);
  b.Line({-half - ov, z.aw}, {half + ov, z.aw}, PairLine::Centre);
  b.Line({0, -z.da1 / 2 - ov}, {0, z.aw + z.dam2 / 2 + ov}, PairLine::Centre);

  const double first = b.P(kFirstDimMm);
  const double yB2 = z.aw + z.dam2 / 2 + first;
  b.Dimension({-half, z.aw + z.dam2 / 2}, {half, z.aw + z.dam2 / 2}, {-half, yB2}, {half, yB2}, "b2", z.b2);
  const double xD1 = w2 + first;
  b.Dimension({0, -z.d1 / 2}, {0, z.d1 / 2}, {xD1, -z.d1 / 2}, {xD1, z.d1 / 2}, "d1", z.d1);
  b.Leader(worm, z.ra2, {30, 150, 20, 160, 45, 135, 10, 170}, (z.da1 / 2 - z.ra2) / b.u + 10, "ra2", z.ra2,
           true);
}

/// The worm's working views: lengthwise with two thread spaces in axial profile at the top,
/// and end on. Worm axis at y 0, the threaded part centred at x 0.
void WormViews(Builder& b, const Sizes& z) {
  const double left = -z.b1 / 2, right = z.b1 / 2, top = -z.da1 / 2, bottom = z.da1 / 2;
  const double tanA = std::tan(Rad(z.alfx));
  const double e = z.p1 - z.s;  // axial space width on the reference line
  const double eTip = e + 2 * z.ha * tanA, eRoot = std::max(0.0, e - 2 * (z.m + z.c1 * z.m) * tanA);
  const double yRoot = -z.df1 / 2;
  const bool profile = z.p1 > 0 && eTip > 0 && eTip < z.p1 && 2 * z.p1 + eTip < z.b1 - b.P(4);
  double xPitch0 = 0, xPitch1 = 0;
  if (profile) {
    PairPoint at{left, top};
    for (double xs : {-z.p1 / 2, z.p1 / 2}) {
      const PairPoint t0{xs - eTip / 2, top}, r0{xs - eRoot / 2, yRoot}, r1{xs + eRoot / 2, yRoot},
          t1{xs + eTip / 2, top};
      b.Line(at, t0, PairLine::Outline);
      b.Line(t0, r0, PairLine::Outline);
      if (eRoot > 0) b.Line(r0, r1, PairLine::Outline);
      b.Line(r1, t1, PairLine::Outline);
      at = t1;
    }
    b.Line(at, {right, top}, PairLine::Outline);
    xPitch0 = -z.p1 / 2 - eTip / 2;
    xPitch1 = z.p1 / 2 - eTip / 2;
  } else {
    b.Line({left, top}, {right, top}, PairLine::Outline);
  }
  b.Line({right, top}, {right, bottom}, PairLine::Outline);
  b.Line({right, bottom}, {left, bottom}, PairLine::Outline);
  b.Line({left, bottom}, {left, top}, PairLine::Outline);
  for (double y : {-z.df1 / 2, z.df1 / 2}) b.Line({left, y}, {right, y}, PairLine::Thread);
  for (double y : {-z.d1 / 2, z.d1 / 2}) b.Line({left - b.P(2), y}, {right + b.P(2), y}, PairLine::Centre);
  const double ov = b.P(kAxisOverrunMm) * 1.5;
  b.Line({left - ov, 0}, {right + ov, 0}, PairLine::Centre);

  const double first = b.P(kFirstDimMm), next = b.P(kNextDimMm);
  b.Dimension({left, bottom}, {right, bottom}, {left, bottom + first}, {right, bottom + first}, "b1", z.b1);
  b.Dimension({left, top}, {left, bottom}, {left - first, top}, {left - first, bottom}, "da1", z.da1);
  b.Dimension({left, -z.d1 / 2}, {left, z.d1 / 2}, {left - first - next, -z.d1 / 2},
              {left - first - next, z.d1 / 2}, "d1", z.d1);
  b.Dimension({left, -z.df1 / 2}, {left, z.df1 / 2}, {left - first - 2 * next, -z.df1 / 2},
              {left - first - 2 * next, z.df1 / 2}, "df1", z.df1);
  if (profile)
    b.Dimension({xPitch0, top}, {xPitch1, top}, {xPitch0, top - first}, {xPitch1, top - first}, "p1", z.p1);

  // end on, right of the lengthwise view
  const double cx = right + b.P(35) + z.da1 / 2;
  const PairPoint c{cx, 0};
  b.Circle(c, z.da1 / 2, PairLine::Outline);
  b.Circle(c, z.df1 / 2, PairLine::Thread);
  b.Circle(c, z.d1 / 2, PairLine::Centre);
  b.Line({cx - z.da1 / 2 - ov, 0}, {cx + z.da1 / 2 + ov, 0}, PairLine::Centre);
  b.Line({cx, -z.da1 / 2 - ov}, {cx, z.da1 / 2 + ov}, PairLine::Centre);
}

/// The wheel's working view: the axial section through its axis, both rims, hatched. Wheel axis
/// at y 0, the rim centred at x 0.
void WheelViews(Builder& b, const Sizes& z) {
  const PairPoint axis{0, 0};
  const double half = z.b2 / 2;
  RimSection(b, z, axis, -1, false);
  RimSection(b, z, axis, +1, false);
  ThroatArc(b, z, axis, -1, PairLine::Outline);
  ThroatArc(b, z, axis, +1, PairLine::Outline);
  b.Hatch({-half, -z.dam2 / 2, half, z.dam2 / 2}, {{{0, -z.aw}, z.rf2}, {{0, z.aw}, z.rf2}});
  const double ov = b.P(kAxisOverrunMm) * 1.5;
  b.Line({-half - ov, 0}, {half + ov, 0}, PairLine::Centre);

  const double first = b.P(kFirstDimMm), next = b.P(kNextDimMm);
  b.Dimension({-half, -z.dam2 / 2}, {half, -z.dam2 / 2}, {-half, -z.dam2 / 2 - first},
              {half, -z.dam2 / 2 - first}, "b2", z.b2);
  const double x0 = -half - first;
  b.Dimension({-half, -z.dam2 / 2}, {-half, z.dam2 / 2}, {x0, -z.dam2 / 2}, {x0, z.dam2 / 2}, "daM2", z.dam2);
  b.Dimension({0, -z.da2 / 2}, {0, z.da2 / 2}, {x0 - next, -z.da2 / 2}, {x0 - next, z.da2 / 2}, "da2", z.da2);
  b.Dimension({0, -z.d2 / 2}, {0, z.d2 / 2}, {x0 - 2 * next, -z.d2 / 2}, {x0 - 2 * next, z.d2 / 2}, "d2",
              z.d2);
  b.Dimension({0, -z.df2 / 2}, {0, z.df2 / 2}, {x0 - 3 * next, -z.df2 / 2}, {x0 - 3 * next, z.df2 / 2}, "df2",
              z.df2);
  // the throat radius, from inside the throat toward its centre above the rim
  b.Leader({0, z.aw}, z.ra2, {260, 280, 250, 290, 240, 300}, (z.ra2 - (z.aw - z.dam2 / 2)) / b.u + 6, "ra2",
           z.ra2, true, true);
}

// ---------------------------------------------------------------------------------------------
// Tables, title block, frame.

constexpr double kColName = 68, kColSymbol = 12, kColValue = 40, kRowMm = 7;
constexpr double kTableMm = kColName + kColSymbol + kColValue;

struct TablePart {
  std::vector<PairTableRow> rows;
};

/// The words of `text` in lines of at most `maxW`.
std::vector<std::string> WrapText(const std::string& text, double height, double maxW) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
    const std::string tried = line.empty() ? word : line + " " + word;
    if (!line.empty() && LabelWidth(tried, height) > maxW) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ')
      flush();
    else
      word += c;
  }
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> FootnoteLines() {
  return WrapText(TranslateText("* Назначает конструктор: в расчете не определено"), kTextMm, kTableMm);
}

/// The table of parameters with its top right corner at `corner`; returns its height (model mm).
double Table(Builder& b, PairPoint corner, const std::vector<TablePart>& parts, bool footnote) {
  const double x0 = corner.x - b.P(kTableMm), x1 = corner.x, xs = x0 + b.P(kColName),
               xv = xs + b.P(kColSymbol);
  double y = corner.y;
  const double row = b.P(kRowMm), base = b.P(kRowMm / 2 + kTextMm / 2);
  b.Line({x0, y}, {x1, y}, PairLine::Outline);
  for (size_t p = 0; p < parts.size(); ++p) {
    for (size_t i = 0; i < parts[p].rows.size(); ++i) {
      const PairTableRow& r = parts[p].rows[i];
      const double pad = b.P(1.2);
      b.FixedText({x0 + pad, y + base}, FitText(r.name, b.P(kTextMm), b.P(kColName) - 2 * pad), kTextMm);
      if (!r.symbol.empty()) b.FixedText({xs + pad, y + base}, r.symbol, kTextMm);
      b.FixedText({xv + pad, y + base}, FitText(r.value, b.P(kTextMm), b.P(kColValue) - 2 * pad), kTextMm);
      y += row;
      const bool lastOfPart = i + 1 == parts[p].rows.size();
      b.Line({x0, y}, {x1, y}, lastOfPart ? PairLine::Outline : PairLine::Thread);
    }
  }
  b.Line({x0, corner.y}, {x0, y}, PairLine::Outline);
  b.Line({xs, corner.y}, {xs, y}, PairLine::Thread);
  b.Line({xv, corner.y}, {xv, y}, PairLine::Thread);
  b.Line({x1, corner.y}, {x1, y}, PairLine::Outline);
  double h = y - corner.y;
  if (footnote) {
    double yl = y + b.P(6);
    for (const std::string& l : FootnoteLines()) {
      b.FixedText({x0, yl}, l, kTextMm);
      yl += b.P(5);
      h += b.P(5);
    }
    h += b.P(3);
  }
  b.keepOut.push_back({x0, corner.y, x1, corner.y + h});
  return h;
}

struct TitleData {
  std::string name, designation, material, scale, format;
};

// The main inscription of drawings, form 1 of ГОСТ 2.104-2006 (5.1; its figure as reproduced in
// course material): 185 x 55 mm. Its left part is 65 mm wide in columns of 7, 10, 23, 15 and
// 10 mm ("Изм.", "Лист", "№ докум.", "Подп.", "Дата") and 11 rows of 5 mm: four rows of changes,
// the row of those headings, then "Разраб.", "Пров.", "Т.контр.", a free row, "Н.контр.", "Утв.".
// Its right part is 120 mm wide: the designation (graph 2) 15 mm high across it; below, the name
// (graph 1) 70 x 25 mm and the material (graph 3) 70 x 15 mm; beside the name, 50 mm wide, the
// headings "Лит." (three cells of 5 mm, graph 4), "Масса" (17 mm, graph 5) and "Масштаб"
// (18 mm, graph 6) in a 5 mm row over their 15 mm cells, then a 5 mm row "Лист" (20 mm, graph
// 7) and "Листов" (30 mm, graph 8); beside the material the organisation (graph 9, 50 x 15 mm).
// The graphs' numbers and contents after table 1 of the standard. The form is drawn in solid
// thick and solid thin lines (5.2); which line is which is not written in a clause the search
// found: here the outline, the bounds of the graphs and the rows round the headings of changes
// are thick, the rows inside a graph thin.
constexpr double kTitleW = 185, kTitleH = 55;
constexpr double kTitleLeftW = 65, kTitleNameW = 70;
constexpr double kTitleDesignationH = 15, kTitleNameH = 25;
constexpr double kTitleLabelMm = 2.5;  // the form's own headings, in its 5 mm rows

/// The main inscription in the frame's bottom right corner `corner`, and the sheet's format
/// below the frame (the form has no graph for it).
void TitleBlock(Builder& b, PairPoint corner, const TitleData& t) {
  const double x0 = corner.x - b.P(kTitleW), y0 = corner.y - b.P(kTitleH);
  auto X = [&](double mm) { return x0 + b.P(mm); };
  auto Y = [&](double mm) { return y0 + b.P(mm); };
  auto hline = [&](double y, double from, double to, PairLine line) {
    b.Line({X(from), Y(y)}, {X(to), Y(y)}, line);
  };
  auto vline = [&](double x, double from, double to, PairLine line) {
    b.Line({X(x), Y(from)}, {X(x), Y(to)}, line);
  };
  const PairLine thick = PairLine::Outline, thin = PairLine::Thread;
  const double L = kTitleLeftW, R = L + kTitleNameW, W = kTitleW, H = kTitleH;
  const double yName = kTitleDesignationH, yMaterial = yName + kTitleNameH;
  // outline and the bounds of the graphs
  hline(0, 0, W, thick);
  vline(0, 0, H, thick);
  vline(L, 0, H, thick);
  hline(yName, L, W, thick);
  hline(yMaterial, L, W, thick);
  vline(R, yName, H, thick);
  // the left part: changes, their headings, the signatures
  for (int row = 1; row < 11; ++row) hline(5.0 * row, 0, L, row == 4 || row == 5 ? thick : thin);
  vline(7, 0, 25, thick);
  for (double x : {17.0, 40.0, 55.0}) vline(x, 0, H, thick);
  // letter, mass, scale; sheet, sheets
  hline(yName + 5, R, W, thin);
  hline(yName + 20, R, W, thick);
  vline(R + 5, yName + 5, yName + 20, thin);
  vline(R + 10, yName + 5, yName + 20, thin);
  vline(R + 15, yName, yName + 20, thick);
  vline(R + 32, yName, yName + 20, thick);
  vline(R + 20, yName + 20, yMaterial, thick);

  // a heading of the form in its 5 mm row, cut to its cell `width` wide (paper mm)
  auto label = [&](double x, double row, double width, const std::string& text) {
    b.FittedText({X(x + 0.4), Y(row + 4.1)}, text, kTitleLabelMm, width - 0.8);
  };
  const char* heads[] = {"Изм.", "Лист", "№ докум.", "Подп.", "Дата"};
  const double headX[] = {0, 7, 17, 40, 55, 65};
  for (int i = 0; i < 5; ++i) label(headX[i], 20, headX[i + 1] - headX[i], TranslateText(heads[i]));
  const char* signs[] = {"Разраб.", "Пров.", "Т.контр.", "", "Н.контр.", "Утв."};
  for (int i = 0; i < 6; ++i)
    if (*signs[i]) label(0, 25 + 5.0 * i, 17, TranslateText(signs[i]));
  label(R, yName, 15, TranslateText("Лит."));
  label(R + 15, yName, 17, TranslateText("Масса"));
  label(R + 32, yName, 18, TranslateText("Масштаб"));
  label(R, yName + 20, 20, TranslateText("Лист"));
  // graph 8: the drawing is one sheet
  label(R + 20, yName + 20, 30, TranslateText("Листов") + "  1");

  const double pad = 2;
  // graph 2: the designation; graph 1: the name; graph 3: the material
  b.FixedText({X(L + pad), Y(yName / 2 + kCaptionMm / 2)},
              FitText(t.designation, b.P(kCaptionMm), b.P(W - L - 2 * pad)), kCaptionMm);
  b.FittedText({X(L + pad), Y(yName + kTitleNameH / 2 + kTitleMm / 2)}, t.name, kTitleMm,
               kTitleNameW - 2 * pad, PairTextStyle::Caption);
  b.FittedText({X(L + pad), Y(yMaterial + (H - yMaterial) / 2 + kCaptionMm / 2)}, t.material, kCaptionMm,
               kTitleNameW - 2 * pad);
  // graph 6: the scale, in the height that its 18 mm hold
  const double scaleMm = LabelWidth(t.scale, kCaptionMm) <= 18 - 2 * 0.8 ? kCaptionMm : kTextMm;
  b.FixedText({X(R + 32 + (18 - LabelWidth(t.scale, scaleMm)) / 2), Y(yName + 12.5 + scaleMm / 2)}, t.scale,
              scaleMm);
  b.keepOut.push_back({x0, y0, corner.x, corner.y});
  // the format under the frame, at its right
  const std::string format = TranslateText("Формат") + " " + t.format;
  b.FixedText({corner.x - b.P(LabelWidth(format, kTitleLabelMm)), corner.y + b.P(kTitleLabelMm + 0.7)},
              format, kTitleLabelMm);
}

std::string FirstLine(const std::string& text) {
  const auto end = text.find_first_of("\r\n");
  return TrimSpace(end == std::string::npos ? text : text.substr(0, end));
}

/// A number of the table of parameters as the drawing's sizes are written (see DrawingSize):
/// the calculation's three decimals without their trailing zeros and with the decimal comma,
/// "5", "0", "125,4", "7,702"; a value that rounds to zero at those decimals is "0", not "-0".
std::string TableNumber(double v) {
  std::string t = DrawingSize(SizeKind::Length, v);
  if (t == "-0") t = "0";
  return t;
}

/// An angle of the table of parameters in degrees, minutes and seconds with their signs, as
/// ГОСТ 2.307-68, 1.10 writes angular sizes ("4°", "4°30'", "12°45'30\"", "0°18'", "0°0'30\""):
/// the whole seconds of the calculation sheet (DegToDmsText truncates them the same way), the
/// parts left out from the end while they are zero, a zero part between others kept, and the
/// minutes and seconds without a leading zero.
std::string TableAngle(double deg) {
  const std::string dms = TrimBlank(DegToDmsText(deg));
  const auto degSign = dms.find("\xC2\xB0"), minSign = dms.find('\''), secSign = dms.find('"');
  if (degSign == std::string::npos || minSign == std::string::npos || secSign == std::string::npos)
    return dms;  // a value that is no angle ("Nan") as the calculation sheet writes it
  auto part = [&](size_t from, size_t to) {
    std::string p = dms.substr(from, to - from);
    while (p.size() > 1 && p.front() == '0') p.erase(0, 1);
    return p;
  };
  const std::string d = dms.substr(0, degSign), m = part(degSign + 2, minSign),
                    sec = part(minSign + 1, secSign);
  std::string t = d + "\xC2\xB0";
  if (m != "0" || sec != "0") t += m + "'";
  if (sec != "0") t += sec + "\"";
  return t;
}

std::vector<TablePart> WormTable(const CalcState& st, const GeomResult& r, bool& designer) {
  const std::string mark = "*";
  designer = true;
  auto row = [](std::string n, std::string s, std::string v, bool d = false) {
    return PairTableRow{std::move(n), std::move(s), std::move(v), d};
  };
  const std::string accuracy = TrimSpace(st.DegreeOfAccuracy_1);
  return {
      {{row(TranslateText("Модуль"), "m", TableNumber(st.M)),
        row(TranslateText("Число витков"), "z1", std::to_string(st.Z1)),
        row(TranslateText("Вид червяка"), "", TrimSpace(st.TypeWormText)),
        row(TranslateText("Угол подъема витка"), "γ", TableAngle(st.V)),
        row(TranslateText("Направление витка"), "", mark, true),
        row(TranslateText("Угол профиля"), "αx", TableAngle(st.Alfx)),
        row(TranslateText("Коэф. высоты головки"), "h*a", TableNumber(st.Ha)),
        row(TranslateText("Степень точности"), "", accuracy.empty() ? mark : accuracy, accuracy.empty()),
        row(TranslateText("Стандарт норм точности"), "", "ГОСТ 3675-81")}},
      {{row(TranslateText("Толщина витка по хорде"), "sa1", TableNumber(r.Sa1)),
        row(TranslateText("Высота до хорды"), "ha1", TableNumber(r.Ha1_)),
        row(TranslateText("Отклонения толщины"), "", mark, true),
        row(TranslateText("Размер по роликам"), "M1", TableNumber(r.Mr)),
        row(TranslateText("Диаметр роликов"), "D", TableNumber(r.Dr)),
        row(TranslateText("Отклонения размера M1"), "", mark, true)}},
      {{row(TranslateText("Межосевое расстояние"), "aw", TableNumber(st.Aw)),
        row(TranslateText("Число зубьев колеса"), "z2", std::to_string(st.Z2)),
        row(TranslateText("Делительный диаметр"), "d1", TableNumber(st.D1)),
        row(TranslateText("Ход витка"), "pz1", TableNumber(r.Pz1)),
        row(TranslateText("Чертеж сопряж. колеса"), "", mark, true)}},
  };
}

std::vector<TablePart> WheelTable(const CalcState& st, const GeomResult& r, bool& designer) {
  const std::string mark = "*";
  designer = true;
  auto row = [](std::string n, std::string s, std::string v, bool d = false) {
    return PairTableRow{std::move(n), std::move(s), std::move(v), d};
  };
  (void)r;
  const std::string accuracy = TrimSpace(st.DegreeOfAccuracy_2);
  return {
      {{row(TranslateText("Модуль"), "m", TableNumber(st.M)),
        row(TranslateText("Число зубьев"), "z2", std::to_string(st.Z2)),
        row(TranslateText("Направление линии зуба"), "", mark, true),
        row(TranslateText("Коэф. смещения червяка"), "x", TableNumber(st.X)),
        row(TranslateText("Угол профиля"), "αx", TableAngle(st.Alfx)),
        row(TranslateText("Степень точности"), "", accuracy.empty() ? mark : accuracy, accuracy.empty()),
        row(TranslateText("Стандарт норм точности"), "", "ГОСТ 3675-81")}},
      {{row(TranslateText("Нормы точности колеса"), "", mark, true)}},
      {{row(TranslateText("Межосевое расстояние"), "aw", TableNumber(st.Aw)),
        row(TranslateText("Вид червяка"), "", TrimSpace(st.TypeWormText)),
        row(TranslateText("Число витков червяка"), "z1", std::to_string(st.Z1)),
        row(TranslateText("Угол подъема витка"), "γ", TableAngle(st.V)),
        row(TranslateText("Делительный диаметр"), "d2", TableNumber(st.D2)),
        row(TranslateText("Чертеж сопряж. червяка"), "", mark, true)}},
  };
}

double TableHeight(const std::vector<TablePart>& parts, bool footnote) {
  double rows = 0;
  for (const TablePart& p : parts) rows += double(p.rows.size());
  return rows * kRowMm + (footnote ? 5 * double(FootnoteLines().size()) + 3 : 0);
}

struct SheetFormat {
  const char* name;
  double w, h;
};
// The formats of drawings, mm: A4 upright, A3 across; the frame 20 mm from the left edge (for
// binding) and 5 mm from the others.
constexpr SheetFormat kFormats[] = {{"A4", 210, 297}, {"A3", 420, 297}};
constexpr double kFrameLeft = 20, kFrameOther = 5;

using ViewsFn = std::function<void(Builder&)>;

}  // namespace

double LabelWidth(std::string_view utf8, double height) {
  // Advances in capital heights, after Arial's widths (units of its em over its capital height
  // 0.716), rounded up.
  double w = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = NextUtf8(utf8, pos);
    double a = 1.0;
    if (c == U' ' || c == U'.' || c == U',' || c == U':' || c == U'\'' || c == U'|' || c == U'!')
      a = 0.42;
    else if (c >= U'0' && c <= U'9')
      a = 0.80;
    else if (c == U'i' || c == U'j' || c == U'l' || c == U'f' || c == U't' || c == U'r' || c == U'I')
      a = 0.46;
    else if (c == U'm' || c == U'w')
      a = 1.20;
    else if (c == U'M' || c == U'W')
      a = 1.36;
    else if (c >= U'a' && c <= U'z')
      a = 0.80;
    else if (c >= U'A' && c <= U'Z')
      a = 1.00;
    else if (c == U'ж' || c == U'ш' || c == U'щ' || c == U'ы' || c == U'ю' || c == U'м')
      a = 1.14;
    else if (c == U'Ж' || c == U'Ш' || c == U'Щ' || c == U'Ы' || c == U'Ю' || c == U'М')
      a = 1.36;
    else if (c >= U'а' && c <= U'я')
      a = 0.84;
    else if (c == U'ё')
      a = 0.84;
    else if (c >= U'А' && c <= U'Я')
      a = 1.02;
    else if (c == U'°' || c == U'"' || c == U'(' || c == U')' || c == U'-' || c == U'*')
      a = 0.58;
    else if (c == U'=' || c == U'+')
      a = 0.84;
    else if (c == U'…')
      a = 1.4;
    else if (c == U'⌀')  // the diameter sign (Arial writes it as its Ø, 0.78 em)
      a = 1.2;
    w += a;
  }
  return w * height;
}

PairBox LabelBox(const PairLabel& l) {
  const double w = l.width > 0 ? l.width : LabelWidth(l.text, l.height), h = l.height, down = 0.25 * h;
  if (l.vertical) return {l.at.x - h, l.at.y - w, l.at.x + down, l.at.y};
  return {l.at.x, l.at.y - h, l.at.x + w, l.at.y + down};
}

const std::vector<DrawingScale>& StandardScales() {
  // The scales of drawings of the design documentation standard (GOST 2.302-68): enlargement
  // 10:1, 5:1, 4:1, 2.5:1, 2:1, natural size 1:1, reduction 1:2, 1:2.5, 1:4, 1:5, 1:10, 1:15,
  // 1:20, 1:25, 1:40, 1:50, 1:75, 1:100.
  static const std::vector<DrawingScale> scales = {
      {10, "10:1"},   {5, "5:1"},     {4, "4:1"},      {2.5, "2,5:1"}, {2, "2:1"},         {1, "1:1"},
      {0.5, "1:2"},   {0.4, "1:2,5"}, {0.25, "1:4"},   {0.2, "1:5"},   {0.1, "1:10"},      {1 / 15.0, "1:15"},
      {0.05, "1:20"}, {0.04, "1:25"}, {0.025, "1:40"}, {0.02, "1:50"}, {1 / 75.0, "1:75"}, {0.01, "1:100"}};
  return scales;
}

bool ParseDrawingSheet(std::string_view word, DrawingSheet& sheet) {
  if (word == "pair")
    sheet = DrawingSheet::Pair;
  else if (word == "worm")
    sheet = DrawingSheet::Worm;
  else if (word == "wheel")
    sheet = DrawingSheet::Wheel;
  else
    return false;
  return true;
}

std::string DrawingSheetTitle(DrawingSheet sheet) {
  switch (sheet) {
    case DrawingSheet::Pair:
      return TranslateText("Передача");
    case DrawingSheet::Worm:
      return TranslateText("Червяк");
    case DrawingSheet::Wheel:
      return TranslateText("Колесо");
  }
  return {};
}

namespace {

/// The two views of the pair with their captions, the first view's worm axis at y 0.
void PairViews(Builder& b, const Sizes& z, double pitch, double captionMm = kCaptionMm) {
  const size_t first = b.shapes.size();
  PairWheelAxisView(b, z, pitch);
  const Extent e1 = ExtentOf(b.shapes, first);
  const size_t second = b.shapes.size();
  PairWormAxisView(b, z);
  const Extent e2 = ExtentOf(b.shapes, second);
  MoveShapes(b.shapes, b.slots, second, e1.x1 + b.P(10) - e2.x0, 0);
  const Extent all = ExtentOf(b.shapes, first);
  const Extent e2now = ExtentOf(b.shapes, second);
  const double captionY = all.y1 + b.P(9);
  b.Caption((e1.x0 + e1.x1) / 2, captionY, TranslateText("Вид вдоль оси колеса"), captionMm);
  b.Caption(0.5 * (e2now.x0 + e2now.x1), captionY, TranslateText("Вид вдоль оси червяка"), captionMm);
}

PairDrawing Empty() {
  PairDrawing d;
  d.Message = TranslateText("Схема передачи строится после геометрического расчета");
  return d;
}

/// A pair that even the smallest standard scale cannot bring onto the paper (a shift
/// coefficient of 10^100 gives sizes of 10^103 mm): an empty drawing that says so, rather than
/// coordinates no sheet and no CAD program can use. `over` is how many times the drawing at that
/// scale exceeds the paper.
PairDrawing TooLarge(const char* scale, double over);

/// TooLarge before any view is built, when the sizes of the pair alone, at the smallest
/// standard scale, exceed `paperMm` by an order of magnitude (the views of such a pair would
/// take hatching and thread lines beyond count).
std::optional<PairDrawing> FarTooLarge(const Sizes& z, double paperMm) {
  const DrawingScale& smallest = StandardScales().back();
  const double extent = std::max(z.aw + (z.da1 + z.dam2) / 2, z.b1 + z.dam2 + z.b2) * smallest.factor;
  if (extent <= 10 * paperMm) return std::nullopt;
  return TooLarge(smallest.text, extent / paperMm);
}

/// The least width and height (model mm) the views of a drawing take: their bodies alone, every
/// circle of the pair included, without the texts, the dimensions and the gaps between the
/// views, which only add to them. A scale at which even these overrun the paper needs no views
/// built to be passed over.
struct ViewsLeast {
  double w = 0, h = 0;
  /// The overrun of the paper `paperW` x `paperH` at `factor` (paper mm per model mm), a
  /// shade under the least, so that no rounding of the views' own extent can fall below it.
  double Over(double factor, double paperW, double paperH) const {
    return std::max(w * factor / paperW, h * factor / paperH) * (1 - 1e-9);
  }
};

ViewsLeast LeastOfViews(const Sizes& z, DrawingSheet sheet) {
  const double worm = std::max({z.da1, z.d1, z.df1}), wheel = std::max({z.dam2, z.da2, z.d2, z.df2});
  switch (sheet) {
    case DrawingSheet::Pair:  // along the wheel axis beside along the worm axis
      return {std::max(wheel, z.b1) + std::max(worm, z.b2),
              std::max({z.aw + wheel / 2 + z.da1 / 2, z.aw + z.dam2 / 2 + worm / 2, wheel, worm})};
    case DrawingSheet::Worm:  // lengthwise, and end on to its right
      return {std::max(z.b1 + (z.da1 + worm) / 2, worm), std::max(z.da1, worm)};
    case DrawingSheet::Wheel:  // the section through the axis
      return {z.b2, z.dam2};
  }
  return {};
}

PairDrawing TooLarge(const char* scale, double over) {
  const std::string times = FormatGeneral(over, 3);
  PairDrawing d;
  d.Message = TranslateText("Передача не помещается на чертеж: в наименьшем масштабе ") + scale +
              TranslateText(" она больше листа в ") + times + TranslateText(" раз");
  return d;
}

void Finish(PairDrawing& d, Builder& b, double scale, const char* scaleText) {
  d.Scale = scale;
  d.Unit = b.u;
  d.ScaleText = scaleText;
  d.Shapes = std::move(b.shapes);
}

}  // namespace

PairDrawing BuildPairDrawing(const CalcState& st, const GeomResult& r, double maxWidthMm,
                             double maxHeightMm) {
  const std::optional<Sizes> z = SizesOf(st, r);
  if (!z || !(maxWidthMm > 0) || !(maxHeightMm > 0) || !std::isfinite(maxWidthMm + maxHeightMm))
    return Empty();
  if (std::optional<PairDrawing> refused = FarTooLarge(*z, std::max(maxWidthMm, maxHeightMm)))
    return *refused;
  const double margin = 3;
  const double titleH = kTextMm + 4;  // paper mm above the views
  // The picture at a scale: its views built, each text still at its first place, and how many
  // times it overruns the paper so.
  struct Trial {
    Builder b;
    const DrawingScale* scale;
    double over;
  };
  const size_t views = 1;  // the shapes after the title
  auto build = [&](const DrawingScale& s) {
    // the texts of the calculation sheet's own size (its table text is about 2.5 mm high)
    Builder b(1 / s.factor, kSheetTextMm, true);
    b.FixedText({},
                TranslateText("Червяк") + " " + TrimSpace(st.TypeWormText) + ", z1 = " +
                    std::to_string(st.Z1) + ", z2 = " + std::to_string(st.Z2) + ", m = " + Mm(st.M),
                kTextMm);
    PairViews(b, *z, r.P1, kTextMm);  // the captions as high as the sheet's headings
    const Extent e = ExtentOf(b.shapes, views);
    const double w = e.W() + b.P(2 * margin), h = e.H() + b.P(titleH) + b.P(2 * margin);
    const double over = std::max(w * s.factor / maxWidthMm, h * s.factor / maxHeightMm);
    return Trial{std::move(b), &s, over};
  };
  // The texts placed where they are free, anywhere round the views; then the picture is the
  // extent of it all. Nothing where a picture that fitted before its texts were placed no
  // longer does.
  auto draw = [&](Trial& t, int& stuck) -> std::optional<PairDrawing> {
    Builder& b = t.b;
    const DrawingScale& s = *t.scale;
    const double inf = std::numeric_limits<double>::infinity();
    stuck = PlaceTexts(b, {-inf, -inf, inf, inf});
    const Extent all = ExtentOf(b.shapes, views);
    const double w2 = all.W() + b.P(2 * margin), h2 = all.H() + b.P(titleH) + b.P(2 * margin);
    const double over2 = std::max(w2 * s.factor / maxWidthMm, h2 * s.factor / maxHeightMm);
    if (t.over <= 1 && over2 > 1) return std::nullopt;  // the texts need more room than the sheet has here
    PairDrawing d;
    d.Sheet = DrawingSheet::Pair;
    d.Width = std::max(w2, maxWidthMm / s.factor);
    d.Height = h2;
    const double left = (d.Width - w2) / 2;
    MoveShapes(b.shapes, b.slots, views, left + b.P(margin) - all.x0, b.P(margin) + b.P(titleH) - all.y0);
    std::get<PairText>(b.shapes[0]).label.at = {left + b.P(margin), b.P(margin + kTextMm)};
    d.PaperWidth = d.Width * s.factor;
    d.PaperHeight = d.Height * s.factor;
    Finish(d, b, s.factor, s.text);
    return d;
  };
  // The largest scale that fits with every text free; failing that, of the scales that fit the
  // one with the fewest texts touching something; where none fits (texts outgrow a very unequal
  // pair), the one that overruns the least, its texts placed only once it is known to be the
  // one. A scale at which the bodies alone overrun more than the smallest scale's whole picture
  // does can be neither, and is passed over unbuilt (at the largest scales a large pair's
  // section would take hatching lines beyond count).
  const ViewsLeast bodies = LeastOfViews(*z, DrawingSheet::Pair);
  std::optional<double> smallestOver;  // built when first needed
  std::optional<PairDrawing> best;
  int bestLeft = std::numeric_limits<int>::max();
  double least = std::numeric_limits<double>::infinity();
  std::optional<Trial> leastOver;
  for (const DrawingScale& s : StandardScales()) {
    const double atLeast = bodies.Over(s.factor, maxWidthMm, maxHeightMm);
    if (atLeast > 1) {
      if (!smallestOver) smallestOver = build(StandardScales().back()).over;
      if (*smallestOver > 1 && atLeast > *smallestOver) continue;
    }
    Trial t = build(s);
    if (t.over > 1 && (best || t.over >= least)) continue;
    if (t.over > 1) {
      least = t.over;
      leastOver.emplace(std::move(t));
      continue;
    }
    int stuck = 0;
    std::optional<PairDrawing> d = draw(t, stuck);
    if (!d) continue;
    if (stuck < bestLeft) bestLeft = stuck, best = std::move(d);
    if (bestLeft == 0) break;
  }
  if (best) return *best;
  // An overrun by texts of a very unequal pair is drawn; one by an order of magnitude is no
  // drawing of a real pair.
  if (leastOver && !(least <= 10)) return TooLarge(leastOver->scale->text, least);
  int stuck = 0;
  if (leastOver)
    if (std::optional<PairDrawing> d = draw(*leastOver, stuck)) return *d;
  return Empty();
}

namespace {

/// What a drawing on a sheet of its own carries besides its views: the table of parameters,
/// the notes and the title block's texts.
struct SheetParts {
  std::vector<TablePart> table;
  bool footnote = false;
  double tableH = 0;
  std::vector<std::string> notes;
  TitleData title;
};

SheetParts PartsOf(const CalcState& st, const GeomResult& r, DrawingSheet sheet) {
  SheetParts p;
  if (sheet == DrawingSheet::Worm) p.table = WormTable(st, r, p.footnote);
  if (sheet == DrawingSheet::Wheel) p.table = WheelTable(st, r, p.footnote);
  p.tableH = p.table.empty() ? 0 : TableHeight(p.table, p.footnote);
  if (sheet == DrawingSheet::Worm)
    p.notes.push_back(TranslateText("1. Цапфы и концы вала выполняются по конструкции узла."));
  if (sheet == DrawingSheet::Wheel)
    p.notes.push_back(
        TranslateText("1. Ступица, диск и посадочное отверстие выполняются по конструкции узла."));
  TitleData& title = p.title;
  title.designation = FirstLine(st.SubjectCalc);
  if (title.designation.empty()) title.designation = "—";
  switch (sheet) {
    case DrawingSheet::Pair:
      title.name = TranslateText("Передача червячная");
      title.material = TrimSpace(st.Mater_Gears).empty()
                           ? "—"
                           : TranslateText("венец колеса — ") + TrimSpace(st.Mater_Gears);
      break;
    case DrawingSheet::Worm:
      title.name = TranslateText("Червяк");
      title.material = "*";
      p.footnote = true;
      break;
    case DrawingSheet::Wheel:
      title.name = TranslateText("Колесо червячное");
      title.material = TrimSpace(st.Mater_Gears).empty() ? "*" : TrimSpace(st.Mater_Gears);
      break;
  }
  return p;
}

/// The drawing at the scale `s` on the format `f`. Without `force`, nothing where the views do
/// not keep within their area (passed over unbuilt where their bodies alone overrun it).
std::optional<SheetTrial> SheetAt(const Sizes& z, const GeomResult& r, DrawingSheet sheet,
                                  const SheetParts& parts, const DrawingScale& s, const SheetFormat& f,
                                  bool force) {
  const double fx0 = kFrameLeft, fy0 = kFrameOther, fx1 = f.w - kFrameOther, fy1 = f.h - kFrameOther;
  const bool wide = f.w > f.h;
  // the area of the views (paper mm): A3 left of the table, A4 below it; above the title
  // block and the notes
  const double noteX0 = wide ? fx1 - kTitleW : fx0 + 3;
  const double noteW = wide ? kTitleW : fx1 - fx0 - 6;
  std::vector<std::string> lines;
  for (const std::string& n : parts.notes)
    for (const std::string& l : WrapText(n, kTextMm, noteW)) lines.push_back(l);
  const double notesH = lines.empty() ? 0 : 4 + 5 * double(lines.size());
  double ax0 = fx0 + 3, ay0 = fy0 + 3, ax1 = fx1 - 3, ay1 = fy1 - kTitleH - 3 - notesH;
  if (!parts.table.empty()) {
    if (wide)
      ax1 = fx1 - kTableMm - 5;
    else
      ay0 = fy0 + parts.tableH + 5;
  }
  if (!force && LeastOfViews(z, sheet).Over(s.factor, ax1 - ax0, ay1 - ay0) > 1) return std::nullopt;
  Builder b(1 / s.factor);
  if (sheet == DrawingSheet::Pair) PairViews(b, z, r.P1);
  if (sheet == DrawingSheet::Worm) WormViews(b, z);
  if (sheet == DrawingSheet::Wheel) WheelViews(b, z);
  const Extent e = ExtentOf(b.shapes);
  const double needW = e.W() * s.factor, needH = e.H() * s.factor;
  if (!force && !(needW <= ax1 - ax0 && needH <= ay1 - ay0)) return std::nullopt;
  SheetTrial t;
  t.area = {ax0, ay0, ax1, ay1};
  // the views in the middle of their area
  const double cx = b.P((ax0 + ax1) / 2), cy = b.P((ay0 + ay1) / 2);
  MoveShapes(b.shapes, b.slots, 0, cx - (e.x0 + e.x1) / 2, cy - (e.y0 + e.y1) / 2);
  t.views = {(ax0 + ax1 - needW) / 2, (ay0 + ay1 - needH) / 2, (ax0 + ax1 + needW) / 2,
             (ay0 + ay1 + needH) / 2};
  // frame, table, title block, notes
  b.Rect({b.P(fx0), b.P(fy0)}, b.P(fx1 - fx0), b.P(fy1 - fy0), PairLine::Outline, PairFill::None);
  if (!parts.table.empty()) Table(b, {b.P(fx1), b.P(fy0)}, parts.table, parts.footnote);
  TitleData title = parts.title;
  title.scale = s.text;
  title.format = f.name;
  TitleBlock(b, {b.P(fx1), b.P(fy1)}, title);
  if (!lines.empty()) {
    double y = fy1 - kTitleH - 3 - 5 * double(lines.size() - 1);
    for (const std::string& l : lines) {
      b.FixedText({b.P(noteX0), b.P(y)}, l, kTextMm);
      y += 5;
    }
    b.keepOut.push_back({b.P(noteX0), b.P(fy1 - kTitleH - 4 - 5 * double(lines.size())), b.P(noteX0 + noteW),
                         b.P(fy1 - kTitleH)});
  }
  PlaceTexts(b, {b.P(fx0), b.P(fy0), b.P(fx1), b.P(fy1)});
  PairDrawing& d = t.drawing;
  d.Sheet = sheet;
  d.Format = f.name;
  d.PaperWidth = f.w;
  d.PaperHeight = f.h;
  d.Width = b.P(f.w);
  d.Height = b.P(f.h);
  for (const TablePart& p : parts.table) d.Table.insert(d.Table.end(), p.rows.begin(), p.rows.end());
  Finish(d, b, s.factor, s.text);
  return t;
}

}  // namespace

PairDrawing BuildSheetDrawing(const CalcState& st, const GeomResult& r, DrawingSheet sheet) {
  const std::optional<Sizes> z = SizesOf(st, r);
  if (!z) return Empty();
  if (std::optional<PairDrawing> refused = FarTooLarge(*z, 420)) return *refused;  // A3 across
  const SheetParts parts = PartsOf(st, r, sheet);
  for (const DrawingScale& s : StandardScales())
    for (const SheetFormat& f : kFormats)
      if (std::optional<SheetTrial> t = SheetAt(*z, r, sheet, parts, s, f, false))
        return std::move(t->drawing);
  // Not even the largest sheet at the smallest scale holds the views: no drawing.
  const SheetFormat& largest = kFormats[std::size(kFormats) - 1];
  const std::optional<SheetTrial> t = SheetAt(*z, r, sheet, parts, StandardScales().back(), largest, true);
  if (!t) return Empty();
  const double over = std::max((t->views.x1 - t->views.x0) / (t->area.x1 - t->area.x0),
                               (t->views.y1 - t->views.y0) / (t->area.y1 - t->area.y0));
  if (!(over <= 1)) return TooLarge(StandardScales().back().text, over);
  return std::move(t->drawing);
}

std::optional<SheetTrial> BuildSheetDrawingAt(const CalcState& st, const GeomResult& r, DrawingSheet sheet,
                                              size_t scale, size_t format) {
  const std::optional<Sizes> z = SizesOf(st, r);
  if (!z || scale >= StandardScales().size() || format >= std::size(kFormats) || FarTooLarge(*z, 420))
    return std::nullopt;
  return SheetAt(*z, r, sheet, PartsOf(st, r, sheet), StandardScales()[scale], kFormats[format], true);
}

}  // namespace korvex
