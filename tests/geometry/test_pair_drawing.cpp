// The drawing of the pair on the geometry sheet: its dimensions carry the calculated sizes, its
// circles have the calculated diameters, the two views line up, the whole drawing grows with the
// module, and a pair that is not calculated gives the message instead of shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "geometry/geometry_calc.h"
#include "geometry/pair_drawing.h"
#include "reference_pair.h"

using namespace korvex;

namespace {

struct Pair {
  CalcState st;
  GeomResult r;
};

// The reference pair calculated without a roller table, with the proposed lengths.
Pair Calculated(int z1 = 2, int z2 = 40, double m = 5, double q = 10, double x = 0) {
  Pair p{korvex::testing::ReferenceGeometryInputs(), {}};
  p.st.Z1 = z1;
  p.st.Z2 = z2;
  p.st.M = m;
  p.st.Q = q;
  p.st.X = x;
  p.st.DllDir = (std::filesystem::path(KORVEX_TEST_TMP) / "pair_drawing_norollers").string() + "/";
  p.r = CalcGeometry(p.st, AcceptProposedLengths);
  return p;
}

// A pair given by its sizes alone, every one of them proportional to `m`.
Pair Sized(double m) {
  Pair p;
  p.st.M = m;
  p.st.Z1 = 2;
  p.st.Z2 = 40;
  p.st.TypeWormText = "ZA ";
  p.st.Aw = 25 * m;
  p.st.D1 = 10 * m;
  p.st.D2 = 40 * m;
  p.st.B1 = 21.2 * m;
  p.st.B2 = 9 * m;
  p.r.Da1 = 12 * m;
  p.r.Da2 = 42 * m;
  p.r.Dam2 = 43.5 * m;
  p.r.P1 = 3.14159 * m;
  return p;
}

template <class T>
std::vector<T> All(const PairDrawing& d) {
  std::vector<T> out;
  for (const PairShape& s : d.Shapes)
    if (const T* t = std::get_if<T>(&s)) out.push_back(*t);
  return out;
}

template <class T>
T Named(const PairDrawing& d, const std::string& name) {
  for (const T& t : All<T>(d))
    if (t.text.rfind(name + " = ", 0) == 0) return t;
  ADD_FAILURE() << "no " << name;
  return {};
}

std::vector<PairCircle> Circles(const PairDrawing& d, PairLine line) {
  std::vector<PairCircle> out;
  for (const PairCircle& c : All<PairCircle>(d))
    if (c.line == line) out.push_back(c);
  return out;
}

// Every number of the drawing that is a position or a size, in a fixed order.
std::vector<double> Numbers(const PairDrawing& d) {
  std::vector<double> v{d.Width, d.Height, d.Unit};
  auto pt = [&](PairPoint p) { v.insert(v.end(), {p.x, p.y}); };
  for (const PairShape& s : d.Shapes) {
    if (auto* l = std::get_if<PairSegment>(&s)) pt(l->a), pt(l->b);
    if (auto* c = std::get_if<PairCircle>(&s)) pt(c->centre), v.push_back(c->radius);
    if (auto* r = std::get_if<PairRect>(&s)) pt(r->topLeft), v.insert(v.end(), {r->width, r->height});
    if (auto* m = std::get_if<PairDimension>(&s)) pt(m->a), pt(m->b), v.push_back(m->value);
    if (auto* m = std::get_if<PairLeader>(&s)) pt(m->tip), pt(m->knee), v.push_back(m->value);
    if (auto* t = std::get_if<PairText>(&s)) pt(t->at);
  }
  return v;
}

}  // namespace

