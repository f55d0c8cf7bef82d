// The drawings of the pair: their dimensions carry the calculated sizes (df1 and df2 among them),
// each drawing fits its sheet at a standard scale, no text box meets another text or a line of
// the drawing, over pairs of every worm type; the tables carry the geometry's values; a pair
// that is not calculated gives the message instead of shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "geometry/geometry_calc.h"
#include "geometry/pair_drawing.h"
#include "geometry/pair_drawing_text.h"
#include "numeric_locale.h"
#include "reference_pair.h"
#include "support/numtext.h"

using namespace korvex;

namespace {

struct Pair {
  CalcState st;
  GeomResult r;
};

std::string NoRollers() {
  return (std::filesystem::path(KORVEX_TEST_TMP) / "pair_drawing_norollers").string() + "/";
}

Pair Calculated(CalcState st) {
  st.DllDir = NoRollers();
  Pair p{st, {}};
  p.r = CalcGeometry(p.st, AcceptProposedLengths);
  return p;
}

Pair Reference() { return Calculated(korvex::testing::ReferenceGeometryInputs()); }

// 16 pairs drawn at random (a fixed seed) over the worm types, threads, modules, quotients and
// shifts, every worm type at least twice.
std::vector<Pair> RandomPairs() {
  std::mt19937 rng(20270101);
  const int threads[] = {1, 2, 4};
  const double modules[] = {1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
  const double quotients[] = {8, 10, 12.5, 16};
  std::vector<Pair> out;
  for (int i = 0; out.size() < 16; ++i) {
    korvex::testing::GeometryPair g;
    g.Worm(TTypeWorm(i % 7))
        .Threads(threads[rng() % 3])
        .Teeth(28 + int(rng() % 50))
        .Module(modules[rng() % 10])
        .Quotient(quotients[rng() % 4])
        .Shift(std::uniform_real_distribution<double>(-0.6, 0.6)(rng));
    Pair p = Calculated(g.State());
    if (p.r.Outcome.Completed()) out.push_back(p);
  }
  return out;
}

template <class T>
std::vector<T> All(const PairDrawing& d) {
  std::vector<T> out;
  for (const PairShape& s : d.Shapes)
    if (const T* t = std::get_if<T>(&s)) out.push_back(*t);
  return out;
}

// The dimension or leader of the size `name`, with the size it measures in the drawing itself.
bool Measured(const PairDrawing& d, const std::string& name, double& value, double& measured) {
  for (const PairDimension& m : All<PairDimension>(d))
    if (m.symbol == name) {
      value = m.value;
      measured = std::hypot(m.from2.x - m.from1.x, m.from2.y - m.from1.y);
      const bool vertical = std::abs(m.a.x - m.b.x) < 1e-9;
      measured = vertical ? std::abs(m.from2.y - m.from1.y) : std::abs(m.from2.x - m.from1.x);
      return true;
    }
  for (const PairLeader& l : All<PairLeader>(d))
    if (l.symbol == name) {
      value = l.value;
      const double r = std::hypot(l.tip.x - l.centre.x, l.tip.y - l.centre.y);
      measured = l.radius ? r : 2 * r;
      return true;
    }
  return false;
}

struct Seg {
  PairPoint a, b;
  size_t owner;
};

// The lines of the drawing, arcs and circles as fine chords; a dimension's and a leader's own
// lines marked with their shape.
std::vector<Seg> Lines(const PairDrawing& d) {
  std::vector<Seg> out;
  auto arc = [&](PairPoint c, double r, double from, double to, size_t owner) {
    const int n = 180;
    for (int i = 0; i < n; ++i) {
      const double a0 = (from + (to - from) * i / n) * M_PI / 180,
                   a1 = (from + (to - from) * (i + 1) / n) * M_PI / 180;
      out.push_back({{c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                     {c.x + r * std::cos(a1), c.y + r * std::sin(a1)},
                     owner});
    }
  };
  const size_t none = std::numeric_limits<size_t>::max();
  for (size_t i = 0; i < d.Shapes.size(); ++i) {
    const PairShape& s = d.Shapes[i];
    if (auto* l = std::get_if<PairSegment>(&s)) out.push_back({l->a, l->b, none});
    if (auto* c = std::get_if<PairCircle>(&s)) arc(c->centre, c->radius, 0, 360, none);
    if (auto* a = std::get_if<PairArc>(&s)) arc(a->centre, a->radius, a->from, a->to, none);
    if (auto* r = std::get_if<PairRect>(&s)) {
      const PairPoint p0 = r->topLeft, p1{p0.x + r->width, p0.y}, p2{p1.x, p0.y + r->height}, p3{p0.x, p2.y};
      out.insert(out.end(), {{p0, p1, none}, {p1, p2, none}, {p2, p3, none}, {p3, p0, none}});
    }
    if (auto* m = std::get_if<PairDimension>(&s)) {
      out.push_back({m->lineA, m->lineB, i});
      if (m->shelf)
        out.push_back({ShelfStart(*m), m->shelfKnee, i}), out.push_back({m->shelfKnee, m->shelfEnd, i});
    }
    if (auto* l = std::get_if<PairLeader>(&s))
      out.push_back({l->tip, l->knee, i}), out.push_back({l->knee, l->shelfEnd, i});
  }
  return out;
}

// Whether the segment crosses the open box (sampled finely enough for these sizes).
bool Crosses(const Seg& s, const PairBox& b) {
  const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
  const int n = std::max(2, int(len / ((b.y1 - b.y0) / 8)));
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n, x = s.a.x + t * (s.b.x - s.a.x), y = s.a.y + t * (s.b.y - s.a.y);
    if (x > b.x0 && x < b.x1 && y > b.y0 && y < b.y1) return true;
  }
  return false;
}

struct Labelled {
  size_t shape;
  PairLabel label;
};

std::vector<Labelled> Labels(const PairDrawing& d) {
  std::vector<Labelled> out;
  for (size_t i = 0; i < d.Shapes.size(); ++i) {
    const PairShape& s = d.Shapes[i];
    if (auto* m = std::get_if<PairDimension>(&s)) out.push_back({i, m->label});
    if (auto* l = std::get_if<PairLeader>(&s)) out.push_back({i, l->label});
    if (auto* t = std::get_if<PairText>(&s)) out.push_back({i, t->label});
  }
  return out;
}

// No text box overlaps another text box or meets a line other than its own.
void ExpectTextsFree(const PairDrawing& d) {
  const std::vector<Labelled> labels = Labels(d);
  const std::vector<Seg> lines = Lines(d);
  for (size_t i = 0; i < labels.size(); ++i) {
    const PairBox a = LabelBox(labels[i].label);
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(a.Overlaps(LabelBox(labels[j].label)))
          << "\"" << labels[i].label.text << "\" over \"" << labels[j].label.text << "\"";
    int hits = 0;
    for (const Seg& s : lines)
      if (s.owner != labels[i].shape && Crosses(s, a)) ++hits;
    EXPECT_EQ(hits, 0) << "lines through \"" << labels[i].label.text << "\"";
  }
}

void ExpectOnTheSheet(const PairDrawing& d) {
  auto inside = [&](PairPoint q) {
    EXPECT_TRUE(q.x >= -1e-9 && q.x <= d.Width + 1e-9 && q.y >= -1e-9 && q.y <= d.Height + 1e-9)
        << q.x << ", " << q.y;
  };
  for (const Seg& s : Lines(d)) inside(s.a), inside(s.b);
  for (const Labelled& l : Labels(d)) {
    const PairBox b = LabelBox(l.label);
    inside({b.x0, b.y0}), inside({b.x1, b.y1});
  }
}

}  // namespace

TEST(PairDrawing, DimensionsCarryTheCalculatedSizes) {
  const Pair p = Reference();
  ASSERT_TRUE(p.r.Outcome.Completed());
  ASSERT_DOUBLE_EQ(p.r.Df2, 188.0);
  struct Case {
    DrawingSheet sheet;
    const char* name;
    double size;
  };
  const Case cases[] = {
      {DrawingSheet::Pair, "aw", 125},      {DrawingSheet::Pair, "b1", 106},
      {DrawingSheet::Pair, "da1", 60},      {DrawingSheet::Pair, "df1", 38},
      {DrawingSheet::Pair, "daM2", 217.5},  {DrawingSheet::Pair, "da2", 210},
      {DrawingSheet::Pair, "d2", 200},      {DrawingSheet::Pair, "df2", 188},
      {DrawingSheet::Pair, "b2", 45},       {DrawingSheet::Pair, "d1", 50},
      {DrawingSheet::Pair, "ra2", 20},      {DrawingSheet::Worm, "da1", 60},
      {DrawingSheet::Worm, "d1", 50},       {DrawingSheet::Worm, "df1", 38},
      {DrawingSheet::Worm, "b1", 106},      {DrawingSheet::Worm, "p1", 5 * M_PI},
      {DrawingSheet::Wheel, "daM2", 217.5}, {DrawingSheet::Wheel, "da2", 210},
      {DrawingSheet::Wheel, "d2", 200},     {DrawingSheet::Wheel, "df2", 188},
      {DrawingSheet::Wheel, "b2", 45},      {DrawingSheet::Wheel, "ra2", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(DrawingSheetTitle(c.sheet)) + " " + c.name);
    const PairDrawing d = BuildSheetDrawing(p.st, p.r, c.sheet);
    double value = 0, measured = 0;
    ASSERT_TRUE(Measured(d, c.name, value, measured));
    EXPECT_NEAR(value, c.size, 1e-9);
    EXPECT_NEAR(measured, c.size, 1e-9);
  }
  // the picture of the sheet names the same sizes
  const PairDrawing picture = BuildPairDrawing(p.st, p.r);
  for (const char* name : {"aw", "b1", "da1", "df1", "daM2", "da2", "d2", "df2", "b2", "d1", "ra2"}) {
    double value = 0, measured = 0;
    EXPECT_TRUE(Measured(picture, name, value, measured)) << name;
  }
}

// A drawing writes its sizes as the drawing office reads them: in millimetres without the unit,
// no trailing zeros, the decimal comma, the diameter sign before a diameter and R before a
// radius; the picture of the calculation sheet names them beside its table of values instead.
TEST(PairDrawing, SizesAreWrittenAsADrawingWritesThem) {
  const Pair p = Reference();
  struct Case {
    DrawingSheet sheet;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {DrawingSheet::Pair, "aw", "125"},    {DrawingSheet::Pair, "daM2", "⌀217,5"},
      {DrawingSheet::Pair, "da2", "⌀210"},  {DrawingSheet::Pair, "ra2", "R20"},
      {DrawingSheet::Worm, "p1", "15,708"}, {DrawingSheet::Worm, "df1", "⌀38"},
      {DrawingSheet::Worm, "b1", "106"},    {DrawingSheet::Wheel, "daM2", "⌀217,5"},
      {DrawingSheet::Wheel, "ra2", "R20"},  {DrawingSheet::Wheel, "b2", "45"},
  };
  auto textOf = [](const PairDrawing& d, const std::string& name) {
    for (const PairDimension& m : All<PairDimension>(d))
      if (m.symbol == name) return m.label.text;
    for (const PairLeader& l : All<PairLeader>(d))
      if (l.symbol == name) return l.label.text;
    return std::string("(none)");
  };
  for (const Case& c : cases)
    EXPECT_EQ(textOf(BuildSheetDrawing(p.st, p.r, c.sheet), c.name), c.text)
        << DrawingSheetTitle(c.sheet) << " " << c.name;
  // three decimals at most, the last one rounded: the worm of a pair with a shift
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  st.VariantCalc = TVariantCalc::vcX;
  st.X = 0.3;
  const Pair shifted = Calculated(st);
  ASSERT_TRUE(shifted.r.Outcome.Completed());
  const std::string dam2 = textOf(BuildSheetDrawing(shifted.st, shifted.r, DrawingSheet::Wheel), "daM2");
  EXPECT_TRUE(std::regex_match(dam2, std::regex("⌀[1-9][0-9]*(,[0-9]{0,2}[1-9])?"))) << dam2;
  std::string number = dam2.substr(std::string("⌀").size());
  std::replace(number.begin(), number.end(), ',', '.');
  EXPECT_NEAR(std::stod(number), shifted.r.Dam2, 0.0005 + 1e-12) << dam2;

  const PairDrawing picture = BuildPairDrawing(p.st, p.r);
  EXPECT_EQ(textOf(picture, "aw"), "aw = 125.000");
  EXPECT_EQ(textOf(picture, "daM2"), "daM2 = 217.500");
}

TEST(PairDrawing, RandomPairsOfEveryWormTypeFitTheirSheetsWithFreeTexts) {
  const std::vector<Pair> pairs = RandomPairs();
  ASSERT_EQ(pairs.size(), 16u);
  const std::vector<DrawingScale>& scales = StandardScales();
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.st.TypeWormText + " z1 " + std::to_string(p.st.Z1) + " z2 " + std::to_string(p.st.Z2) +
                 " m " + std::to_string(p.st.M) + " q " + std::to_string(p.st.Q) + " x " +
                 std::to_string(p.st.X));
    for (DrawingSheet sheet : {DrawingSheet::Pair, DrawingSheet::Worm, DrawingSheet::Wheel}) {
      SCOPED_TRACE(DrawingSheetTitle(sheet));
      const PairDrawing d = BuildSheetDrawing(p.st, p.r, sheet);
      ASSERT_FALSE(d.Empty());
      // a standard scale, a standard sheet, the model as large as the sheet at that scale
      const bool standard = std::any_of(scales.begin(), scales.end(), [&](const DrawingScale& s) {
        return s.factor == d.Scale && d.ScaleText == s.text;
      });
      EXPECT_TRUE(standard) << d.ScaleText;
      EXPECT_TRUE((d.Format == "A4" && d.PaperWidth == 210 && d.PaperHeight == 297) ||
                  (d.Format == "A3" && d.PaperWidth == 420 && d.PaperHeight == 297))
          << d.Format;
      EXPECT_NEAR(d.Width, d.PaperWidth * d.Unit, 1e-9);
      EXPECT_NEAR(d.Unit * d.Scale, 1, 1e-12);
      ExpectOnTheSheet(d);
      ExpectTextsFree(d);
      // text heights of the standard series (2.5 for the headings in the title block's 5 mm rows)
      for (const Labelled& l : Labels(d)) {
        const double h = l.label.height / d.Unit;
        EXPECT_TRUE(std::abs(h - 2.5) < 1e-9 || std::abs(h - 3.5) < 1e-9 || std::abs(h - 5) < 1e-9 ||
                    std::abs(h - 7) < 1e-9)
            << h;
      }
      // the root diameters drawn and dimensioned, as calculated
      for (auto [name, size] : {std::pair{"df1", p.r.Df1}, std::pair{"df2", p.r.Df2}}) {
        if ((sheet == DrawingSheet::Worm && std::string(name) == "df2") ||
            (sheet == DrawingSheet::Wheel && std::string(name) == "df1"))
          continue;
        double value = 0, measured = 0;
        ASSERT_TRUE(Measured(d, name, value, measured)) << name;
        EXPECT_NEAR(measured, size, 1e-9 * size) << name;
      }
      // the scale is stated in the title block
      bool stated = false;
      for (const Labelled& l : Labels(d)) stated = stated || l.label.text == d.ScaleText;
      EXPECT_TRUE(stated);
    }
    const PairDrawing picture = BuildPairDrawing(p.st, p.r);
    ASSERT_FALSE(picture.Empty());
    EXPECT_LE(picture.PaperWidth, 175 + 1e-9);
    EXPECT_LE(picture.PaperHeight, 130 + 1e-9);
    ExpectOnTheSheet(picture);
    ExpectTextsFree(picture);
  }
}

