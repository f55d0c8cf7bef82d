// Second check of the worm-pair geometry: the figures of an independent computation from the
// design formulas (tests/geometry/reference_geometry.py; its printed figures are copied here, the
// script is not run by the build), the sheet order and forms of the report variables, and the
// cases found on that second check.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "geometry/geometry_report.h"
#include "reference_figures.h"
#include "reference_pair.h"
#include "session/finding_text.h"
#include "support/numtext.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

/// A module folder without a roller table (the design roller diameter 1.67*m is used).
std::string NoTableDir() {
  const fs::path dir = fs::path(KORVEX_TEST_TMP) / "geometry_reference" / "no_table";
  fs::create_directories(dir);
  fs::remove(dir / kRollerTableName);
  return dir.string() + "/";
}
/// The build's installation folder, which holds the roller catalogue.
std::string InstalledDir() { return std::string(KORVEX_BIN_DIR) + "/"; }

using testing::GeometryPair;

/// ZI, Z1 = 4, Z2 = 50, m = 6.3, q = 12.5 by the centre distance 200 mm, profile angle 22 deg 30 min,
/// S = 1.414, Rof1 = 0.2, with the installed roller catalogue.
CalcState ZiByAw() {
  return GeometryPair()
      .Threads(4)
      .Teeth(50)
      .Module(6.3)
      .Quotient(12.5)
      .CentreDistance(200)
      .ProfileAngle(22.5)
      .Thickness(1.414)
      .Fillet(0.2)
      .Worm(TTypeWorm::ZI)
      .Folder(InstalledDir());
}

/// OK with the values the dialog's two 3-decimal fields show for the proposals.
std::optional<WormLengthAnswer> ConfirmAsShown(const WormLengthProposal& p) {
  return WormLengthAnswer{FieldValueAsShown(kLimitsB, p.B1), FieldValueAsShown(kLimitsB, p.B2)};
}
std::optional<WormLengthAnswer> Cancel(const WormLengthProposal&) { return std::nullopt; }

/// The text a report variable prints, "<none>" for a name that is not the geometry's.
std::string SheetText(const CalcState& st, const GeomResult& r, std::string_view name) {
  const auto v = GeomReportValue(st, r, name);
  return v ? v->text : "<none>";
}

