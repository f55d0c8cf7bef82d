// Geometry report variables: names exact with case, values in the form the calculation sheet prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "geometry/geometry_calc.h"
#include "geometry/geometry_report.h"
#include "reference_pair.h"
#include "support/numtext.h"

namespace korvex {
namespace {

CalcState ReferenceState() {
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  // A folder without a roller table: the design roller diameter is used.
  st.DllDir = std::string(KORVEX_TEST_TMP) + "/geometry_report/";
  std::filesystem::create_directories(st.DllDir);
  st.TypeMachining = "точение";
  st.DegreeOfAccuracy_1 = "7-C";
  st.DegreeOfAccuracy_2 = "8-7-6-Ba";
  return st;
}

std::string TextOf(const CalcState& st, const GeomResult& r, const char* name) {
  auto v = GeomReportValue(st, r, name);
  EXPECT_TRUE(v.has_value()) << name;
  if (!v) return {};
  EXPECT_EQ(v->kind, ReportValue::Kind::Text) << name;
  return v->text;
}

TEST(GeometryReport, ReferenceExample) {
  CalcState st = ReferenceState();
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_TRUE(r.Outcome.Completed());

  EXPECT_EQ(GeomReportValue(st, r, "Z1"), ReportValue::Int(2));
  EXPECT_EQ(GeomReportValue(st, r, "Z2"), ReportValue::Int(40));
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"M", "5.000"},
      {"Q", "10.000"},
      {"TypeWorm", "ZA "},
      {"TypeMachining", "точение"},
      {"Gear_Step_1", "7-C"},
      {"Gear_Step_2", "8-7-6-Ba"},
      {"Aw", "125.000"},
      {"X", "0.000"},
      {"U", "20.000"},
      {"Dam2", "217.500"},
      {"B1", "106.000"},
      {"B2", "45.000"},
      {"Ha1", "5.000"},
      {"Rf1", "1.500"},
      {"Ha1_", "5.011"},
      {"Dr", "8.350"},
      {"Mr", "61.617"},
      {"E", "1.824"},
      {"Lmin", "61.188"},
      // Angles in whole seconds, cut rather than rounded: V = atan(2/10) = 11.309932 deg =
      // 11 deg 18 min 35.76 s, the wrap angle 51.500050 deg = 51 deg 30 min 0.18 s.
      {"V", " 11°18'35\""},
      {"Alfx", " 20°00'00\""},
      {"Fi2", " 51°30'00\""},
      {"Flag_1", "  выполнено"},
      {"Flag_2", "  выполнено"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(st, r, c.name), c.text) << c.name;
}

TEST(GeometryReport, UndercutFlag) {
  CalcState st = ReferenceState();
  st.Z1 = 1;
  st.Z2 = 26;
  st.M = 4;
  st.X = -1;
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  ASSERT_TRUE(r.Outcome.Completed());
  EXPECT_EQ(TextOf(st, r, "Flag_1"), "невыполнено");
  EXPECT_EQ(TextOf(st, r, "Flag_2"), "  выполнено");
}

TEST(GeometryReport, NamesAreExactAndComplete) {
  CalcState st = ReferenceState();
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
  for (const char* foreign : {"Df1", "TypeMach", "z1", "C1", "", "Z1 "})
    EXPECT_FALSE(GeomReportValue(st, r, foreign).has_value()) << foreign;

  auto names = GeomReportNames();
  // the variables of the sheet and, beside them, the wheel's root diameter Df2
  ASSERT_EQ(names.size(), 45u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Df2"), names.end());
  EXPECT_EQ(names.front(), "Z1");
  EXPECT_EQ(names.back(), "Lmin");
  std::set<std::string_view> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  for (std::string_view n : names) EXPECT_TRUE(GeomReportValue(st, r, n).has_value()) << n;
}

}  // namespace
}  // namespace korvex