TEST(PairDrawing, ReferencePairsTextsAreFreeOnEveryDrawing) {
  const Pair p = Reference();
  for (DrawingSheet sheet : {DrawingSheet::Pair, DrawingSheet::Worm, DrawingSheet::Wheel}) {
    SCOPED_TRACE(DrawingSheetTitle(sheet));
    const PairDrawing d = BuildSheetDrawing(p.st, p.r, sheet);
    ExpectOnTheSheet(d);
    ExpectTextsFree(d);
  }
  const PairDrawing picture = BuildPairDrawing(p.st, p.r);
  EXPECT_LE(picture.PaperWidth, 175 + 1e-9);
  EXPECT_LE(picture.PaperHeight, 130 + 1e-9);
  ExpectOnTheSheet(picture);
  ExpectTextsFree(picture);
}

// The scales of drawings of ГОСТ 2.302-68 in their order, each as its text states it (a:b with
// a decimal comma, paper over model), none left out; and every sheet of the reference pair
// framed as ГОСТ 2.301-68 frames a format: 20 mm from the left edge for the binding and 5 mm
// from the others, with the title block 185 mm wide (ГОСТ 2.104) in the frame's bottom right
// corner.
TEST(PairDrawing, ScalesFrameAndTitleBlockOfTheStandards) {
  const std::pair<const char*, double> gost2302[] = {
      {"10:1", 10},       {"5:1", 5},         {"4:1", 4},          {"2,5:1", 2.5},     {"2:1", 2},
      {"1:1", 1},         {"1:2", 1 / 2.0},   {"1:2,5", 1 / 2.5},  {"1:4", 1 / 4.0},   {"1:5", 1 / 5.0},
      {"1:10", 1 / 10.0}, {"1:15", 1 / 15.0}, {"1:20", 1 / 20.0},  {"1:25", 1 / 25.0}, {"1:40", 1 / 40.0},
      {"1:50", 1 / 50.0}, {"1:75", 1 / 75.0}, {"1:100", 1 / 100.0}};
  const std::vector<DrawingScale>& scales = StandardScales();
  ASSERT_EQ(scales.size(), std::size(gost2302));
  for (size_t i = 0; i < scales.size(); ++i) {
    EXPECT_STREQ(scales[i].text, gost2302[i].first);
    EXPECT_NEAR(scales[i].factor, gost2302[i].second, 1e-15) << gost2302[i].first;
  }

  const Pair p = Reference();
  for (DrawingSheet sheet : {DrawingSheet::Pair, DrawingSheet::Worm, DrawingSheet::Wheel}) {
    SCOPED_TRACE(DrawingSheetTitle(sheet));
    const PairDrawing d = BuildSheetDrawing(p.st, p.r, sheet);
    ASSERT_FALSE(d.Empty());
    // the frame: the largest rectangle of the sheet
    const std::vector<PairRect> rects = All<PairRect>(d);
    ASSERT_FALSE(rects.empty());
    const PairRect* frame = &rects.front();
    for (const PairRect& r : rects)
      if (r.width * r.height > frame->width * frame->height) frame = &r;
    EXPECT_NEAR(frame->topLeft.x / d.Unit, 20, 1e-9);
    EXPECT_NEAR(frame->topLeft.y / d.Unit, 5, 1e-9);
    EXPECT_NEAR(frame->width / d.Unit, d.PaperWidth - 25, 1e-9);
    EXPECT_NEAR(frame->height / d.Unit, d.PaperHeight - 10, 1e-9);
    // the title block's top line: 185 mm long, ending on the frame's right side
    const double right = frame->topLeft.x + frame->width;
    bool title = false;
    for (const PairSegment& s : All<PairSegment>(d))
      if (std::abs(s.a.y - s.b.y) < 1e-9 && std::abs(std::abs(s.b.x - s.a.x) / d.Unit - 185) < 1e-9 &&
          std::abs(std::max(s.a.x, s.b.x) - right) < 1e-9)
        title = true;
    EXPECT_TRUE(title) << "no line of 185 mm ends on the frame's right side";
    // form 1: 55 mm high, its left side on the frame's bottom, its graphs' verticals where the
    // form has them (7, 17, 40, 55, 65 and 135 mm from its left)
    const double bottom = frame->topLeft.y + frame->height, left = right - 185 * d.Unit;
    std::vector<double> verticals;
    for (const PairSegment& s : All<PairSegment>(d))
      if (std::abs(s.a.x - s.b.x) < 1e-9 && std::max(s.a.y, s.b.y) > bottom - 1e-9 &&
          std::max(s.a.y, s.b.y) < bottom + 1e-9 && s.a.x > left - 1e-9)
        verticals.push_back((s.a.x - left) / d.Unit);
    for (double at : {0.0, 17.0, 40.0, 55.0, 65.0, 135.0})
      EXPECT_TRUE(
          std::any_of(verticals.begin(), verticals.end(), [&](double x) { return std::abs(x - at) < 1e-9; }))
          << "no line of the title block down to the frame " << at << " mm from its left";
    bool high55 = false;
    for (const PairSegment& s : All<PairSegment>(d))
      if (std::abs(s.a.x - left) < 1e-9 && std::abs(s.b.x - left) < 1e-9 &&
          std::abs(std::abs(s.b.y - s.a.y) / d.Unit - 55) < 1e-9)
        high55 = true;
    EXPECT_TRUE(high55) << "the title block is not 55 mm high";
    // its texts in their graphs: the name in graph 1 (70 x 25 mm under the 15 mm of graph 2),
    // the scale under "Масштаб", the format below the frame
    auto at = [&](const std::string& text) -> const PairText* {
      for (const PairShape& shape : d.Shapes)
        if (const PairText* t = std::get_if<PairText>(&shape); t && t->label.text == text) return t;
      return nullptr;
    };
    const PairText* name = at(sheet == DrawingSheet::Worm    ? "Червяк"
                              : sheet == DrawingSheet::Wheel ? "Колесо червячное"
                                                             : "Передача червячная");
    ASSERT_TRUE(name);
    const PairBox nb = LabelBox(name->label);
    EXPECT_TRUE(nb.x0 >= left + 65 * d.Unit && nb.x1 <= left + 135 * d.Unit &&
                nb.y0 >= bottom - 40 * d.Unit && nb.y1 <= bottom - 15 * d.Unit);
    const PairText* scale = at(d.ScaleText);
    ASSERT_TRUE(scale);
    EXPECT_TRUE(scale->label.at.x >= left + 167 * d.Unit && LabelBox(scale->label).x1 <= right &&
                scale->label.at.y <= bottom - 20 * d.Unit &&
                LabelBox(scale->label).y0 >= bottom - 35 * d.Unit);
    const PairText* format = at("Формат " + d.Format);
    ASSERT_TRUE(format);
    EXPECT_GT(LabelBox(format->label).y0, bottom);
  }
}

