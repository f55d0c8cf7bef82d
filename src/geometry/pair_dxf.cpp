#include "geometry/pair_dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "support/codepage.h"
#include "support/dictionary.h"

namespace korvex {

namespace {

// Linetype patterns in paper mm (dash, gap as a negative length, dot as 0), scaled to the model
// by $LTSCALE: dash-dotted axes with 15 mm dashes, hidden lines with 6 mm dashes.
constexpr double kCentrePattern[] = {15, -3, 1.5, -3};
constexpr double kHiddenPattern[] = {6, -2};

// The layers with their AutoCAD colour numbers and linetypes.
struct LayerDef {
  const char* name;
  int colour;
  const char* linetype;
};
constexpr LayerDef kLayers[] = {
    {"0", 7, "CONTINUOUS"},           {kDxfLayerContour, 7, "CONTINUOUS"},
    {kDxfLayerThin, 8, "CONTINUOUS"}, {kDxfLayerHidden, 7, "DASHED"},
    {kDxfLayerCentre, 1, "CENTER"},   {kDxfLayerDimensions, 5, "CONTINUOUS"},
    {kDxfLayerText, 7, "CONTINUOUS"},
};

// Linear dimension with the text where it is given (32: its block is its own; 128: the text
// stands at the given point), and the diameter dimension.
constexpr int kDimLinear = 32 | 128;
constexpr int kDimDiameter = 3 | 32 | 128;
constexpr int kDimRadius = 4 | 32 | 128;

/// DXF text: Windows-1251, one line, no control characters; the diameter sign as the control
/// code %%c that every DXF reader writes as its diameter sign (the sign has no Windows-1251 byte,
/// and arial.ttf, the font the style names, has no glyph at its own code point U+2300); any other
/// character Windows-1251 has no byte for (a Greek letter of a symbol) as the escape \U+XXXX
/// that CAD programs read.
std::string DxfText(const std::string& utf8) {
  std::string s;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = NextUtf8(utf8, pos);
    if (c < 0x20) {
      s += ' ';
      continue;
    }
    if (c == U'⌀') {
      s += "%%c";
      continue;
    }
    const int byte = Cp1251ByteOf(c);
    if (byte >= 0) {
      s += char(byte);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(c));
      s += buf;
    }
  }
  return s;
}

/// A point of the file: y upwards from the bottom of the frame.
struct Pt {
  double x = 0, y = 0;
};

/// A filled body of the drawing: what lies beneath it on the sheet (shapes listed before it) is
/// hidden inside its outline, so the file shows the same lines as the sheet.
struct Occluder {
  bool circle = false;
  PairPoint c;
  double r = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a rectangle's extent

  bool Inside(PairPoint p, double eps) const {
    if (circle) return std::hypot(p.x - c.x, p.y - c.y) < r - eps;
    return p.x > x0 + eps && p.x < x1 - eps && p.y > y0 + eps && p.y < y1 - eps;
  }
};

/// Parameters t in (0, 1) where the line a + t (b - a) crosses the circle (c, r).
void CircleCrossings(PairPoint a, PairPoint b, PairPoint c, double r, std::vector<double>& ts) {
  const double dx = b.x - a.x, dy = b.y - a.y, fx = a.x - c.x, fy = a.y - c.y;
  const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
  const double disc = B * B - 4 * A * C;
  if (A <= 0 || disc <= 0) return;
  for (double t : {(-B - std::sqrt(disc)) / (2 * A), (-B + std::sqrt(disc)) / (2 * A)})
    if (t > 0 && t < 1) ts.push_back(t);
}

/// Parameters t in (0, 1) where the segment a-b crosses the outline of `o`.
void SegmentCuts(const Occluder& o, PairPoint a, PairPoint b, std::vector<double>& ts) {
  if (o.circle) return CircleCrossings(a, b, o.c, o.r, ts);
  const double dx = b.x - a.x, dy = b.y - a.y;
  for (double x : {o.x0, o.x1})
    if (dx != 0) {
      const double t = (x - a.x) / dx, y = a.y + t * dy;
      if (t > 0 && t < 1 && y >= o.y0 && y <= o.y1) ts.push_back(t);
    }
  for (double y : {o.y0, o.y1})
    if (dy != 0) {
      const double t = (y - a.y) / dy, x = a.x + t * dx;
      if (t > 0 && t < 1 && x >= o.x0 && x <= o.x1) ts.push_back(t);
    }
}