// Printed by reference_geometry.py, with the tolerance of reference_figures.h. The reference pair
// itself is kReferenceGeometry there.
// Case "zi_by_aw": ZI, Z1 = 4, Z2 = 50, m = 6.3, q = 12.5, by centre distance aw = 200 (x = 0.496),
// profile angle 22 deg 30 min, S = 1.414, Rof1 = 0.2, installed roller catalogue, lengths
// confirmed as shown (B2 61.2045 -> 61.205).
const testing::ReferenceFigure<GeomResult> kZiByAw[] = {
    {"U", &GeomResult::U, 12.5},
    {"X", &GeomResult::X, 0.49603174603174693},
    {"Aw", &GeomResult::Aw, 200.0},
    {"D1", &GeomResult::D1, 78.75},
    {"D2", &GeomResult::D2, 315.0},
    {"Dw1", &GeomResult::Dw1, 85.00000000000001},
    {"V", &GeomResult::V, 17.744671625056935},
    {"Vw", &GeomResult::Vw, 16.513541190939158},
    {"B1", &GeomResult::B1, 143.0},
    {"B2", &GeomResult::B2, 61.205},
    {"Fi2", &GeomResult::Fi2, 43.942350668686394},
    {"Vb", &GeomResult::Vb, 28.366661248103682},
    {"Db", &GeomResult::Db, 46.671313408179486},
    {"C1", &GeomResult::C1, 0.19048482943986486},
    {"H1", &GeomResult::H1, 13.80005442547115},
    {"Ha1", &GeomResult::Ha1, 6.3},
    {"Da1", &GeomResult::Da1, 91.35},
    {"Da2", &GeomResult::Da2, 333.85},
    {"Df1", &GeomResult::Df1, 63.7498911490577},
    {"Dam2", &GeomResult::Dam2, 340.15000000000003},
    {"Ra2", &GeomResult::Ra2, 33.075},
    {"Rf2", &GeomResult::Rf2, 46.934999999999995},
    {"Rf1", &GeomResult::Rf1, 1.26},
    {"P1", &GeomResult::P1, 19.792033717615695},
    {"Pz1", &GeomResult::Pz1, 79.16813487046278},
    {"Sa1", &GeomResult::Sa1, 8.48438478808102},
    {"Ha1_", &GeomResult::Ha1_, 6.321227643521789},
    {"Dr", &GeomResult::Dr, 11.0},
    {"Mr", &GeomResult::Mr, 93.43142590884409},
    {"E", &GeomResult::E, 1.5885889548325423},
    {"Lmin", &GeomResult::Lmin, 99.22049989795455},
    {"AlfR", &GeomResult::AlfR, 20.0},
    {"AlfT", &GeomResult::AlfT, 23.504439711398803},
    {"Xmin", &GeomResult::Xmin, -2.4611652351681563},
    {"AwMax", &GeomResult::AwMax, 214.83362389884718},
};
// Case "zn1_steep": ZN1, Z1 = 4, Z2 = 31, m = 8, q = 7.1 (lead angle above 26 deg 34 min),
// x = -0.6 (undercut), C2 = 0.25, installed roller catalogue, dialog cancelled.
const testing::ReferenceFigure<GeomResult> kZn1Steep[] = {
    {"U", &GeomResult::U, 7.75},
    {"X", &GeomResult::X, -0.6},
    {"Aw", &GeomResult::Aw, 147.6},
    {"D1", &GeomResult::D1, 56.8},
    {"D2", &GeomResult::D2, 248.0},
    {"Dw1", &GeomResult::Dw1, 47.199999999999996},
    {"V", &GeomResult::V, 29.39605285494326},
    {"Vw", &GeomResult::Vw, 34.13594007791228},
    {"B1", &GeomResult::B1, 139.0},
    {"B2", &GeomResult::B2, 48.776},
    {"Fi2", &GeomResult::Fi2, 45.14983193538352},
    {"Vb", &GeomResult::Vb, 35.04463471674624},
    {"Db", &GeomResult::Db, 45.62504687823055},
    {"C1", &GeomResult::C1, 0.17424952554897552},
    {"H1", &GeomResult::H1, 17.393996204391804},
    {"Ha1", &GeomResult::Ha1, 8.0},
    {"Da1", &GeomResult::Da1, 72.8},
    {"Da2", &GeomResult::Da2, 254.4},
    {"Df1", &GeomResult::Df1, 38.01200759121639},
    {"Dam2", &GeomResult::Dam2, 262.4},
    {"Ra2", &GeomResult::Ra2, 20.4},
    {"Rf2", &GeomResult::Rf2, 38.4},
    {"Rf1", &GeomResult::Rf1, 2.4},
    {"P1", &GeomResult::P1, 25.132741228718345},
    {"Pz1", &GeomResult::Pz1, 100.53096491487338},
    {"Sa1", &GeomResult::Sa1, 10.94984018549762},
    {"Ha1_", &GeomResult::Ha1_, 8.127212018042078},
    {"Dr", &GeomResult::Dr, 14.0},
    {"Mr", &GeomResult::Mr, 81.6566235749476},
    {"E", &GeomResult::E, 1.7671943827165226},
    {"Lmin", &GeomResult::Lmin, 78.23263769041665},
    {"AlfR", &GeomResult::AlfR, 20.0},
    {"AlfT", &GeomResult::AlfT, 22.673099070192638},
    {"Xmin", &GeomResult::Xmin, -0.5631555658279199},
    {"AwMax", &GeomResult::AwMax, 167.61297935672343},
};

TEST(GeometryIndependentCheck, FiguresOfTheFormulas) {
  struct Case {
    const char* name;
    CalcState st;
    WormLengthDialog dialog;
    std::span<const testing::ReferenceFigure<GeomResult>> figures;
    bool flag1, flag2;
    std::vector<std::string> lines;
    CourseColour colour;
  };
  const std::string allInOrder =
      "Контролируемые, измерительные параметры и параметры качества зацепления в норме";
  const Case cases[] = {
      {"reference",
       GeometryPair().Folder(NoTableDir()),
       ConfirmAsShown,
       testing::kReferenceGeometry,
       true,
       true,
       {allInOrder},
       CourseColour::Black},
      {"zi_by_aw", ZiByAw(), ConfirmAsShown, kZiByAw, true, true, {allInOrder}, CourseColour::Black},
      {"zn1_steep",
       GeometryPair()
           .Threads(4)
           .Teeth(31)
           .Module(8)
           .Quotient(7.1)
           .Shift(-0.6)
           .Clearance(0.25)
           .Worm(TTypeWorm::ZN1)
           .Folder(InstalledDir()),
       Cancel,
       kZn1Steep,
       false,
       true,
       {"Подрезание зубьев червячного колеса"},
       CourseColour::Red},
  };
  for (const Case& c : cases) {
    CalcState st = c.st;
    const GeomResult r = CalcGeometry(st, c.dialog, {}, nullptr, LoadRollerCatalogue(st.DllDir));
    ASSERT_TRUE(r.Outcome.Completed()) << c.name;
    testing::ExpectFigures(r, c.figures, c.name);
    EXPECT_EQ(r.Flag_1, c.flag1) << c.name;
    EXPECT_EQ(r.Flag_2, c.flag2) << c.name;
    EXPECT_EQ(FindingLines(r.Outcome), c.lines) << c.name;
    EXPECT_EQ(OutcomeColour(r.Outcome), c.colour) << c.name;
  }
}