// Each drawing is at the largest standard scale at which its views keep within their area (the
// frame less the table, the notes and the title block), on the smaller sheet where both hold
// them: at its scale they fit, at the next larger scale they fit neither A4 nor A3, and an A3
// drawing does not fit A4 at its scale. Over pairs from a small one drawn enlarged to a large
// one drawn reduced.
TEST(PairDrawing, EachDrawingIsAtTheLargestStandardScaleThatFits) {
  struct Case {
    const char* what;
    int z1, z2;
    double m, q;
  };
  const Case cases[] = {
      {"reference", 2, 40, 5, 10}, {"small", 1, 28, 1.6, 8},          {"fine", 1, 30, 2, 16},
      {"large", 2, 50, 10, 10},    {"very large", 4, 60, 12.5, 12.5},
  };
  const std::vector<DrawingScale>& scales = StandardScales();
  auto fits = [](const SheetTrial& t) {
    const PairBox& a = t.area;
    const PairBox& v = t.views;
    return v.x0 >= a.x0 - 1e-9 && v.x1 <= a.x1 + 1e-9 && v.y0 >= a.y0 - 1e-9 && v.y1 <= a.y1 + 1e-9;
  };
  std::set<std::string> drawnAt;
  for (const Case& c : cases) {
    korvex::testing::GeometryPair g;
    g.Threads(c.z1).Teeth(c.z2).Module(c.m).Quotient(c.q);
    const Pair p = Calculated(g.State());
    ASSERT_TRUE(p.r.Outcome.Completed()) << c.what;
    for (DrawingSheet sheet : {DrawingSheet::Pair, DrawingSheet::Worm, DrawingSheet::Wheel}) {
      SCOPED_TRACE(std::string(c.what) + " " + DrawingSheetTitle(sheet));
      const PairDrawing d = BuildSheetDrawing(p.st, p.r, sheet);
      ASSERT_FALSE(d.Empty());
      size_t k = 0;
      while (k < scales.size() && scales[k].text != d.ScaleText) ++k;
      ASSERT_LT(k, scales.size()) << d.ScaleText;
      const size_t format = d.Format == "A4" ? 0 : 1;
      drawnAt.insert(d.ScaleText);
      const std::optional<SheetTrial> at = BuildSheetDrawingAt(p.st, p.r, sheet, k, format);
      ASSERT_TRUE(at.has_value());
      EXPECT_TRUE(fits(*at));
      EXPECT_EQ(PairDrawingText(at->drawing), PairDrawingText(d)) << "not the drawing of its scale and sheet";
      // the area lies in the frame, clear of the title block (185 x 55 mm in its bottom right corner)
      const PairBox title{d.PaperWidth - 5 - 185, d.PaperHeight - 5 - 55, d.PaperWidth - 5,
                          d.PaperHeight - 5};
      EXPECT_FALSE(at->area.Overlaps(title));
      EXPECT_TRUE(at->area.x0 >= 20 && at->area.y0 >= 5 && at->area.x1 <= d.PaperWidth - 5 &&
                  at->area.y1 <= d.PaperHeight - 5);
      if (format == 1) {
        const std::optional<SheetTrial> a4 = BuildSheetDrawingAt(p.st, p.r, sheet, k, 0);
        ASSERT_TRUE(a4.has_value());
        EXPECT_FALSE(fits(*a4)) << "A3 where A4 holds the views at " << d.ScaleText;
      }
      if (k == 0) continue;
      for (size_t f : {0u, 1u}) {
        const std::optional<SheetTrial> larger = BuildSheetDrawingAt(p.st, p.r, sheet, k - 1, f);
        ASSERT_TRUE(larger.has_value());
        EXPECT_FALSE(fits(*larger)) << "the views fit at " << scales[k - 1].text << " on "
                                    << larger->drawing.Format << " too";
      }
    }
  }
  // the pairs span enlargement, natural size and reduction
  EXPECT_GE(drawnAt.size(), 3u);
  EXPECT_TRUE(drawnAt.count("2:1") || drawnAt.count("2,5:1") || drawnAt.count("4:1"));
  EXPECT_TRUE(drawnAt.count("1:4") || drawnAt.count("1:5") || drawnAt.count("1:10"));
  // nothing at an index beyond the scales or the formats
  const Pair p = Reference();
  EXPECT_FALSE(BuildSheetDrawingAt(p.st, p.r, DrawingSheet::Pair, scales.size(), 0).has_value());
  EXPECT_FALSE(BuildSheetDrawingAt(p.st, p.r, DrawingSheet::Pair, 0, 2).has_value());
}