/// Angles (radians, sheet coordinates) where the circle (c, r) crosses the outline of `o`.
void CircleCuts(const Occluder& o, PairPoint c, double r, std::vector<double>& angles) {
  if (o.circle) {
    const double d = std::hypot(o.c.x - c.x, o.c.y - c.y);
    if (d <= 0 || d >= r + o.r || d <= std::abs(r - o.r)) return;
    const double base = std::atan2(o.c.y - c.y, o.c.x - c.x);
    const double half = std::acos(std::clamp((r * r - o.r * o.r + d * d) / (2 * d * r), -1.0, 1.0));
    angles.insert(angles.end(), {base - half, base + half});
    return;
  }
  const PairPoint corners[] = {{o.x0, o.y0}, {o.x1, o.y0}, {o.x1, o.y1}, {o.x0, o.y1}};
  for (int i = 0; i < 4; ++i) {
    const PairPoint a = corners[i], b = corners[(i + 1) % 4];
    std::vector<double> ts;
    CircleCrossings(a, b, c, r, ts);
    for (double t : ts)
      angles.push_back(std::atan2(a.y + t * (b.y - a.y) - c.y, a.x + t * (b.x - a.x) - c.x));
  }
}

/// Group codes and values, one per line, as DXF text.
class Groups {
 public:
  void Code(int code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d", code);
    out_ += buf;
    out_ += "\r\n";
  }
  void Str(int code, const std::string& value) {
    Code(code);
    out_ += value;
    out_ += "\r\n";
  }
  void Int(int code, int value) { Str(code, std::to_string(value)); }
  /// The shortest text that reads back as the same number, never in the locale's format.
  void Real(int code, double value) {
    if (value == 0) value = 0;  // no "-0"
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    Str(code, std::string(buf, r.ptr));
  }
  void Point(int code, Pt p) {
    Real(code, p.x);
    Real(code + 10, p.y);
    Real(code + 20, 0);
  }
  void Entity(const char* type, const char* layer, int colour = -1) {
    Str(0, type);
    Str(8, layer);
    if (colour >= 0) Int(62, colour);
  }
  std::string& Text() { return out_; }

 private:
  std::string out_;
};

/// Writes the shapes as entities into the ENTITIES section and the dimension blocks into `blocks`.
class DxfShapes {
 public:
  DxfShapes(const PairDrawing& d, Groups& entities, Groups& blocks)
      : d_(d), e_(entities), b_(blocks), arrow_(PairDrawing::kArrowMm * d.Unit) {}

  /// Writes the shapes in the drawing's order; the filled bodies listed after a shape hide its
  /// lines inside them, as they cover them on the sheet.
  void Write() {
    for (const PairShape& s : d_.Shapes) {
      Occluder o;
      o.r = -1;  // covers nothing
      if (auto* c = std::get_if<PairCircle>(&s); c && c->fill != PairFill::None)
        o = Occluder{true, c->centre, c->radius};
      else if (auto* r = std::get_if<PairRect>(&s); r && r->fill != PairFill::None)
        o = Occluder{
            false, {}, 0, r->topLeft.x, r->topLeft.y, r->topLeft.x + r->width, r->topLeft.y + r->height};
      occluders_.push_back(o);
    }
    for (current_ = 0; current_ < d_.Shapes.size(); ++current_) std::visit(*this, d_.Shapes[current_]);
  }

