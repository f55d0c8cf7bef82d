// Geometric calculation of the worm pair. Reference values: the table of the reference pair
// (Z1 = 2, Z2 = 40, m = 5, q = 10, x = 0, ZA) in reference_figures.h, which holds the worked example
// of the design method at its 3 decimals beside the independently computed figures.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "reference_figures.h"
#include "reference_pair.h"
#include "session/calc_session.h"
#include "session/finding_text.h"
#include "support/codepage.h"
#include "support/dbfwriter.h"
#include "support/degmath.h"
#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

const std::string kAllInOrder =
    "Контролируемые, измерительные параметры и параметры качества зацепления в норме";

std::string F3(double x) { return TrimBlank(FormatFixed(8, 3, x)); }

/// A folder of its own for each test, so a roller table of one test never reaches another.
std::string TestDir(const std::string& name) {
  fs::path dir = fs::path(KORVEX_TEST_TMP) / "geometry" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string() + "/";
}

CalcState ReferenceState(const std::string& dllDir) {
  CalcState st = testing::ReferenceGeometryInputs();  // vcX, no shift, ZA: the state's defaults
  st.DllDir = dllDir;
  return st;
}

void WriteRollerTable(const std::string& dir, const std::vector<std::string>& diameters) {
  DbfTableDef def;
  def.fields = {{"DIAM", 'N', 6, 2}};
  for (const auto& d : diameters) def.records.push_back({d});
  WriteDbf(dir + kRollerTableName, def);
}

/// Every figure of the reference pair, within the tolerance of its table.
void ExpectReferenceValues(const GeomResult& r) {
  testing::ExpectFigures<GeomResult>(r, testing::kReferenceGeometry, "reference pair");
}

TEST(GeometryReference, AllValuesListAndState) {
  CalcState st = ReferenceState(TestDir("reference"));
  int asked = 0;
  GeomResult r = CalcGeometry(st, [&](const WormLengthProposal& p) {
    ++asked;
    EXPECT_DOUBLE_EQ(p.B1, 106);
    EXPECT_DOUBLE_EQ(p.B1Min, 105.5);
    EXPECT_DOUBLE_EQ(p.B1Max, 10000);
    EXPECT_DOUBLE_EQ(p.B2, 45);
    EXPECT_DOUBLE_EQ(p.B2Min, 0);
    EXPECT_DOUBLE_EQ(p.B2Max, 45.5);
    return AcceptProposedLengths(p);
  });
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_EQ(r.Outcome.status, CalcStatus::Completed);
  ExpectReferenceValues(r);
  EXPECT_TRUE(r.Flag_1);
  EXPECT_TRUE(r.Flag_2);
  EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Black);
  EXPECT_EQ(FindingLines(r.Outcome), std::vector<std::string>{kAllInOrder});

  // The shared results are in the state for the strength and thermal calculations.
  EXPECT_DOUBLE_EQ(st.Aw, r.Aw);
  EXPECT_DOUBLE_EQ(st.U, r.U);
  EXPECT_DOUBLE_EQ(st.D1, r.D1);
  EXPECT_DOUBLE_EQ(st.D2, r.D2);
  EXPECT_DOUBLE_EQ(st.Dw1, r.Dw1);
  EXPECT_DOUBLE_EQ(st.V, r.V);
  EXPECT_DOUBLE_EQ(st.Vw, r.Vw);
  EXPECT_DOUBLE_EQ(st.B1, 106);
  EXPECT_DOUBLE_EQ(st.B2, 45);
  EXPECT_DOUBLE_EQ(st.Fi2, r.Fi2);
  EXPECT_EQ(r.TypeWormText, "ZA ");
}

TEST(GeometryReference, ByCentreDistance) {
  struct Case {
    double aw;
    const char* x;
  };
  for (const Case& c : {Case{125, "0.000"}, Case{121.5, "-0.700"}, Case{130, "1.000"}}) {
    CalcState st = ReferenceState(TestDir("by_aw"));
    st.VariantCalc = TVariantCalc::vcAw;
    st.X = 0.42;  // the input of the other variant is overwritten
    st.Aw = c.aw;
    GeomResult r = CalcGeometry(st, AcceptProposedLengths);
    ASSERT_TRUE(r.Outcome.Completed()) << c.aw;  // |X| = 1 still passes
    EXPECT_EQ(F3(r.X), c.x);
    EXPECT_EQ(F3(st.X), c.x);
    EXPECT_DOUBLE_EQ(st.Aw, c.aw);
    if (c.aw == 125) ExpectReferenceValues(r);
  }
}