TEST(PairDrawing, TheWheelsOutsideCircleIsItsVisibleContour) {
  const Pair p = Reference();
  const PairDrawing d = BuildSheetDrawing(p.st, p.r, DrawingSheet::Pair);
  int outline = 0, hidden = 0;
  for (const PairCircle& c : All<PairCircle>(d)) {
    if (std::abs(2 * c.radius - p.r.Dam2) < 1e-9) {
      EXPECT_EQ(c.line, PairLine::Outline);
      ++outline;
    }
    if (std::abs(2 * c.radius - p.r.Da2) < 1e-9) {
      EXPECT_EQ(c.line, PairLine::Hidden);
      ++hidden;
    }
  }
  EXPECT_EQ(outline, 1);
  EXPECT_EQ(hidden, 1);
  // the throat of the rim: an arc of radius ra2 about the worm axis in the worm-axis view
  int throats = 0;
  for (const PairArc& a : All<PairArc>(d))
    if (std::abs(a.radius - p.r.Ra2) < 1e-9) ++throats;
  EXPECT_EQ(throats, 1);
}

TEST(PairDrawing, TablesCarryTheGeometrysValues) {
  const Pair p = Reference();
  auto value = [](const PairDrawing& d, const std::string& symbol) {
    for (const PairTableRow& r : d.Table)
      if (r.symbol == symbol) return r.value;
    return std::string("(none)");
  };
  // written as the sizes are: the decimals the calculation gives without trailing zeros, the
  // decimal comma; angles without their trailing zero parts
  const PairDrawing worm = BuildSheetDrawing(p.st, p.r, DrawingSheet::Worm);
  EXPECT_EQ(value(worm, "m"), "5");
  EXPECT_EQ(value(worm, "z1"), "2");
  EXPECT_EQ(value(worm, "γ"), "11°18'35\"");
  EXPECT_EQ(value(worm, "αx"), "20°");
  EXPECT_EQ(value(worm, "h*a"), "1");
  EXPECT_EQ(value(worm, "sa1"), "7,702");
  EXPECT_EQ(value(worm, "ha1"), "5,011");
  EXPECT_EQ(value(worm, "M1"), "61,617");
  EXPECT_EQ(value(worm, "D"), "8,35");
  EXPECT_EQ(value(worm, "aw"), "125");
  EXPECT_EQ(value(worm, "z2"), "40");
  EXPECT_EQ(value(worm, "d1"), "50");
  const PairDrawing wheel = BuildSheetDrawing(p.st, p.r, DrawingSheet::Wheel);
  EXPECT_EQ(value(wheel, "m"), "5");
  EXPECT_EQ(value(wheel, "z2"), "40");
  EXPECT_EQ(value(wheel, "x"), "0");
  EXPECT_EQ(value(wheel, "αx"), "20°");
  EXPECT_EQ(value(wheel, "z1"), "2");
  EXPECT_EQ(value(wheel, "γ"), "11°18'35\"");
  EXPECT_EQ(value(wheel, "d2"), "200");
  // what the calculation does not give is left for the designer, marked, and said so on the sheet
  for (const PairDrawing* d : {&worm, &wheel}) {
    int marked = 0;
    for (const PairTableRow& r : d->Table)
      if (r.designer) {
        EXPECT_EQ(r.value, "*");
        ++marked;
      }
    EXPECT_GE(marked, 2);
    bool said = false;
    for (const PairText& t : All<PairText>(*d))
      said = said || t.label.text.rfind("* Назначает конструктор", 0) == 0;
    EXPECT_TRUE(said);
  }
}

