// The pair drawing as a DXF file: well-formed groups in the sections a CAD program expects, each
// shape on its layer, dimensions that measure the pair's points, the same bytes in every locale,
// texts in Windows-1251, and a file that is replaced whole or not at all. The file read back by
// an independent DXF reader is checked by tests/tools/check_dxf.py.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "geometry/pair_drawing.h"
#include "geometry/pair_dxf.h"
#include "reference_pair.h"
#include "session/drawing_file.h"
#include "support/codepage.h"
#include "support/errors.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

struct Group {
  int code;
  std::string value;
};

// The groups of a DXF text; a malformed code line fails the test.
std::vector<Group> Groups(const std::string& dxf) {
  std::vector<Group> out;
  size_t pos = 0;
  auto line = [&](std::string& s) {
    const size_t end = dxf.find("\r\n", pos);
    if (end == std::string::npos) return false;
    s = dxf.substr(pos, end - pos);
    pos = end + 2;
    return true;
  };
  std::string code, value;
  while (line(code)) {
    EXPECT_TRUE(line(value)) << "code " << code << " without a value";
    EXPECT_EQ(code.size(), 3u) << "'" << code << "'";
    int c = -1;
    const auto r = std::from_chars(code.data() + code.find_first_not_of(' '), code.data() + code.size(), c);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == code.data() + code.size()) << "'" << code << "'";
    out.push_back({c, value});
  }
  EXPECT_EQ(pos, dxf.size()) << "text after the last line break";
  return out;
}

double Real(const std::string& s) {
  double v = std::nan("");
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << "'" << s << "'";
  return v;
}

// One entity of the ENTITIES section: its type and its groups.
struct Entity {
  std::string type;
  std::multimap<int, std::string> g;
  std::string Str(int code) const {
    auto it = g.find(code);
    return it == g.end() ? std::string() : it->second;
  }
  double Num(int code) const { return Real(Str(code)); }
};

std::vector<Entity> Entities(const std::vector<Group>& groups, const std::string& section) {
  std::vector<Entity> out;
  bool inside = false;
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    if (g.code == 2 && i > 0 && groups[i - 1].code == 0 && groups[i - 1].value == "SECTION")
      inside = g.value == section;
    if (!inside) continue;
    if (g.code == 0) {
      if (g.value == "ENDSEC") break;
      out.push_back({g.value, {}});
    } else if (!out.empty()) {
      out.back().g.emplace(g.code, g.value);
    }
  }
  return out;
}

struct Drawn {
  CalcState st;
  GeomResult r;
  PairDrawing d;
};

Drawn Reference() {
  Drawn p{korvex::testing::ReferenceGeometryInputs(), {}, {}};
  p.st.DllDir = (fs::path(KORVEX_TEST_TMP) / "pair_dxf_norollers").string() + "/";
  p.r = CalcGeometry(p.st, AcceptProposedLengths);
  p.d = BuildSheetDrawing(p.st, p.r, DrawingSheet::Pair);
  return p;
}

using korvex::testing::ReadBytes;

}  // namespace