TEST(GeometryIndependentCheck, ReportVariablesInSheetOrderAndForm) {
  CalcState st = ZiByAw();
  st.TypeMachining = "шлифование";
  st.DegreeOfAccuracy_1 = "7-C";
  st.DegreeOfAccuracy_2 = "8-7-7-Ba";
  const GeomResult r = CalcGeometry(st, ConfirmAsShown, {}, nullptr, LoadRollerCatalogue(st.DllDir));
  ASSERT_TRUE(r.Outcome.Completed());
  // Printed by reference_geometry.py for the case "zi_by_aw", in the order of the sheet.
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"Z1", "4"},
      {"Z2", "50"},
      {"M", "6.300"},
      {"Q", "12.500"},
      {"TypeWorm", "ZI "},
      {"TypeMachining", "шлифование"},
      {"Alfx", " 22°30'00\""},
      {"Ha", "1.000"},
      {"S", "1.414"},
      {"Rof1", "0.200"},
      {"C2", "0.200"},
      {"Gear_Step_1", "7-C"},
      {"Gear_Step_2", "8-7-7-Ba"},
      {"X", "0.496"},
      {"Aw", "200.000"},
      {"U", "12.500"},
      {"D1", "78.750"},
      {"D2", "315.000"},
      {"Dw1", "85.000"},
      {"V", " 17°44'40\""},
      {"Vw", " 16°30'48\""},
      {"Vb", " 28°21'59\""},
      {"Db", "46.671"},
      {"H1", "13.800"},
      {"Ha1", "6.300"},
      {"Da1", "91.350"},
      {"Da2", "333.850"},
      {"Df2", "306.130"},
      {"Dam2", "340.150"},
      {"B1", "143.000"},
      {"B2", "61.205"},
      {"Rf1", "1.260"},
      {"Ra2", "33.075"},
      {"Rf2", "46.935"},
      {"Fi2", " 43°56'32\""},
      {"P1", "19.792"},
      {"Pz1", "79.168"},
      {"Sa1", "8.484"},
      {"Ha1_", "6.321"},
      {"Dr", "11.000"},
      {"Mr", "93.431"},
      {"Flag_1", "  выполнено"},
      {"Flag_2", "  выполнено"},
      {"E", "1.589"},
      {"Lmin", "99.220"},
  };
  const auto names = GeomReportNames();
  ASSERT_EQ(names.size(), std::size(expected));
  for (size_t i = 0; i < names.size(); ++i) {
    const auto [name, text] = expected[i];
    EXPECT_EQ(names[i], name) << "position " << i;
    const auto v = GeomReportValue(st, r, name);
    ASSERT_TRUE(v.has_value()) << name;
    if (name == "Z1" || name == "Z2") {
      EXPECT_EQ(*v, ReportValue::Int(std::stoi(std::string(text)))) << name;
    } else {
      EXPECT_EQ(*v, ReportValue::Text(std::string(text))) << name;
    }
  }
}