// The table's numbers keep every figure the calculation gives at its three decimals and lose
// only the trailing zeros; an angle loses its zero parts from the end only, a zero part between
// others stays; a negative shift keeps its sign, one that rounds to zero does not.
TEST(PairDrawing, TableWritesNumbersAndAnglesAsTheSizes) {
  const Pair p = Reference();
  const struct {
    double shift, centre, lead;
    const char *x, *aw, *gamma;
  } cases[] = {
      {0, 125.4, 20, "0", "125,4", "20°"},
      {-0.5, 125.4567, 4.5, "-0,5", "125,457", "4°30'"},
      {0.125, 160.05, 12 + 45.0 / 60 + 30.0 / 3600, "0,125", "160,05", "12°45'30\""},
      {-0.0001, 100, 0.5 / 60, "0", "100", "0°0'30\""},
      {1, 80.0004, 5 + 7.0 / 60, "1", "80", "5°7'"},
  };
  for (const auto& c : cases) {
    Pair q = p;
    q.st.X = c.shift, q.st.Aw = c.centre, q.st.V = c.lead;
    const PairDrawing wheel = BuildSheetDrawing(q.st, q.r, DrawingSheet::Wheel);
    std::map<std::string, std::string> row;
    for (const PairTableRow& r : wheel.Table) row[r.symbol] = r.value;
    EXPECT_EQ(row["x"], c.x) << c.shift;
    EXPECT_EQ(row["aw"], c.aw) << c.centre;
    EXPECT_EQ(row["γ"], c.gamma) << c.lead;
    // the same texts are the drawing's own, where its DXF and PDF take them from
    for (const char* want : {c.x, c.aw, c.gamma}) {
      bool drawn = false;
      for (const PairText& t : All<PairText>(wheel)) drawn = drawn || t.label.text == want;
      EXPECT_TRUE(drawn) << want;
    }
  }
}