TEST(GeometryReference, DialogAnswerAndCancel) {
  CalcState st = ReferenceState(TestDir("dialog"));
  GeomResult r = CalcGeometry(st, [](const WormLengthProposal&) {
    return std::optional<WormLengthAnswer>(WormLengthAnswer{110.25, 40});
  });
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_DOUBLE_EQ(st.B1, 110.25);  // taken as typed, not rounded
  EXPECT_DOUBLE_EQ(st.B2, 40);
  // The wrap angle follows the confirmed width: sin Fi2 = B2/(Da1 - 0.5m) = 40/57.5, Fi2 = 44.0792 deg.
  EXPECT_NEAR(r.Fi2, 44.079209847887526, 1e-9);

  r = CalcGeometry(st, [](const WormLengthProposal&) { return std::optional<WormLengthAnswer>(); });
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_DOUBLE_EQ(st.B1, 106);
  EXPECT_DOUBLE_EQ(st.B2, 45);
}

TEST(GeometryFindings, ShiftOutOfRangeStopsBeforeTheDialog) {
  struct Case {
    double aw;
    const char* line1;
    const char* line3;
  };
  const Case cases[] = {
      {135, "Расчетное значение коэффициента смещения червяка = 2.000",
       "Рекомендуется увеличить коэффициент диаметра червяка или изменить межосевое расстояние"},
      {119.9, "Расчетное значение коэффициента смещения червяка = -1.020",
       "Рекомендуется уменьшить коэффициент диаметра червяка или изменить межосевое расстояние"},
  };
  for (const Case& c : cases) {
    CalcState st = ReferenceState(TestDir("shift_stop"));
    const GeomResult previous = CalcGeometry(st, AcceptProposedLengths);
    st.VariantCalc = TVariantCalc::vcAw;
    st.Aw = c.aw;
    st.Z1 = 4;  // U changes with the stop, the other results do not
    bool asked = false;
    GeomResult r = CalcGeometry(
        st,
        [&](const WormLengthProposal& p) {
          asked = true;
          return AcceptProposedLengths(p);
        },
        previous);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(r.Outcome.Completed());
    EXPECT_EQ(r.Outcome.FirstCode({}), FindingCode::GeomShiftValue);
    EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Red);
    ASSERT_EQ(FindingLines(r.Outcome).size(), 3u);
    EXPECT_EQ(FindingLines(r.Outcome)[0], c.line1);
    EXPECT_EQ(FindingLines(r.Outcome)[1],
              "При таком значении возможно заострение и подрезание червячного колеса");
    EXPECT_EQ(FindingLines(r.Outcome)[2], c.line3);
    EXPECT_DOUBLE_EQ(st.U, 10);
    EXPECT_DOUBLE_EQ(r.U, 10);
    EXPECT_DOUBLE_EQ(st.X, r.X);
    EXPECT_DOUBLE_EQ(st.D2, 200);  // previous results stay in the state and in the record
    EXPECT_DOUBLE_EQ(r.D2, 200);
    EXPECT_DOUBLE_EQ(r.Mr, previous.Mr);
  }
}

TEST(GeometryFindings, PointedTeethAndContactRatio) {
  CalcState st = ReferenceState(TestDir("pointed"));
  st.Z2 = 20;
  st.X = 1.5;
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_TRUE(r.Outcome.Completed());  // findings do not stop the calculation
  EXPECT_EQ(F3(r.Aw), "82.500");
  EXPECT_EQ(F3(r.AwMax), "81.758");
  EXPECT_EQ(F3(r.E), "1.138");
  EXPECT_TRUE(r.Flag_1);
  EXPECT_FALSE(r.Flag_2);
  EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Red);
  EXPECT_EQ(FindingLines(r.Outcome), (std::vector<std::string>{"Заострение зубьев червячного колеса",
                                                               "Коэффициент перекрытия < 1.2"}));
}