  void operator()(const PairSegment& s) {
    if (s.line == PairLine::Extension) return;  // drawn inside the dimension's block
    for (const auto& [a, b] : VisibleParts(s.a, s.b)) Line(e_, LayerOf(s.line), -1, At(a), At(b));
  }
  void operator()(const PairCircle& c) {
    if (c.fill == PairFill::Paper) return;  // only blanks what lies beneath on the sheet
    std::vector<double> cuts;
    for (const Occluder* o : Above()) CircleCuts(*o, c.centre, c.radius, cuts);
    if (cuts.empty()) {
      if (Hidden({c.centre.x + c.radius, c.centre.y})) return;
      e_.Entity("CIRCLE", LayerOf(c.line));
      e_.Point(10, At(c.centre));
      e_.Real(40, c.radius);
      return;
    }
    for (double& a : cuts) {  // into [0, 2 pi)
      a = std::fmod(a, 2 * kPi);
      if (a < 0) a += 2 * kPi;
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k < cuts.size(); ++k) {
      const double from = cuts[k], to = k + 1 < cuts.size() ? cuts[k + 1] : cuts[0] + 2 * kPi;
      if (to - from < 1e-12) continue;
      const double mid = (from + to) / 2;
      if (Hidden({c.centre.x + c.radius * std::cos(mid), c.centre.y + c.radius * std::sin(mid)})) continue;
      // y runs the other way in the file: the sheet's angle a is the file's -a
      e_.Entity("ARC", LayerOf(c.line));
      e_.Point(10, At(c.centre));
      e_.Real(40, c.radius);
      e_.Real(50, Degrees(-to));
      e_.Real(51, Degrees(-from));
    }
  }
  void operator()(const PairArc& a) {
    std::vector<double> cuts;
    for (const Occluder* o : Above()) CircleCuts(*o, a.centre, a.radius, cuts);
    const double from = a.from * kPi / 180, to = a.to * kPi / 180;
    std::vector<double> ts{from, to};
    for (double c : cuts)
      for (double k = -2; k <= 2; ++k) {
        const double t = c + k * 2 * kPi;
        if (t > from && t < to) ts.push_back(t);
      }
    std::sort(ts.begin(), ts.end());
    std::vector<std::pair<double, double>> spans;
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      const double mid = (ts[k] + ts[k + 1]) / 2;
      if (ts[k + 1] - ts[k] < 1e-12 ||
          Hidden({a.centre.x + a.radius * std::cos(mid), a.centre.y + a.radius * std::sin(mid)}))
        continue;
      if (!spans.empty() && spans.back().second == ts[k])
        spans.back().second = ts[k + 1];
      else
        spans.emplace_back(ts[k], ts[k + 1]);
    }
    for (const auto& [t0, t1] : spans) {
      e_.Entity("ARC", LayerOf(a.line));
      e_.Point(10, At(a.centre));
      e_.Real(40, a.radius);
      e_.Real(50, Degrees(-t1));
      e_.Real(51, Degrees(-t0));
    }
  }
  void operator()(const PairRect& r) {
    const PairPoint tl = r.topLeft, tr{tl.x + r.width, tl.y}, br{tr.x, tl.y + r.height}, bl{tl.x, br.y};
    const PairPoint corners[] = {tl, tr, br, bl};
    const char* layer = LayerOf(r.line);
    std::vector<std::pair<PairPoint, PairPoint>> parts;
    for (int i = 0; i < 4; ++i)
      for (const auto& part : VisibleParts(corners[i], corners[(i + 1) % 4])) parts.push_back(part);
    const bool whole = parts.size() == 4 &&
                       std::equal(parts.begin(), parts.end(), corners,
                                  [](auto& p, auto& c) { return p.first.x == c.x && p.first.y == c.y; });
    if (!whole) {
      for (const auto& [a, b] : parts) Line(e_, layer, -1, At(a), At(b));
      return;
    }
    e_.Entity("POLYLINE", layer);
    e_.Int(66, 1);
    e_.Point(10, {0, 0});
    e_.Int(70, 1);  // closed
    for (const PairPoint& p : corners) {
      e_.Entity("VERTEX", layer);
      e_.Point(10, At(p));
    }
    e_.Entity("SEQEND", layer);
  }
  void operator()(const PairDimension& m) {
    const Pt a = At(m.a), b = At(m.b), from1 = At(m.from1), from2 = At(m.from2);
    const bool vertical = std::abs(a.x - b.x) < std::abs(a.y - b.y);
    const std::string name = BeginBlock();
    // extension lines from the measured points on past the dimension line, as on the sheet
    Line(b_, "0", 0, from1, Beyond(from1, a));
    Line(b_, "0", 0, from2, Beyond(from2, b));
    Line(b_, "0", 0, At(m.lineA), At(m.lineB));
    if (m.shelf) {
      Line(b_, "0", 0, At(ShelfStart(m)), At(m.shelfKnee));
      Line(b_, "0", 0, At(m.shelfKnee), At(m.shelfEnd));
    }
    Arrow(a, b);
    Arrow(b, a);
    LabelText(b_, "0", 0, m.label);
    EndBlock();

    e_.Entity("DIMENSION", kDxfLayerDimensions);
    e_.Str(2, name);
    e_.Str(3, "STANDARD");
    e_.Point(10, b);
    e_.Point(11, LabelMiddle(m.label));
    e_.Int(70, kDimLinear);
    e_.Str(1, Override(m.label.text));
    e_.Point(13, from1);
    e_.Point(14, from2);
    e_.Real(50, vertical ? 90 : 0);
  }
  void operator()(const PairLeader& l) {
    const Pt tip = At(l.tip), knee = At(l.knee), centre = At(l.centre);
    const std::string name = BeginBlock();
    Line(b_, "0", 0, tip, knee);
    Line(b_, "0", 0, knee, At(l.shelfEnd));
    Arrow(tip, knee);
    LabelText(b_, "0", 0, l.label);
    EndBlock();

    e_.Entity("DIMENSION", kDxfLayerDimensions);
    e_.Str(2, name);
    e_.Str(3, "STANDARD");
    // a diameter: the far end of the diameter through the tip; a radius: the centre
    e_.Point(10, l.radius ? centre : Pt{2 * centre.x - tip.x, 2 * centre.y - tip.y});
    e_.Point(11, LabelMiddle(l.label));
    e_.Int(70, l.radius ? kDimRadius : kDimDiameter);
    e_.Str(1, Override(l.label.text));
    e_.Point(15, tip);
    e_.Real(40, std::hypot(knee.x - tip.x, knee.y - tip.y));
  }
  void operator()(const PairText& t) { LabelText(e_, kDxfLayerText, -1, t.label); }

 private:
  Pt At(PairPoint p) const { return {p.x, d_.Height - p.y}; }

  static constexpr double kPi = 3.14159265358979323846;
  static double Degrees(double radians) {
    double deg = radians * 180 / kPi;
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360 : deg;
  }

  /// The filled bodies listed after the shape being written.
  std::vector<const Occluder*> Above() const {
    std::vector<const Occluder*> out;
    for (size_t j = current_ + 1; j < occluders_.size(); ++j)
      if (occluders_[j].r >= 0) out.push_back(&occluders_[j]);
    return out;
  }
  bool Hidden(PairPoint p) const {
    for (const Occluder* o : Above())
      if (o->Inside(p, 1e-9 * (d_.Width + d_.Height))) return true;
    return false;
  }
  /// The parts of the segment a-b that no later body hides, joined where they meet.
  std::vector<std::pair<PairPoint, PairPoint>> VisibleParts(PairPoint a, PairPoint b) const {
    std::vector<double> ts{0, 1};
    for (const Occluder* o : Above()) SegmentCuts(*o, a, b, ts);
    std::sort(ts.begin(), ts.end());
    auto at = [&](double t) { return PairPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
    std::vector<std::pair<double, double>> spans;
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      if (ts[k + 1] - ts[k] < 1e-12 || Hidden(at((ts[k] + ts[k + 1]) / 2))) continue;
      if (!spans.empty() && spans.back().second == ts[k])
        spans.back().second = ts[k + 1];
      else
        spans.emplace_back(ts[k], ts[k + 1]);
    }
    std::vector<std::pair<PairPoint, PairPoint>> out;
    for (const auto& [t0, t1] : spans) out.emplace_back(t0 == 0 ? a : at(t0), t1 == 1 ? b : at(t1));
    return out;
  }

  static const char* LayerOf(PairLine line) {
    switch (line) {
      case PairLine::Outline:
        return kDxfLayerContour;
      case PairLine::Thread:
        return kDxfLayerThin;
      case PairLine::Hidden:
        return kDxfLayerHidden;
      case PairLine::Centre:
        return kDxfLayerCentre;
      case PairLine::Dimension:
      case PairLine::Extension:
        return kDxfLayerDimensions;
    }
    return kDxfLayerContour;
  }

  /// The point `beyond` the end `to` of a line from `from`, as far as extension lines run on.
  Pt Beyond(Pt from, Pt to) const {
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    const double k = len > 0 ? PairDrawing::kExtensionBeyondMm * d_.Unit / len : 0;
    return {to.x + dx * k, to.y + dy * k};
  }

  /// "⌀200" -> "%%c<>", "R20" -> "R<>", "106" -> "<>" (and "b1 = 106.000" -> "b1 = <>"): the
  /// CAD program writes the value it measures after the text's sign.
  static std::string Override(const std::string& text) {
    const auto eq = text.find(" = ");
    if (eq != std::string::npos) return DxfText(text.substr(0, eq + 3)) + "<>";
    const auto digit = text.find_first_of("0123456789");
    return DxfText(text.substr(0, digit == std::string::npos ? text.size() : digit)) + "<>";
  }

  static void Line(Groups& g, const char* layer, int colour, Pt a, Pt b) {
    g.Entity("LINE", layer, colour);
    g.Point(10, a);
    g.Point(11, b);
  }

  /// A label as a TEXT entity: left on its baseline, turned a quarter turn when vertical.
  void LabelText(Groups& g, const char* layer, int colour, const PairLabel& l) {
    g.Entity("TEXT", layer, colour);
    g.Point(10, At(l.at));
    g.Real(40, l.height);
    g.Str(1, DxfText(l.text));
    // a text condensed into its cell: its width factor over the advance of its own
    if (l.width > 0) g.Real(41, l.width / LabelWidth(l.text, l.height));
    if (l.vertical) g.Real(50, 90);
    g.Str(7, "STANDARD");
  }
  /// The middle of a label's box in the file's coordinates.
  Pt LabelMiddle(const PairLabel& l) const {
    const PairBox b = LabelBox(l);
    return At({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2});
  }

  /// A filled arrow head at `tip`, pointing away from `from`.
  void Arrow(Pt tip, Pt from) {
    const double dx = tip.x - from.x, dy = tip.y - from.y, len = std::hypot(dx, dy);
    if (len <= 0) return;
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    const Pt base{tip.x - ux * arrow_, tip.y - uy * arrow_};
    const Pt left{base.x + nx * arrow_ * 0.3, base.y + ny * arrow_ * 0.3};
    const Pt right{base.x - nx * arrow_ * 0.3, base.y - ny * arrow_ * 0.3};
    b_.Entity("SOLID", "0", 0);
    b_.Point(10, tip);
    b_.Point(11, left);
    b_.Point(12, right);
    b_.Point(13, right);  // a triangle repeats its third corner
  }

  std::string BeginBlock() {
    const std::string name = "*D" + std::to_string(++blocks_);
    b_.Str(0, "BLOCK");
    b_.Str(8, "0");
    b_.Str(2, name);
    b_.Int(70, 1);  // anonymous
    b_.Point(10, {0, 0});
    b_.Str(3, name);
    return name;
  }
  void EndBlock() {
    b_.Str(0, "ENDBLK");
    b_.Str(8, "0");
  }

  const PairDrawing& d_;
  Groups& e_;
  Groups& b_;
  double arrow_;  // arrow length, mm
  int blocks_ = 0;
  size_t current_ = 0;               // index of the shape being written
  std::vector<Occluder> occluders_;  // one per shape; r < 0: not a filled body
};