TEST(PairDrawing, TextFormReadsBackTheSameDrawing) {
  const Pair p = Reference();
  for (DrawingSheet sheet : {DrawingSheet::Pair, DrawingSheet::Worm, DrawingSheet::Wheel}) {
    const PairDrawing d = BuildSheetDrawing(p.st, p.r, sheet);
    const std::string text = PairDrawingText(d);
    const std::optional<PairDrawing> back = ReadPairDrawingText(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Shapes.size(), d.Shapes.size());
    EXPECT_EQ(PairDrawingText(*back), text);
    EXPECT_EQ(back->ScaleText, d.ScaleText);
  }
  EXPECT_FALSE(ReadPairDrawingText("not a drawing\n").has_value());
  EXPECT_FALSE(ReadPairDrawingText("korvex-drawing 2\nL 1 2 3 x 0\n").has_value());
  EXPECT_FALSE(ReadPairDrawingText("korvex-drawing 2\nL 1 2 3 4 99\n").has_value());
}

// A pair no sheet holds is refused with the figure by which it overruns, written with the point
// whatever numeric locale the window's process or a host has set.
TEST(PairDrawing, RefusalFigureKeepsItsPointUnderTheHostLocale) {
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  st.VariantCalc = TVariantCalc::vcX;
  st.X = 4.25e101;
  const Pair p = Calculated(st);
  ASSERT_TRUE(p.r.Outcome.Completed());
  PairDrawing d;
  {
    const korvex::testing::RussianNumericLocale russian;
    if (!russian.Set()) {
      ADD_FAILURE() << "locale ru_RU.UTF-8 is not installed (scripts/deps generates it)";
      return;
    }
    d = BuildPairDrawing(p.st, p.r);
  }
  EXPECT_TRUE(d.Empty());
  EXPECT_TRUE(std::regex_search(d.Message, std::regex("больше листа в [0-9]\\.[0-9]+e\\+[0-9]+ раз$")))
      << d.Message;
}