TEST(GeometryFindings, Undercut) {
  CalcState st = ReferenceState(TestDir("undercut"));
  st.Z1 = 1;
  st.Z2 = 26;
  st.M = 4;
  st.X = -1;
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_EQ(F3(r.Xmin), "-0.321");
  EXPECT_FALSE(r.Flag_1);
  EXPECT_TRUE(r.Flag_2);
  ASSERT_FALSE(FindingLines(r.Outcome).empty());
  EXPECT_EQ(FindingLines(r.Outcome)[0], "Подрезание зубьев червячного колеса");
  EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Red);
}

TEST(GeometryFindings, UndercutAtTheLeastShiftItself) {
  // Xmin = (1 + C2) - Z2*sin^2(alpha)/2 = 1.2 - 16*0.25/2 = -0.8: a shift equal to it is not free
  // of undercut (only a larger one is).
  CalcState st = ReferenceState(TestDir("undercut_limit"));
  st.Alfx = 30;
  st.Z2 = 16;
  st.C2 = 0.2;
  st.X = -0.8;
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_EQ(F3(r.Xmin), "-0.800");
  EXPECT_FALSE(r.Flag_1);
  ASSERT_FALSE(FindingLines(r.Outcome).empty());
  EXPECT_EQ(FindingLines(r.Outcome)[0], "Подрезание зубьев червячного колеса");
  st.X = -0.799;
  r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_TRUE(r.Flag_1);
}

TEST(GeometryRules, WormClearanceByLeadAngleAndType) {
  // Z1 = 4, q = 8: V = 26.565 deg, just below 26 deg 34 min, so only the involute worm ZI takes
  // the clearance in the normal section: 0.2*cos V = 0.2*2/sqrt(5) = 0.178885438; q = 7.9:
  // V = 26.854 deg, every type: 0.2*cos(atan(4/7.9)) = 0.2*7.9/sqrt(78.41) = 0.178431432.
  // Thread height H1 = (2 + C1)*m with m = 5.
  for (double q : {8.0, 7.9}) {
    for (int type = 0; type <= 6; ++type) {
      CalcState st = ReferenceState(TestDir("clearance"));
      st.Z1 = 4;
      st.Q = q;
      st.TypeWorm = TTypeWorm(type);
      GeomResult r = CalcGeometry(st, AcceptProposedLengths);
      ASSERT_TRUE(r.Outcome.Completed());
      if (q == 8.0) {
        EXPECT_EQ(F3(r.V), "26.565");
      }
      const bool normal = q == 7.9 || type == 1;
      const double c1 = q == 7.9 ? 0.178431432 : normal ? 0.178885438 : 0.2;
      const double h1 = q == 7.9 ? 10.892157158 : normal ? 10.894427191 : 11.0;
      EXPECT_NEAR(r.C1, c1, 1e-9) << "q " << q << " type " << type;
      EXPECT_NEAR(r.H1, h1, 1e-9) << "q " << q << " type " << type;
    }
  }
}

TEST(GeometryRules, RimWidthProposalByThreadCount) {
  for (int z1 : {1, 3, 4, 6}) {
    CalcState st = ReferenceState(TestDir("rim_width"));
    st.Z1 = z1;
    st.Z2 = 40;
    double proposed = 0;
    GeomResult r = CalcGeometry(st, [&](const WormLengthProposal& p) {
      proposed = p.B2;
      return AcceptProposedLengths(p);
    });
    ASSERT_TRUE(r.Outcome.Completed());
    // Da1 = 60 mm: 0.75*Da1 up to three threads, 0.67*Da1 from four.
    EXPECT_DOUBLE_EQ(proposed, z1 <= 3 ? 45.0 : 40.2) << "Z1 " << z1;
  }
}

/// The calculation as a press of the calculate button runs it: the session reads the roller
/// table from the module's folder st.DllDir and hands it in.
GeomResult CalculateReadingRollers(CalcState& st) {
  RunMode mode;
  CalcSession session(st, mode);
  return session.CalculateGeometry(AcceptProposedLengths);
}