TEST(PairDxf, WellFormedSectionsWithTheHeaderACadProgramReads) {
  const Drawn p = Reference();
  ASSERT_FALSE(p.d.Empty());
  const std::string dxf = PairDrawingDxf(p.d);
  const std::vector<Group> g = Groups(dxf);
  ASSERT_GE(g.size(), 2u);
  std::vector<std::string> sections;
  std::map<std::string, std::string> header;
  for (size_t i = 0; i + 1 < g.size(); ++i) {
    if (g[i].code == 0 && g[i].value == "SECTION") sections.push_back(g[i + 1].value);
    if (g[i].code == 9) header[g[i].value] = g[i + 1].value;
    // every coordinate, size and angle reads back as a finite number
    if ((g[i].code >= 10 && g[i].code <= 59) || (g[i].code >= 140 && g[i].code <= 147)) {
      EXPECT_TRUE(std::isfinite(Real(g[i].value))) << g[i].code << " " << g[i].value;
    }
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
  EXPECT_EQ(g.back().code, 0);
  EXPECT_EQ(g.back().value, "EOF");
  EXPECT_EQ(header["$ACADVER"], "AC1009");
  EXPECT_EQ(header["$DWGCODEPAGE"], "ANSI_1251");
  EXPECT_EQ(header["$INSUNITS"], "4");  // millimetres
  EXPECT_EQ(header["$LUPREC"], "3");
  // the frame spans the drawing's width and height, 1:1
  for (size_t i = 0; i + 4 < g.size(); ++i)
    if (g[i].code == 9 && g[i].value == "$EXTMAX") {
      EXPECT_DOUBLE_EQ(Real(g[i + 1].value), p.d.Width);
      EXPECT_DOUBLE_EQ(Real(g[i + 2].value), p.d.Height);
    }
}

TEST(PairDxf, EveryShapeOnItsLayer) {
  const Drawn p = Reference();
  const std::vector<Entity> e = Entities(Groups(PairDrawingDxf(p.d)), "ENTITIES");
  std::map<std::string, int> count;  // "TYPE LAYER"
  for (const Entity& x : e)
    if (x.type != "VERTEX" && x.type != "SEQEND") ++count[x.type + " " + x.Str(8)];
  const std::set<std::string> allowed = {
      "ARC CONTOUR",   "ARC HIDDEN",           "ARC CENTER",       "CIRCLE CONTOUR", "CIRCLE HIDDEN",
      "CIRCLE CENTER", "CIRCLE THIN",          "POLYLINE CONTOUR", "LINE CONTOUR",   "LINE THIN",
      "LINE CENTER",   "DIMENSION DIMENSIONS", "TEXT TEXT"};
  for (const auto& [kind, n] : count) EXPECT_TRUE(allowed.count(kind)) << kind << " x" << n;
  // b1, da1, df1, aw, daM2, da2, d2, df2 in view 1; b2, d1 and the throat radius in view 2
  EXPECT_EQ(count["DIMENSION DIMENSIONS"], 11);
  EXPECT_GT(count["LINE THIN"], 10);  // root lines, hatching
  EXPECT_GE(count["TEXT TEXT"], 10);  // captions, title block
}

// The worm's outline lengthwise is one closed polyline (flag 70 = 1, vertices follow) of four
// corners: B1 = 106 mm long and da1 = 60 mm high in the reference pair, whose last corner joins
// the first only through the closed flag.
TEST(PairDxf, TheWormOutlineIsAClosedPolylineOfItsFourCorners) {
  const Drawn p = Reference();
  const std::vector<Entity> e = Entities(Groups(PairDrawingDxf(p.d)), "ENTITIES");
  const auto poly = std::find_if(e.begin(), e.end(), [](const Entity& x) { return x.type == "POLYLINE"; });
  ASSERT_NE(poly, e.end());
  EXPECT_EQ(std::stoi(poly->Str(70)), 1) << "closed";
  EXPECT_EQ(std::stoi(poly->Str(66)), 1) << "vertices follow";
  std::vector<std::pair<double, double>> corners;
  auto it = poly + 1;
  for (; it != e.end() && it->type == "VERTEX"; ++it) corners.emplace_back(it->Num(10), it->Num(20));
  ASSERT_NE(it, e.end());
  EXPECT_EQ(it->type, "SEQEND");
  ASSERT_EQ(corners.size(), 4u);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (auto [x, y] : corners) {
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  EXPECT_NEAR(xmax - xmin, 106, 1e-9);
  EXPECT_NEAR(ymax - ymin, 60, 1e-9);
  EXPECT_NE(corners.front(), corners.back()) << "the closing side is the flag's, not a repeated corner";
}

// On the sheet the worm covers the wheel in view 1 and the rim in view 2; the file shows the
// same: what lies behind is cut at the worm's outline and left out inside it.
TEST(PairDxf, BodiesHideWhatLiesBehindThemAsOnTheSheet) {
  const Drawn p = Reference();
  const std::vector<Entity> e = Entities(Groups(PairDrawingDxf(p.d)), "ENTITIES");
  const std::vector<PairRect> rects = [&] {
    std::vector<PairRect> out;
    for (const PairShape& s : p.d.Shapes)
      if (auto* r = std::get_if<PairRect>(&s)) out.push_back(*r);
    return out;
  }();
  ASSERT_EQ(rects.size(), 2u);
  const PairRect worm = rects[0];  // view 1; in the file y runs upwards from the frame's bottom
  const double wx0 = worm.topLeft.x, wx1 = wx0 + worm.width;
  const double wyTop = p.d.Height - worm.topLeft.y, wyBottom = wyTop - worm.height;
  const double eps = 1e-9;
  int arcs = 0;
  const double wheelX = wx0 + worm.width / 2;
  for (const Entity& x : e) {
    if (x.type != "ARC" || std::abs(x.Num(10) - wheelX) > 1e-9) continue;  // view 1's wheel
    ++arcs;
    const double cx = x.Num(10), cy = x.Num(20), r = x.Num(40);
    double from = x.Num(50), to = x.Num(51);
    if (to < from) to += 360;
    for (int k = 0; k <= 100; ++k) {
      const double a = (from + (to - from) * k / 100) * std::numbers::pi / 180;
      const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
      EXPECT_FALSE(px > wx0 + eps && px < wx1 - eps && py > wyBottom + eps && py < wyTop - eps)
          << x.Str(8) << " arc inside the worm at " << k;
      if (k == 0 || k == 100) {
        EXPECT_NEAR(py, wyBottom, 1e-9) << "cut at the worm's lower edge";
      }
    }
  }
  EXPECT_EQ(arcs, 3);
  // view 2: the rim's lines stop at the worm's tip circle
  const double da1 = p.r.Da1;
  const Entity* circle = nullptr;
  for (const Entity& x : e)
    if (x.type == "CIRCLE" && x.Str(8) == kDxfLayerContour) circle = &x;
  ASSERT_TRUE(circle);
  EXPECT_DOUBLE_EQ(circle->Num(40), da1 / 2);
  for (const Entity& x : e) {
    if (x.type != "LINE" || x.Str(8) != kDxfLayerContour) continue;
    for (int k = 0; k <= 20; ++k) {
      const double px = x.Num(10) + (x.Num(11) - x.Num(10)) * k / 20,
                   py = x.Num(20) + (x.Num(21) - x.Num(20)) * k / 20;
      EXPECT_GE(std::hypot(px - circle->Num(10), py - circle->Num(20)), da1 / 2 - 1e-9)
          << "rim line inside the worm";
    }
  }
}

// Every dimension entity in the order of the drawing's dimensions and leaders: it measures its
// size, lets the CAD program write the measured value after the text's sign (the diameter sign
// as the code %%c, R before a radius), and its block shows the drawing's own text.
TEST(PairDxf, DimensionsMeasureThePointsOfThePairAndReferToTheirBlocks) {
  const Drawn p = Reference();
  const std::vector<Group> g = Groups(PairDrawingDxf(p.d));
  std::map<std::string, std::string> blockText;  // block name -> its TEXT
  std::string block;
  for (const Entity& b : Entities(g, "BLOCKS")) {
    if (b.type == "BLOCK") block = b.Str(2);
    if (b.type == "TEXT") blockText[block] = b.Str(1);
  }
  const std::map<std::string, double> sizes = {
      {"b1", p.st.B1},  {"da1", p.r.Da1}, {"aw", p.st.Aw},  {"daM2", p.r.Dam2},
      {"da2", p.r.Da2}, {"d2", p.st.D2},  {"b2", p.st.B2},  {"d1", p.st.D1},
      {"df1", p.r.Df1}, {"df2", p.r.Df2}, {"ra2", p.r.Ra2},
  };
  struct Drawn1 {
    std::string symbol, text;
  };
  std::vector<Drawn1> drawn;  // the drawing's dimensions and leaders in their order
  for (const PairShape& s : p.d.Shapes) {
    if (auto* m = std::get_if<PairDimension>(&s)) drawn.push_back({m->symbol, m->label.text});
    if (auto* l = std::get_if<PairLeader>(&s)) drawn.push_back({l->symbol, l->label.text});
  }
  std::map<std::string, double> measured;
  size_t k = 0;
  for (const Entity& x : Entities(g, "ENTITIES")) {
    if (x.type != "DIMENSION") continue;
    ASSERT_LT(k, drawn.size());
    const std::string name = drawn[k].symbol, shown = drawn[k].text;
    ++k;
    SCOPED_TRACE(name);
    const int type = std::stoi(x.Str(70)) & 7;
    const bool diameter = name.front() == 'd';
    if (type == 0) {  // linear: the span of its two points along its direction
      const bool vertical = x.Num(50) == 90;
      measured[name] = std::abs(vertical ? x.Num(24) - x.Num(23) : x.Num(14) - x.Num(13));
    } else {  // diameter (3) or radius (4): the distance of its two points
      EXPECT_TRUE(type == 3 || type == 4) << type;
      measured[name] = std::hypot(x.Num(15) - x.Num(10), x.Num(25) - x.Num(20));
    }
    EXPECT_EQ(x.Str(1), type == 4 ? "R<>" : diameter ? "%%c<>" : "<>");
    const std::string sign = "⌀";
    const std::string inFile = shown.rfind(sign, 0) == 0 ? "%%c" + shown.substr(sign.size()) : shown;
    EXPECT_EQ(blockText[x.Str(2)], inFile);
  }
  EXPECT_EQ(k, drawn.size());
  ASSERT_EQ(measured.size(), sizes.size());
  for (const auto& [name, size] : sizes) EXPECT_NEAR(measured[name], size, 1e-9) << name;
  // the value a CAD program writes for "<>" drops its trailing zeros as the drawing does
  bool dimzin = false;
  for (size_t i = 0; i + 2 < g.size(); ++i)
    if (g[i].code == 9 && g[i].value == "$DIMZIN") dimzin = g[i + 1].code == 70 && g[i + 1].value == "8";
  EXPECT_TRUE(dimzin);
}

TEST(PairDxf, SameBytesInEveryLocaleAndTextsInWindows1251) {
  const Drawn p = Reference();
  const std::string inC = PairDrawingDxf(p.d);
  if (std::setlocale(LC_ALL, "ru_RU.UTF-8") || std::setlocale(LC_ALL, "ru_RU.utf8")) {
    EXPECT_EQ(PairDrawingDxf(p.d), inC) << "a decimal comma crept in";
    std::setlocale(LC_ALL, "C");
  } else {
    ADD_FAILURE() << "locale ru_RU.UTF-8 is not installed (scripts/deps generates it)";
  }
  EXPECT_NE(inC.find("\r\n" + Utf8ToCp1251("Вид вдоль оси колеса") + "\r\n"), std::string::npos);

  // A text with a line break stays one line of the file.
  PairDrawing d = p.d;
  d.Shapes.push_back(PairText{PairLabel{{10, 10}, "Привод\r\nконвейера", 3.5, false}});
  EXPECT_NE(PairDrawingDxf(d).find("\r\n" + Utf8ToCp1251("Привод  конвейера") + "\r\n"), std::string::npos);
}

TEST(PairDxf, EmptyDrawingIsRefusedWithItsMessage) {
  const PairDrawing d = BuildPairDrawing(CalcState{}, GeomResult{});
  ASSERT_TRUE(d.Empty());
  try {
    PairDrawingDxf(d);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), d.Message);
  }
}

TEST(PairDxf, FileIsReplacedWholeOrNotAtAll) {
  const Drawn p = Reference();
  const fs::path dir = fs::path(KORVEX_TEST_TMP) / "pair_dxf_files";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "Привод.dxf";
  {
    std::ofstream old(file, std::ios::binary);
    old << "old drawing";
  }
  WritePairDrawingDxf(p.d, file.string());
  EXPECT_EQ(ReadBytes(file), PairDrawingDxf(p.d));

  // A folder that does not exist, and a file marked read-only: the error names the path and
  // the file keeps what it held.
  const fs::path missing = dir / "no-such-folder" / "x.dxf";
  try {
    WritePairDrawingDxf(p.d, missing.string());
    FAIL() << "no exception";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + missing.string());
  }
  const fs::path locked = dir / "locked.dxf";
  {
    std::ofstream old(locked, std::ios::binary);
    old << "kept";
  }
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_THROW(WritePairDrawingDxf(p.d, locked.string()), WriteError);
  EXPECT_EQ(ReadBytes(locked), "kept");
  fs::permissions(locked, fs::perms::owner_all);

  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"locked.dxf", "Привод.dxf"}));  // no temporary file left
}