TEST(PairDrawing, DimensionsCarryTheCalculatedSizes) {
  const Pair p = Calculated();
  ASSERT_TRUE(p.r.Outcome.Completed());
  const PairDrawing d = BuildPairDrawing(p.st, p.r);
  ASSERT_FALSE(d.Empty());
  struct Case {
    const char* name;
    double size;
    bool vertical;
    const char* text;
  };
  const Case cases[] = {
      {"aw", p.st.Aw, true, "aw = 125.000"},  {"b1", p.st.B1, false, "b1 = 106.000"},
      {"da1", p.r.Da1, true, "da1 = 60.000"}, {"daM2", p.r.Dam2, false, "daM2 = 217.500"},
      {"b2", p.st.B2, false, "b2 = 45.000"},  {"d1", p.st.D1, true, "d1 = 50.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PairDimension m = Named<PairDimension>(d, c.name);
    EXPECT_EQ(m.text, c.text);
    EXPECT_DOUBLE_EQ(m.value, c.size);
    EXPECT_NEAR(std::hypot(m.b.x - m.a.x, m.b.y - m.a.y), c.size, 1e-9);
    EXPECT_NEAR(c.vertical ? m.b.x - m.a.x : m.b.y - m.a.y, 0, 1e-12);
    // the measured points of the pair lie in line with the ends and are the size apart
    EXPECT_NEAR(c.vertical ? m.from2.y - m.from1.y : m.from2.x - m.from1.x, c.size, 1e-9);
    EXPECT_NEAR(c.vertical ? m.from1.y - m.a.y : m.from1.x - m.a.x, 0, 1e-12);
    EXPECT_NEAR(c.vertical ? m.from2.y - m.b.y : m.from2.x - m.b.x, 0, 1e-12);
  }
  EXPECT_EQ(Named<PairDimension>(d, "da1").textSide, PairSide::Left);

  // The wheel's reference and tip diameters as leaders whose arrows sit on their circles.
  const PairCircle wheel = Circles(d, PairLine::Hidden).at(0);
  for (auto [name, size, text] :
       {std::tuple{"da2", p.r.Da2, "da2 = 210.000"}, {"d2", p.st.D2, "d2 = 200.000"}}) {
    SCOPED_TRACE(name);
    const PairLeader l = Named<PairLeader>(d, name);
    EXPECT_EQ(l.text, text);
    EXPECT_NEAR(std::hypot(l.tip.x - wheel.centre.x, l.tip.y - wheel.centre.y), size / 2, 1e-9);
    EXPECT_EQ(l.centre.x, wheel.centre.x);
    EXPECT_EQ(l.centre.y, wheel.centre.y);
    EXPECT_NEAR(l.knee.y, l.tip.y, 1e-12);
    EXPECT_LT(l.knee.x, wheel.centre.x - wheel.radius);  // written left of the wheel
  }

  const std::vector<PairText> texts = All<PairText>(d);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "Вид вдоль оси колеса");
  EXPECT_EQ(texts[1].text, "Вид вдоль оси червяка");
  EXPECT_EQ(texts[2].text, "Червяк ZA, z1 = 2, z2 = 40, m = 5.000");
}

// Each dimension comes right after its two extension lines, which start at its measured points
// and run through the ends of the dimension line on past them.
TEST(PairDrawing, ExtensionLinesRunFromTheMeasuredPointsPastTheDimensionLine) {
  const Pair p = Calculated();
  const PairDrawing d = BuildPairDrawing(p.st, p.r);
  int dimensions = 0;
  for (size_t i = 0; i < d.Shapes.size(); ++i) {
    const auto* m = std::get_if<PairDimension>(&d.Shapes[i]);
    if (!m) continue;
    SCOPED_TRACE(m->text);
    ++dimensions;
    ASSERT_GE(i, 2u);
    for (auto [ext, from, end] : {std::tuple{std::get_if<PairSegment>(&d.Shapes[i - 2]), m->from1, m->a},
                                  std::tuple{std::get_if<PairSegment>(&d.Shapes[i - 1]), m->from2, m->b}}) {
      ASSERT_TRUE(ext && ext->line == PairLine::Extension);
      EXPECT_EQ(ext->a.x, from.x);
      EXPECT_EQ(ext->a.y, from.y);
      const double along = std::hypot(end.x - from.x, end.y - from.y);
      EXPECT_NEAR(std::hypot(ext->b.x - from.x, ext->b.y - from.y),
                  along + PairDrawing::kExtensionBeyondUnits * d.Unit, 1e-9);
      // on the line through the measured point and the end
      EXPECT_NEAR((ext->b.x - from.x) * (end.y - from.y) - (ext->b.y - from.y) * (end.x - from.x), 0, 1e-9);
    }
  }
  EXPECT_EQ(dimensions, 6);
}