void Header(Groups& g, const PairDrawing& d) {
  const double text = 3.5 * d.Unit, arrow = PairDrawing::kArrowMm * d.Unit;
  g.Str(0, "SECTION");
  g.Str(2, "HEADER");
  g.Str(9, "$ACADVER");
  g.Str(1, "AC1009");
  g.Str(9, "$DWGCODEPAGE");
  g.Str(3, "ANSI_1251");
  g.Str(9, "$INSBASE");
  g.Point(10, {0, 0});
  g.Str(9, "$EXTMIN");
  g.Point(10, {0, 0});
  g.Str(9, "$EXTMAX");
  g.Point(10, {d.Width, d.Height});
  g.Str(9, "$LIMMIN");
  g.Real(10, 0);
  g.Real(20, 0);
  g.Str(9, "$LIMMAX");
  g.Real(10, d.Width);
  g.Real(20, d.Height);
  g.Str(9, "$INSUNITS");
  g.Int(70, 4);  // millimetres
  g.Str(9, "$MEASUREMENT");
  g.Int(70, 1);  // metric
  g.Str(9, "$LUNITS");
  g.Int(70, 2);  // decimal
  g.Str(9, "$LUPREC");
  g.Int(70, 3);
  g.Str(9, "$LTSCALE");  // line type patterns in paper mm, at the drawing's scale
  g.Real(40, d.Unit);
  g.Str(9, "$TEXTSIZE");
  g.Real(40, text);
  g.Str(9, "$DIMASZ");
  g.Real(40, arrow);
  g.Str(9, "$DIMTXT");
  g.Real(40, text);
  g.Str(9, "$DIMZIN");
  g.Int(70, 8);  // trailing zeros left out, as the drawing writes its sizes: 217.5, 45
  g.Str(0, "ENDSEC");
}