// The shift coefficient follows from Aw, m and q as entered (3 decimals); the binary quotient
// must not turn a zero shift into -0.000 nor a shift of exactly 1 into a refusal.
TEST(GeometryShiftByCentreDistance, DecimalEntriesGiveTheDecimalShift) {
  struct Case {
    double m, q;
    int z2;
    double aw, x;
    const char* text;
  };
  const Case cases[] = {
      {1, 11.2, 20, 16.6, 1, "1.000"},    // pins: Aw/m - (Z2 + q)/2 = 1 + 1.8e-15 in binary; exactly 1 passes
      {1, 11.2, 21, 15.1, -1, "-1.000"},  // pins: the same at -1
      {1.6, 8, 20, 22.4, 0,
       "0.000"},  // pins: -1.8e-15 in binary; the report, result file and listing show 0.000
      {6.3, 12.5, 50, 200, 0.496031746031746, "0.496"},  // 200/6.3 - 31.25 = 0.496032
  };
  for (const Case& c : cases) {
    CalcState st =
        GeometryPair().Teeth(c.z2).Module(c.m).Quotient(c.q).CentreDistance(c.aw).Folder(NoTableDir());
    const GeomResult r = CalcGeometry(st, ConfirmAsShown, {}, nullptr, LoadRollerCatalogue(st.DllDir));
    ASSERT_TRUE(r.Outcome.Completed()) << "Aw " << c.aw;
    EXPECT_NEAR(st.X, c.x, 1e-12) << "Aw " << c.aw;
    EXPECT_FALSE(std::signbit(st.X) && c.x == 0) << "Aw " << c.aw << ": " << st.X;
    EXPECT_EQ(GeomReportValue(st, r, "X"), ReportValue::Text(c.text)) << "Aw " << c.aw;
  }
}

TEST(GeometryShiftByCentreDistance, OverflowingQuotientStops) {
  // pins: Aw/m beyond the double range no longer puts an infinite X into the state
  CalcState st = GeometryPair().Module(0.5).CentreDistance(1e308).Folder(NoTableDir());
  st.X = 0.25;
  const GeomResult r = CalcGeometry(st, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(st.DllDir));
  EXPECT_FALSE(r.Outcome.Completed());
  EXPECT_EQ(r.Outcome.FirstCode({}), FindingCode::GeomShiftUndefined);
  EXPECT_EQ(st.X, 0.25);
  EXPECT_EQ(OutcomeColour(r.Outcome), CourseColour::Red);
  ASSERT_EQ(FindingLines(r.Outcome).size(), 1u);
  EXPECT_EQ(FindingLines(r.Outcome)[0].rfind("Коэффициент смещения червяка не определяется", 0), 0u)
      << FindingLines(r.Outcome)[0];
}

// pins: an angle typed as degrees, minutes and seconds prints on the sheet as typed (the binary
// sum d + m/60 + s/3600 lies just below it and truncated to 20 deg 19 min 59 s)
TEST(GeometryReportAngles, TypedProfileAngleShowsAsTyped) {
  struct Case {
    int deg, min, sec;
    const char* text;
  };
  const Case cases[] = {
      {20, 20, 0, " 20°20'00\""},  {10, 2, 0, " 10°02'00\""}, {20, 0, 1, " 20°00'01\""},
      {37, 59, 59, " 37°59'59\""}, {20, 0, 0, " 20°00'00\""},
  };
  for (const Case& c : cases) {
    CalcState st = GeometryPair().Folder(NoTableDir());
    st.Alfx = c.deg + c.min / 60.0 + c.sec / 3600.0;  // as the window's three angle fields give it
    const GeomResult r = CalcGeometry(st, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(st.DllDir));
    ASSERT_TRUE(r.Outcome.Completed());
    EXPECT_EQ(SheetText(st, r, "Alfx"), c.text);
    // Computed angles keep whole seconds truncated: V = 11.3099325 deg is 11 deg 18 min 35.75 s.
    if (c.deg == 20 && c.min == 0 && c.sec == 0) {
      EXPECT_EQ(SheetText(st, r, "V"), " 11°18'35\"");
    }
  }
}

TEST(GeometryGuards, LargestThreadCountFromAFile) {
  // pins: the outside diameter 6m/(Z1 + 2) + Da2 is taken in double, so Z1 = INT_MAX does not wrap
  CalcState st = GeometryPair().Threads(INT_MAX).Worm(TTypeWorm::ZN1).Folder(NoTableDir());
  const GeomResult r = CalcGeometry(st, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(st.DllDir));
  ASSERT_TRUE(r.Outcome.Completed());
  // Da2 = m*(Z2 + 2) = 210; 30/(2147483647 + 2) = 1.3969838e-8
  EXPECT_EQ(r.Da2, 210.0);
  EXPECT_DOUBLE_EQ(r.Dam2, 210.00000001396984);
  EXPECT_GT(r.Dam2, r.Da2);
}

}  // namespace
}  // namespace korvex