TEST(PairDrawing, CirclesHaveTheCalculatedDiametersAndTheViewsLineUp) {
  const Pair p = Calculated();
  const PairDrawing d = BuildPairDrawing(p.st, p.r);
  // View 1: the wheel's tip circle (outline), outside diameter (hidden) and reference circle.
  // View 2: the worm's tip circle (outline) and reference circle.
  const std::vector<PairCircle> outline = Circles(d, PairLine::Outline);
  const std::vector<PairCircle> hidden = Circles(d, PairLine::Hidden);
  const std::vector<PairCircle> centre = Circles(d, PairLine::Centre);
  ASSERT_EQ(hidden.size(), 1u);
  ASSERT_EQ(centre.size(), 2u);
  ASSERT_GE(outline.size(), 2u);
  const PairCircle wheelTip = outline.front(), wormTip = outline.back();
  EXPECT_DOUBLE_EQ(2 * wheelTip.radius, p.r.Da2);
  EXPECT_EQ(wheelTip.fill, PairFill::Wheel);
  EXPECT_DOUBLE_EQ(2 * hidden[0].radius, p.r.Dam2);
  EXPECT_DOUBLE_EQ(2 * centre[0].radius, p.st.D2);
  EXPECT_DOUBLE_EQ(2 * wormTip.radius, p.r.Da1);
  EXPECT_EQ(wormTip.fill, PairFill::Worm);
  EXPECT_DOUBLE_EQ(2 * centre[1].radius, p.st.D1);
  EXPECT_DOUBLE_EQ(centre[1].centre.x, wormTip.centre.x);

  // The worm in view 1 and its circles in view 2 on one axis, aw above the wheel's axis; the
  // rim of view 2 as wide as b2 and as tall as daM2, centred on the wheel's axis.
  const std::vector<PairRect> rects = All<PairRect>(d);
  ASSERT_EQ(rects.size(), 2u);
  const PairRect worm = rects[0], rim = rects[1];
  EXPECT_DOUBLE_EQ(worm.width, p.st.B1);
  EXPECT_DOUBLE_EQ(worm.height, p.r.Da1);
  EXPECT_NEAR(worm.topLeft.y + worm.height / 2, wormTip.centre.y, 1e-9);
  EXPECT_NEAR(wheelTip.centre.y - wormTip.centre.y, p.st.Aw, 1e-9);
  EXPECT_DOUBLE_EQ(rim.width, p.st.B2);
  EXPECT_DOUBLE_EQ(rim.height, p.r.Dam2);
  EXPECT_NEAR(rim.topLeft.y + rim.height / 2, wheelTip.centre.y, 1e-9);
  EXPECT_GT(rim.topLeft.x, wheelTip.centre.x + wheelTip.radius);  // view 2 right of view 1
}