void Tables(Groups& g, const PairDrawing& d) {
  const double text = 3.5 * d.Unit, arrow = PairDrawing::kArrowMm * d.Unit;
  g.Str(0, "SECTION");
  g.Str(2, "TABLES");

  auto linetype = [&](const char* name, const char* description, const double* pattern, int n) {
    double total = 0;
    for (int i = 0; i < n; ++i) total += std::abs(pattern[i]);
    g.Str(0, "LTYPE");
    g.Str(2, name);
    g.Int(70, 0);
    g.Str(3, description);
    g.Int(72, 65);
    g.Int(73, n);
    g.Real(40, total);
    for (int i = 0; i < n; ++i) g.Real(49, pattern[i]);
  };
  g.Str(0, "TABLE");
  g.Str(2, "LTYPE");
  g.Int(70, 3);
  linetype("CONTINUOUS", "Solid line", nullptr, 0);
  linetype("CENTER", "Center ____ _ ____ _", kCentrePattern, int(std::size(kCentrePattern)));
  linetype("DASHED", "Dashed __ __ __", kHiddenPattern, int(std::size(kHiddenPattern)));
  g.Str(0, "ENDTAB");

  g.Str(0, "TABLE");
  g.Str(2, "LAYER");
  g.Int(70, int(std::size(kLayers)));
  for (const LayerDef& l : kLayers) {
    g.Str(0, "LAYER");
    g.Str(2, l.name);
    g.Int(70, 0);
    g.Int(62, l.colour);
    g.Str(6, l.linetype);
  }
  g.Str(0, "ENDTAB");

  g.Str(0, "TABLE");
  g.Str(2, "STYLE");
  g.Int(70, 1);
  g.Str(0, "STYLE");
  g.Str(2, "STANDARD");
  g.Int(70, 0);
  g.Real(40, 0);  // height given by each text
  g.Real(41, 1);
  g.Real(50, 0);
  g.Int(71, 0);
  g.Real(42, text);
  g.Str(3, "arial.ttf");  // a font with Cyrillic letters wherever the file is opened
  g.Str(4, "");
  g.Str(0, "ENDTAB");

  g.Str(0, "TABLE");
  g.Str(2, "DIMSTYLE");
  g.Int(70, 1);
  g.Str(0, "DIMSTYLE");
  g.Str(2, "STANDARD");
  g.Int(70, 0);
  g.Real(40, 1);      // DIMSCALE
  g.Real(41, arrow);  // DIMASZ
  g.Real(42, 0);      // DIMEXO: extension lines start at the measured points
  g.Real(44, PairDrawing::kExtensionBeyondMm * d.Unit);  // DIMEXE
  g.Real(140, text);                                     // DIMTXT
  g.Int(77, 1);                                          // DIMTAD: text above the dimension line
  g.Int(78, 8);                                          // DIMZIN: trailing zeros left out
  g.Real(147, 0.3 * text);                               // DIMGAP
  g.Str(0, "ENDTAB");

  g.Str(0, "ENDSEC");
}

}  // namespace

std::string PairDrawingDxf(const PairDrawing& d) {
  if (d.Empty() || !(d.Width > 0) || !(d.Height > 0) || !(d.Unit > 0))
    throw std::invalid_argument(d.Message.empty() ? TranslateText("Чертеж пуст") : d.Message);
  Groups out, blocks, entities;
  DxfShapes(d, entities, blocks).Write();

  Header(out, d);
  Tables(out, d);
  out.Str(0, "SECTION");
  out.Str(2, "BLOCKS");
  out.Text() += blocks.Text();
  out.Str(0, "ENDSEC");
  out.Str(0, "SECTION");
  out.Str(2, "ENTITIES");
  out.Text() += entities.Text();
  out.Str(0, "ENDSEC");
  out.Str(0, "EOF");
  return std::move(out.Text());
}

}  // namespace korvex