TEST(GeometryRollers, TableLookUp) {
  struct Case {
    std::vector<std::string> diameters;  // empty: no table file at all
    bool writeTable;
    const char* dr;
    const char* mr;
  };
  const Case cases[] = {
      {{"5", "8", "8.5", "10"}, true, "8.500", "62.214"},  // first diameter above 1.67*m
      {{"5", "8"}, true, "8.000", nullptr},                // none above: the last record
      {{}, true, "8.350", "61.617"},                       // an empty table offers nothing
      {{}, false, "8.350", "61.617"},                      // no table: design diameter, no finding
  };
  for (const Case& c : cases) {
    const std::string dir = TestDir("rollers");
    if (c.writeTable) WriteRollerTable(dir, c.diameters);
    CalcState st = ReferenceState(dir);
    GeomResult r = CalculateReadingRollers(st);
    ASSERT_TRUE(r.Outcome.Completed());
    EXPECT_EQ(F3(r.Dr), c.dr);
    if (c.mr) {
      EXPECT_EQ(F3(r.Mr), c.mr);
    }
    EXPECT_EQ(FindingLines(r.Outcome), std::vector<std::string>{kAllInOrder});
  }
}

// The ends of the look-up, each on the table file (read by the session before the calculation)
// and on the same table read once (the design search): with m = 5 the design diameter 1.67*m is 8.35 exactly.
TEST(GeometryRollers, EndsOfTheLookUpOnTheFileAndOnTheTableReadBefore) {
  struct Case {
    std::vector<std::string> diameters;
    const char* dr;
  };
  const Case cases[] = {
      {{"5", "8.35", "10"}, "8.350"},  // a roller equal to the design diameter is taken
      {{"8.35"}, "8.350"},             // ... also as the only record
      {{"5", "8", "10"}, "10.000"},    // the last record as the first one above
      {{"8.36"}, "8.360"},             // the only record, just above
      {{"5", "8"}, "8.000"},           // all thinner: the largest roller, not the design value
      {{"8.34"}, "8.340"},             // the only record, just below
  };
  for (const Case& c : cases) {
    const std::string dir = TestDir("roller_ends");
    WriteRollerTable(dir, c.diameters);
    CalcState st = ReferenceState(dir);
    const GeomResult fromFile = CalculateReadingRollers(st);
    ASSERT_TRUE(fromFile.Outcome.Completed());
    EXPECT_EQ(F3(fromFile.Dr), c.dr) << "file " << c.diameters.back();
    const RollerCatalogue catalogue = LoadRollerCatalogue(dir);
    ASSERT_TRUE(catalogue.readable);
    CalcState again = ReferenceState(dir);
    const GeomResult fromCatalogue = CalcGeometry(again, AcceptProposedLengths, {}, nullptr, catalogue);
    EXPECT_EQ(F3(fromCatalogue.Dr), c.dr) << "read before " << c.diameters.back();
  }
  // The look-up on a table read before, at values on both sides of each roller.
  const RollerCatalogue rollers{true, {1.0, 1.25, 3.5}};
  struct Look {
    double design, dr;
  };
  for (const Look& l : {Look{0.5, 1.0}, Look{1.0, 1.0}, Look{1.0000001, 1.25}, Look{1.25, 1.25},
                        Look{3.4999, 3.5}, Look{3.5, 3.5}, Look{3.5001, 3.5}, Look{40, 3.5}})
    EXPECT_EQ(RollerDiameter(rollers, l.design), l.dr) << l.design;
  EXPECT_EQ(RollerDiameter(RollerCatalogue{true, {}}, 8.35), 8.35);      // an empty table offers nothing
  EXPECT_EQ(RollerDiameter(RollerCatalogue{false, {9.0}}, 8.35), 8.35);  // nor one that did not open
}

TEST(GeometryRollers, ModuleFolderWithoutTrailingSeparator) {
  std::string dir = TestDir("rollers_no_separator");
  WriteRollerTable(dir, {"5", "8", "8.5", "10"});
  dir.pop_back();
  CalcState st = ReferenceState(dir);
  GeomResult r = CalculateReadingRollers(st);
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_EQ(F3(r.Dr), "8.500");  // from the table, not the design diameter 8.350
}

