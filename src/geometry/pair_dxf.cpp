#include "geometry/pair_dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <variant>

#include "support/codepage.h"
#include "support/replace_file.h"

namespace korvex {

namespace {

// Linetype patterns in mm (dash, gap as a negative length, dot as 0), sized for a drawing of a
// few hundred millimetres: dash-dotted axes with 15 mm dashes, hidden lines with 6 mm dashes.
constexpr double kCentrePattern[] = {15, -3, 1.5, -3};
constexpr double kHiddenPattern[] = {6, -2};

// The layers with their AutoCAD colour numbers and linetypes.
struct LayerDef {
  const char* name;
  int colour;
  const char* linetype;
};
constexpr LayerDef kLayers[] = {
    {"0", 7, "CONTINUOUS"},
    {kDxfLayerContour, 7, "CONTINUOUS"},
    {kDxfLayerThin, 8, "CONTINUOUS"},
    {kDxfLayerHidden, 7, "DASHED"},
    {kDxfLayerCentre, 1, "CENTER"},
    {kDxfLayerDimensions, 5, "CONTINUOUS"},
    {kDxfLayerText, 7, "CONTINUOUS"},
};

// Linear dimension with the text where it is given (32: its block is its own; 128: the text
// stands at the given point), and the diameter dimension.
constexpr int kDimLinear = 32 | 128;
constexpr int kDimDiameter = 3 | 32 | 128;

// Average advance of a character in text heights, to place a text whose width matters (CAD fonts
// differ; this is the width of the common sans serif fonts).
constexpr double kCharWidth = 0.6;

/// DXF text: Windows-1251, one line, no control characters.
std::string DxfText(const std::string& utf8) {
  std::string s = Utf8ToCp1251(utf8);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

/// A point of the file: y upwards from the bottom of the frame.
struct Pt {
  double x = 0, y = 0;
};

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
      : d_(d), e_(entities), b_(blocks), text_(d.TextUnits * d.Unit), arrow_(d.ArrowUnits * d.Unit) {}

  void operator()(const PairSegment& s) {
    if (s.line == PairLine::Extension) return;  // drawn inside the dimension's block
    Line(e_, LayerOf(s.line), -1, At(s.a), At(s.b));
  }
  void operator()(const PairCircle& c) {
    if (c.fill == PairFill::Paper) return;  // only blanks what lies beneath on the sheet
    e_.Entity("CIRCLE", LayerOf(c.line));
    e_.Point(10, At(c.centre));
    e_.Real(40, c.radius);
  }
  void operator()(const PairRect& r) {
    const Pt tl = At(r.topLeft);
    const Pt corners[] = {tl, {tl.x + r.width, tl.y}, {tl.x + r.width, tl.y - r.height}, {tl.x, tl.y - r.height}};
    const char* layer = LayerOf(r.line);
    e_.Entity("POLYLINE", layer);
    e_.Int(66, 1);
    e_.Point(10, {0, 0});
    e_.Int(70, 1);  // closed
    for (const Pt& p : corners) {
      e_.Entity("VERTEX", layer);
      e_.Point(10, p);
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
    Line(b_, "0", 0, a, b);
    Arrow(a, b);
    Arrow(b, a);
    const std::string text = DxfText(m.text);
    const double width = kCharWidth * text_ * double(text.size());
    const double gap = 0.3 * text_;
    Pt textMiddle;
    if (vertical) {  // the text turned along the line, on its side of it
      const double midY = (a.y + b.y) / 2;
      const double baseX = m.textSide == PairSide::Left ? a.x - gap : a.x + gap + text_;
      Text(b_, "0", 0, {baseX, midY}, text, 1, 90);
      textMiddle = {baseX - text_ / 2, midY};  // the text's up is to the left
    } else if (width + 2 * arrow_ < std::abs(b.x - a.x)) {  // above the middle of the line
      const Pt base{(a.x + b.x) / 2, a.y + gap};
      Text(b_, "0", 0, base, text, 1, 0);
      textMiddle = {base.x, base.y + text_ / 2};
    } else {  // a short span: the line runs on to the right and the text stands over it
      const double right = std::max(a.x, b.x);
      Line(b_, "0", 0, {right, a.y}, {right + width + arrow_, a.y});
      const Pt base{right + arrow_ * 0.6, a.y + gap};
      Text(b_, "0", 0, base, text, 0, 0);
      textMiddle = {base.x + width / 2, base.y + text_ / 2};
    }
    EndBlock();

    e_.Entity("DIMENSION", kDxfLayerDimensions);
    e_.Str(2, name);
    e_.Str(3, "STANDARD");
    e_.Point(10, b);
    e_.Point(11, textMiddle);
    e_.Int(70, kDimLinear);
    e_.Str(1, Override(m.text));
    e_.Point(13, from1);
    e_.Point(14, from2);
    e_.Real(50, vertical ? 90 : 0);
  }
  void operator()(const PairLeader& l) {
    const Pt tip = At(l.tip), knee = At(l.knee), centre = At(l.centre);
    const std::string name = BeginBlock();
    Line(b_, "0", 0, tip, knee);
    Arrow(tip, knee);
    const std::string text = DxfText(l.text);
    const double width = kCharWidth * text_ * double(text.size());
    const Pt end{knee.x - 6 * d_.Unit, knee.y - text_ / 3};
    Text(b_, "0", 0, end, text, 2, 0);
    EndBlock();

    e_.Entity("DIMENSION", kDxfLayerDimensions);
    e_.Str(2, name);
    e_.Str(3, "STANDARD");
    e_.Point(10, {2 * centre.x - tip.x, 2 * centre.y - tip.y});  // the far end of the diameter
    e_.Point(11, {end.x - width / 2, end.y + text_ / 2});
    e_.Int(70, kDimDiameter);
    e_.Str(1, Override(l.text));
    e_.Point(15, tip);
    e_.Real(40, std::hypot(knee.x - tip.x, knee.y - tip.y));
  }
  void operator()(const PairText& t) {
    Text(e_, kDxfLayerText, -1, At(t.at), DxfText(t.text), t.align == PairAlign::Centre ? 1 : 0, 0);
  }

 private:
  Pt At(PairPoint p) const { return {p.x, d_.Height - p.y}; }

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
    const double k = len > 0 ? PairDrawing::kExtensionBeyondUnits * d_.Unit / len : 0;
    return {to.x + dx * k, to.y + dy * k};
  }

  /// "b1 = 106.000" -> "b1 = <>": the CAD program writes the value it measures.
  static std::string Override(const std::string& text) {
    const auto eq = text.find(" = ");
    return eq == std::string::npos ? "<>" : DxfText(text.substr(0, eq + 3)) + "<>";
  }

  static void Line(Groups& g, const char* layer, int colour, Pt a, Pt b) {
    g.Entity("LINE", layer, colour);
    g.Point(10, a);
    g.Point(11, b);
  }

  /// `align`: 0 left, 1 centre, 2 right of the point `at` on the baseline; `angle` in degrees.
  void Text(Groups& g, const char* layer, int colour, Pt at, const std::string& text, int align, double angle) {
    g.Entity("TEXT", layer, colour);
    g.Point(10, at);
    g.Real(40, text_);
    g.Str(1, text);
    if (angle != 0) g.Real(50, angle);
    g.Str(7, "STANDARD");
    if (align != 0) {
      g.Int(72, align);
      g.Point(11, at);
    }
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
  double text_;   // text height, mm
  double arrow_;  // arrow length, mm
  int blocks_ = 0;
};

void Header(Groups& g, const PairDrawing& d) {
  const double text = d.TextUnits * d.Unit, arrow = d.ArrowUnits * d.Unit;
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
  g.Str(9, "$TEXTSIZE");
  g.Real(40, text);
  g.Str(9, "$DIMASZ");
  g.Real(40, arrow);
  g.Str(9, "$DIMTXT");
  g.Real(40, text);
  g.Str(9, "$DIMZIN");
  g.Int(70, 0);  // trailing zeros kept: 45.000
  g.Str(0, "ENDSEC");
}

void Tables(Groups& g, const PairDrawing& d) {
  const double text = d.TextUnits * d.Unit, arrow = d.ArrowUnits * d.Unit;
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
  g.Str(3, "txt");
  g.Str(4, "");
  g.Str(0, "ENDTAB");

  g.Str(0, "TABLE");
  g.Str(2, "DIMSTYLE");
  g.Int(70, 1);
  g.Str(0, "DIMSTYLE");
  g.Str(2, "STANDARD");
  g.Int(70, 0);
  g.Real(40, 1);                 // DIMSCALE
  g.Real(41, arrow);             // DIMASZ
  g.Real(42, 0);                 // DIMEXO: extension lines start at the measured points
  g.Real(44, 6 * d.Unit);        // DIMEXE
  g.Real(140, text);             // DIMTXT
  g.Int(77, 1);                  // DIMTAD: text above the dimension line
  g.Int(78, 0);                  // DIMZIN: trailing zeros kept
  g.Real(147, 0.3 * text);       // DIMGAP
  g.Str(0, "ENDTAB");

  g.Str(0, "ENDSEC");
}

}  // namespace

std::string PairDrawingDxf(const PairDrawing& d) {
  if (d.Empty() || !(d.Width > 0) || !(d.Height > 0) || !(d.Unit > 0))
    throw std::invalid_argument(d.Message.empty() ? std::string("Чертеж пуст") : d.Message);
  Groups out, blocks, entities;
  DxfShapes shapes(d, entities, blocks);
  for (const PairShape& s : d.Shapes) std::visit(shapes, s);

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

void WritePairDrawingDxf(const PairDrawing& d, const std::string& path) {
  ReplaceFileContents(path, PairDrawingDxf(d));
}

}  // namespace korvex