TEST(PairDrawing, PairWithoutItsSizesGivesTheMessage) {
  struct Case {
    const char* what;
    void (*spoil)(Pair&);
  };
  const Case cases[] = {
      {"nothing calculated", [](Pair& p) { p = Pair{}; }},
      {"no centre distance", [](Pair& p) { p.st.Aw = 0; }},
      {"centre distance not a number", [](Pair& p) { p.st.Aw = std::numeric_limits<double>::quiet_NaN(); }},
      {"negative rim width", [](Pair& p) { p.st.B2 = -1; }},
      {"no outside diameter", [](Pair& p) { p.r.Dam2 = 0; }},
      {"infinite worm length", [](Pair& p) { p.st.B1 = std::numeric_limits<double>::infinity(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pair p = Reference();
    c.spoil(p);
    for (const PairDrawing& d :
         {BuildPairDrawing(p.st, p.r), BuildSheetDrawing(p.st, p.r, DrawingSheet::Worm)}) {
      EXPECT_TRUE(d.Empty());
      EXPECT_EQ(d.Message, "Схема передачи строится после геометрического расчета");
      EXPECT_EQ(d.Width, 0);
    }
  }
  const Pair p = Reference();
  EXPECT_TRUE(BuildPairDrawing(p.st, p.r, std::numeric_limits<double>::quiet_NaN()).Empty());
}