TEST(GeometryRollers, InstalledCatalogue) {
  const std::string dir = std::string(KORVEX_BIN_DIR) + "/";
  ASSERT_TRUE(fs::exists(dir + kRollerTableName)) << "the build installs the roller table";
  struct Case {
    double m;
    const char* dr;
  };
  // 1.67*m: 1.67 -> 1.75; 8.35 -> 9; 16.7 -> 18; 33.4 (m above 18) -> the largest roller, 30.
  for (const Case& c : {Case{1, "1.750"}, Case{5, "9.000"}, Case{10, "18.000"}, Case{20, "30.000"}}) {
    CalcState st = ReferenceState(dir);
    st.M = c.m;
    GeomResult r = CalculateReadingRollers(st);
    ASSERT_TRUE(r.Outcome.Completed());
    EXPECT_EQ(F3(r.Dr), c.dr) << "m " << c.m;
  }
}

// The shipped roller table holds the nominal roller diameters from 1 to 30 mm of ГОСТ 2475-88
// in ascending order, as the source of the table (gear design handbooks reproducing the
// standard) lists them: a slip in catalogues/rollers.csv is seen here.
TEST(GeometryRollers, InstalledCatalogueIsTheSeriesOfTheStandard) {
  const std::vector<double> gost2475 = {1.00,  1.25,  1.50,  1.75,  2.00,  2.25,  2.50,  2.75,
                                        3.00,  3.25,  3.50,  4.00,  4.50,  5.00,  5.50,  6.00,
                                        6.50,  7.00,  8.00,  9.00,  10.00, 11.00, 12.00, 14.00,
                                        16.00, 18.00, 20.00, 22.00, 25.00, 28.00, 30.00};
  const RollerCatalogue installed = LoadRollerCatalogue(std::string(KORVEX_BIN_DIR) + "/");
  ASSERT_TRUE(installed.readable);
  EXPECT_EQ(installed.DIAM, gost2475);
}

// --- inputs and arithmetic the calculation cannot carry out ---

/// The shared results of variant vcX (X is an input there) are all finite.
bool StateFinite(const CalcState& st) {
  for (double v : {st.U, st.Aw, st.D1, st.D2, st.Dw1, st.V, st.Vw, st.B1, st.B2, st.Fi2})
    if (!std::isfinite(v)) return false;
  return true;
}

struct Bad {
  const char* what;
  void (*edit)(CalcState&);
  FindingCode first;      // the code of the first finding
  const char* lineStart;  // beginning of the first finding line
};