TEST(PairDrawing, ThreadFlanksLieOnePitchApartInsideTheWorm) {
  const Pair p = Calculated();
  const PairDrawing d = BuildPairDrawing(p.st, p.r);
  const PairRect worm = All<PairRect>(d).at(0);
  std::vector<PairSegment> flanks;
  for (const PairSegment& l : All<PairSegment>(d))
    if (l.line == PairLine::Thread) flanks.push_back(l);
  ASSERT_EQ(flanks.size(), 7u);  // b1 = 106 over a pitch of 5 pi, the first half a pitch in
  EXPECT_NEAR(flanks[0].a.x - worm.topLeft.x, p.r.P1 / 2, 1e-9);
  for (size_t i = 0; i < flanks.size(); ++i) {
    if (i > 0) {
      EXPECT_NEAR(flanks[i].a.x - flanks[i - 1].a.x, p.r.P1, 1e-9);
    }
    EXPECT_LE(flanks[i].b.x, worm.topLeft.x + worm.width + 1e-12);
    EXPECT_DOUBLE_EQ(flanks[i].a.y, worm.topLeft.y);
    EXPECT_DOUBLE_EQ(flanks[i].b.y, worm.topLeft.y + worm.height);
  }
  // A pitch finer than three sheet units is left out.
  Pair fine = p;
  fine.r.P1 = 2.9 * d.Unit;
  for (const PairSegment& l : All<PairSegment>(BuildPairDrawing(fine.st, fine.r)))
    EXPECT_NE(l.line, PairLine::Thread);
}

TEST(PairDrawing, GrowsWithTheModule) {
  const PairDrawing small = BuildPairDrawing(Sized(4).st, Sized(4).r);
  const PairDrawing large = BuildPairDrawing(Sized(10).st, Sized(10).r);
  const std::vector<double> a = Numbers(small), b = Numbers(large);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 50u);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], 2.5 * a[i], 1e-9 * b[0]) << "number " << i;
  EXPECT_EQ(Named<PairDimension>(large, "aw").text, "aw = 250.000");
  EXPECT_EQ(Named<PairDimension>(small, "aw").text, "aw = 100.000");
}

TEST(PairDrawing, EveryPairFitsItsFrame) {
  // The reference pair, an undercut one, a fine module on a long worm, four threads, a wide
  // wheel; in the sheet's frame and in a wider one.
  const Pair pairs[] = {Calculated(), Calculated(1, 26, 4, 10, -1), Calculated(1, 30, 1, 16),
                        Calculated(4, 32, 10, 8), Calculated(2, 60, 12.5, 12.5)};
  for (double shape : {0.55, 0.4}) {
    for (const Pair& p : pairs) {
      SCOPED_TRACE(std::to_string(p.st.Z1) + "/" + std::to_string(p.st.Z2) + " m " + std::to_string(p.st.M));
      const PairDrawing d = BuildPairDrawing(p.st, p.r, shape);
      ASSERT_FALSE(d.Empty());
      EXPECT_NEAR(d.Height / d.Width, shape, 1e-12);
      EXPECT_NEAR(d.Width, PairDrawing::kUnitsAcross * d.Unit, 1e-9);
      const std::vector<double> n = Numbers(d);
      for (double v : n) ASSERT_TRUE(std::isfinite(v));
      for (const PairShape& s : d.Shapes) {
        const auto inside = [&](PairPoint q) {
          EXPECT_TRUE(q.x >= 0 && q.x <= d.Width && q.y >= 0 && q.y <= d.Height) << q.x << ", " << q.y;
        };
        if (auto* l = std::get_if<PairSegment>(&s)) inside(l->a), inside(l->b);
        if (auto* c = std::get_if<PairCircle>(&s))
          inside({c->centre.x - c->radius, c->centre.y - c->radius}),
              inside({c->centre.x + c->radius, c->centre.y + c->radius});
        if (auto* m = std::get_if<PairDimension>(&s)) inside(m->a), inside(m->b);
        if (auto* m = std::get_if<PairLeader>(&s)) inside(m->tip), inside(m->knee);
        if (auto* t = std::get_if<PairText>(&s)) inside(t->at);
      }
    }
  }
}

TEST(PairDrawing, PairWithoutItsSizesGivesTheMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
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
    Pair p = Sized(5);
    c.spoil(p);
    const PairDrawing d = BuildPairDrawing(p.st, p.r);
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(d.Message, "Схема передачи строится после геометрического расчета");
    EXPECT_EQ(d.Width, 0);
  }
  EXPECT_TRUE(BuildPairDrawing(Sized(5).st, Sized(5).r, nan).Empty());
}