const Bad kBad[] = {
    {"Z1 = 0", [](CalcState& s) { s.Z1 = 0; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"Z1 < 0", [](CalcState& s) { s.Z1 = -2; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"Z2 < 0", [](CalcState& s) { s.Z2 = -40; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"M < 0", [](CalcState& s) { s.M = -5; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"Q = 0", [](CalcState& s) { s.Q = 0; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"Ha < 0", [](CalcState& s) { s.Ha = -1; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"S = 0", [](CalcState& s) { s.S = 0; }, FindingCode::GeomInputIncomplete, "Исходные данные неполны"},
    {"X not a number", [](CalcState& s) { s.X = std::nan(""); }, FindingCode::GeomInputIncomplete,
     "Исходные данные неполны"},
    {"Q + 2X = 0", [](CalcState& s) { s.X = -5; }, FindingCode::GeomWorkingDiameterZero,
     "Начальный диаметр червяка"},
    {"negative root of the length", [](CalcState& s) { s.X = -30; }, FindingCode::GeomLengthRootNegative,
     "Длина нарезанной части червяка не определяется"},
    {"negative root of the contact ratio", [](CalcState& s) { s.X = -2.5; },
     FindingCode::GeomContactRootNegative, "Коэффициент перекрытия не определяется"},
    {"profile angle 0", [](CalcState& s) { s.Alfx = 0; }, FindingCode::GeomProfileAngleRange,
     "Угол профиля зацепления"},
    {"profile angle 90", [](CalcState& s) { s.Alfx = 90; }, FindingCode::GeomProfileAngleRange,
     "Угол профиля зацепления"},
    {"tip diameter 0.5 m", [](CalcState& s) { s.Q = 0.3, s.Ha = 0.1; }, FindingCode::GeomWrapUndefined,
     "Угол обхвата червяка венцом колеса"},
    // Without a centre distance the shift would come out as -(Z2 + q)/2 with advice to change q.
    {"variant by centre distance, Aw = 0", [](CalcState& s) { s.VariantCalc = TVariantCalc::vcAw, s.Aw = 0; },
     FindingCode::GeomCentreDistanceMissing, "Не задано межосевое расстояние"},
    {"variant by centre distance, Aw < 0",
     [](CalcState& s) { s.VariantCalc = TVariantCalc::vcAw, s.Aw = -125; },
     FindingCode::GeomCentreDistanceMissing, "Не задано межосевое расстояние"},
};

TEST(GeometryGuards, StopWithoutTouchingTheState) {
  const std::string dir = TestDir("guards");
  CalcState good = ReferenceState(dir);
  const GeomResult previous = CalcGeometry(good, AcceptProposedLengths);
  ASSERT_TRUE(previous.Outcome.Completed());
  for (const Bad& b : kBad) {
    CalcState st = good;
    b.edit(st);
    const CalcState before = st;
    bool asked = false;
    GeomResult r = CalcGeometry(
        st,
        [&](const WormLengthProposal& p) {
          asked = true;
          return AcceptProposedLengths(p);
        },
        previous);
    EXPECT_FALSE(r.Outcome.Completed()) << b.what;
    EXPECT_EQ(r.Outcome.status, CalcStatus::Stopped) << b.what;
    EXPECT_EQ(r.Outcome.FirstCode({}), b.first) << b.what;
    EXPECT_FALSE(asked) << b.what << ": the user is not asked for lengths that cannot be used";
    EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Red) << b.what;
    ASSERT_FALSE(FindingLines(r.Outcome).empty()) << b.what;
    EXPECT_EQ(FindingLines(r.Outcome)[0].rfind(b.lineStart, 0), 0u)
        << b.what << ": " << FindingLines(r.Outcome)[0];
    EXPECT_TRUE(StateFinite(st)) << b.what;
    EXPECT_EQ(st.U, before.U) << b.what;
    EXPECT_EQ(st.D1, before.D1) << b.what;
    EXPECT_EQ(st.B2, before.B2) << b.what;
    EXPECT_EQ(st.Fi2, before.Fi2) << b.what;
    EXPECT_EQ(r.Mr, previous.Mr) << b.what << ": the record keeps the last complete results";
    EXPECT_EQ(GeometryInputsComplete(st), b.first != FindingCode::GeomInputIncomplete) << b.what;
  }
}

// A refused designation stops the calculation: the grade of the last valid one would otherwise
// reach the results and the sheet while the window shows the edit red.
TEST(GeometryGuards, InvalidAccuracyDesignationStops) {
  struct Case {
    const char* worm;
    const char* wheel;
    std::vector<FindingCode> codes;
    const char* line0;
  };
  const Case cases[] = {
      {"abc", "7-C", {FindingCode::GeomAccuracyWormInvalid}, "Степень точности червяка «abc» не распознана"},
      {"7-C",
       " 13-Q ",
       {FindingCode::GeomAccuracyWheelInvalid},
       "Степень точности червячного колеса «13-Q» не распознана"},
      {"",
       "2-C",
       {FindingCode::GeomAccuracyWormInvalid, FindingCode::GeomAccuracyWheelInvalid},
       "Степень точности червяка «» не распознана"},
  };
  CalcState good = ReferenceState(TestDir("accuracy"));
  const AccuracyEdits valid{"8-7-6-Ba", "8-Ba"};
  const GeomResult previous = CalcGeometry(good, AcceptProposedLengths, {}, &valid);
  ASSERT_TRUE(previous.Outcome.Completed());
  for (const Case& c : cases) {
    CalcState st = good;
    const AccuracyEdits edits{c.worm, c.wheel};
    bool asked = false;
    const GeomResult r = CalcGeometry(
        st,
        [&](const WormLengthProposal& p) {
          asked = true;
          return AcceptProposedLengths(p);
        },
        previous, &edits);
    EXPECT_EQ(r.Outcome.status, CalcStatus::Stopped) << c.worm << " " << c.wheel;
    EXPECT_FALSE(asked);
    ASSERT_EQ(r.Outcome.findings.size(), c.codes.size());
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(r.Outcome.findings[i].code, c.codes[i]);
    const std::vector<std::string> lines = FindingLines(r.Outcome);
    EXPECT_EQ(lines[0].rfind(c.line0, 0), 0u) << lines[0];
    // The line names the accepted form.
    EXPECT_NE(lines[0].find("7-C или 8-7-6-Ba"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("от 3 до 12"), std::string::npos) << lines[0];
    EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Red);
    // A refused designation leaves the last valid one in the state.
    if (c.codes[0] == FindingCode::GeomAccuracyWormInvalid) {
      EXPECT_EQ(st.DegreeOfAccuracy_1, "8-7-6-Ba");
    }
    if (c.codes.back() == FindingCode::GeomAccuracyWheelInvalid) {
      EXPECT_EQ(st.DegreeOfAccuracy_2, "8-Ba");
    }
    EXPECT_EQ(r.Mr, previous.Mr);
  }
  // Without edits (the state's own designations) the calculation runs as before.
  CalcState st = good;
  GeomResult stale = previous;
  stale.Accuracy1Valid = false;
  EXPECT_TRUE(CalcGeometry(st, AcceptProposedLengths, stale).Outcome.Completed());
}

// The session runs the calculation over its own record in place; that record must come out as
// the one the value form returns from the same previous record, whichever way the run ends. The
// previous record is of another pair (other worm type, machining and designations), so a field
// that a completed run forgot to write, or a stop that lost the previous values, shows.
TEST(GeometryInPlace, SameRecordAndStateAsTheValueForm) {
  CalcState other = ReferenceState(TestDir("in_place"));
  other.Z1 = 2;
  other.Z2 = 50;
  other.M = 5;
  other.Q = 12.5;
  other.X = 0.5;
  other.TypeWorm = TTypeWorm::ZN1;
  other.TypeWormText = "ZN1";
  other.TypeMach = TTypeMach::tmShlif;
  other.TypeMachining = "шлифование";
  const AccuracyEdits otherEdits{"8-7-6-Ba", "8-Ba"};
  const GeomResult stale = CalcGeometry(other, AcceptProposedLengths, {}, &otherEdits);
  ASSERT_TRUE(stale.Outcome.Completed());

  const AccuracyEdits valid{"7-C", "7-C"}, refused{"13-Q", "7-C"};
  const auto lengths = [](double b1, double b2) {
    return [=](const WormLengthProposal&) {
      return std::optional<WormLengthAnswer>(WormLengthAnswer{b1, b2});
    };
  };
  struct Case {
    const char* what;
    void (*change)(CalcState&);
    WormLengthDialog dialog;
    const AccuracyEdits* edits;
    CalcStatus status;
  };
  const Case cases[] = {
      {"reference pair", [](CalcState&) {}, AcceptProposedLengths, &valid, CalcStatus::Completed},
      {"by centre distance", [](CalcState& st) { st.VariantCalc = TVariantCalc::vcAw, st.Aw = 125; },
       lengths(110, 40), nullptr, CalcStatus::Completed},
      {"shift beyond 1", [](CalcState& st) { st.VariantCalc = TVariantCalc::vcAw, st.Aw = 140; },
       AcceptProposedLengths, nullptr, CalcStatus::Stopped},
      {"incomplete page", [](CalcState& st) { st.M = 0; }, AcceptProposedLengths, nullptr,
       CalcStatus::Stopped},
      {"designation refused", [](CalcState&) {}, AcceptProposedLengths, &refused, CalcStatus::Stopped},
      {"length refused", [](CalcState&) {}, lengths(1, 45), nullptr, CalcStatus::Stopped},
  };
  for (const Case& c : cases) {
    CalcState byValue = ReferenceState(TestDir("in_place"));
    c.change(byValue);
    CalcState inPlace = byValue;
    const GeomResult expected = CalcGeometry(byValue, c.dialog, stale, c.edits);
    GeomResult record = stale;
    CalcGeometryInto(inPlace, c.dialog, record, c.edits);
    EXPECT_EQ(expected.Outcome.status, c.status) << c.what;
    EXPECT_TRUE(record == expected) << c.what;
    EXPECT_EQ(record.Outcome, expected.Outcome) << c.what;
    EXPECT_EQ(record.TypeMachining, expected.TypeMachining) << c.what;
    for (auto field :
         {&CalcState::U, &CalcState::X, &CalcState::Aw, &CalcState::D1, &CalcState::D2, &CalcState::Dw1,
          &CalcState::V, &CalcState::Vw, &CalcState::B1, &CalcState::B2, &CalcState::Fi2})
      EXPECT_EQ(inPlace.*field, byValue.*field) << c.what;
    EXPECT_EQ(inPlace.DegreeOfAccuracy_1, byValue.DegreeOfAccuracy_1) << c.what;
  }
}

TEST(GeometryGuards, LengthsOutsideTheDialogRange) {
  struct Case {
    double b1, b2;
    FindingCode why;
  };
  for (const Case& c :
       {Case{105.4, 45, FindingCode::GeomB1OutOfRange}, Case{106, 45.6, FindingCode::GeomB2OutOfRange},
        Case{std::nan(""), 45, FindingCode::GeomB1OutOfRange},
        Case{106, -1, FindingCode::GeomB2OutOfRange}}) {
    CalcState st = ReferenceState(TestDir("length_range"));
    GeomResult r = CalcGeometry(st, [&](const WormLengthProposal&) {
      return std::optional<WormLengthAnswer>(WormLengthAnswer{c.b1, c.b2});
    });
    EXPECT_FALSE(r.Outcome.Completed());
    EXPECT_EQ(r.Outcome, StoppedWith(c.why));
    EXPECT_TRUE(StateFinite(st));
    EXPECT_EQ(st.B1, 0);
  }
}

TEST(GeometryGuards, LengthsOnTheDialogLimitsAreTaken) {
  // The reference pair proposes B1 = 106 (range 105.5 .. 10000) and B2 = 45 (range 0 .. 45.5).
  struct Case {
    double b1, b2;
  };
  for (const Case& c : {Case{105.5, 45}, Case{10000, 45}, Case{106, 45.5}, Case{106, 0}}) {
    CalcState st = ReferenceState(TestDir("length_limits"));
    GeomResult r = CalcGeometry(st, [&](const WormLengthProposal&) {
      return std::optional<WormLengthAnswer>(WormLengthAnswer{c.b1, c.b2});
    });
    EXPECT_TRUE(r.Outcome.Completed()) << c.b1 << " " << c.b2;
    EXPECT_EQ(st.B1, c.b1);
    EXPECT_EQ(st.B2, c.b2);
  }
}

// --- translation of the finding lines ---

class GeometryTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = TestDir("dictionary") + "PelvanPlus.Dic";
    std::ofstream f(path, std::ios::binary);
    f << Utf8ToCp1251(
        "\"Расчетное значение коэффициента смещения червяка = %s\"=\"Design shift coefficient of the worm = "
        "%s\"\r\n"
        "\"контролируемые, измерительные параметры и параметры качества зацепления в норме\"=\"All in "
        "order\"\r\n");
    f.close();
    LoadDictionary(path);
  }
  void TearDown() override { ReleaseDictionary(); }
};

TEST_F(GeometryTranslation, PatternIsTranslatedBeforeTheValue) {
  CalcState st = ReferenceState(TestDir("translation"));
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  EXPECT_EQ(FindingLines(r.Outcome), std::vector<std::string>{"All in order"});

  st.VariantCalc = TVariantCalc::vcAw;
  st.Aw = 135;
  r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_EQ(FindingLines(r.Outcome).size(), 3u);
  EXPECT_EQ(FindingLines(r.Outcome)[0], "Design shift coefficient of the worm = 2.000");
  EXPECT_EQ(FindingLines(r.Outcome)[1],
            "При таком значении возможно заострение и подрезание червячного колеса");
}

}  // namespace
}  // namespace korvex
