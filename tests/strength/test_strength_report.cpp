#include <gtest/gtest.h>

#include <set>

#include "strength/strength_report.h"
#include "support/degmath.h"

using namespace korvex;

TEST(StrengthReport, ReferencePairVariables) {
  CalcState st;
  st.Z1 = 2;
  st.Z2 = 40;
  st.M = 5;
  st.Q = 10;
  st.X = 0;
  st.Aw = 125;
  st.U = 20;
  st.Alfx = 20;
  st.TypeWormText = "ZA ";
  st.TypeMachining = "точение";
  st.DegreeOfAccuracy_1 = "7-C";
  st.DegreeOfAccuracy_2 = "8-B";
  st.D2 = 200;
  st.Dw1 = 50;
  st.V = st.Vw = ArcTanDeg(0.2);
  st.Fi2 = 50;
  st.Th = 500;
  st.NVed = 1500;
  st.AccuracyWorm.KinematicDegree = 7;
  st.Mater_Group = 1;
  st.Mater_Gears = "БрО10Ф1";
  st.Sigma_Hd = 200;
  st.Sigma_Fd = 70;
  st.HRCHB = 450;
  StrengthResult result;
  ASSERT_TRUE(CalcStrength(st, result).Completed());

  const struct {
    const char* name;
    ReportValue value;
  } cases[] = {
      {"Z1", ReportValue::Int(2)},
      {"Z2", ReportValue::Int(40)},
      {"M", ReportValue::Text("5.000")},
      {"TypeWorm", ReportValue::Text("ZA ")},
      {"TypeMachining", ReportValue::Text("точение")},
      {"Alfx", ReportValue::Text(" 20°00'00\"")},
      {"Gear_Step_1", ReportValue::Text("7-C")},
      {"Gear_Step_2", ReportValue::Text("8-B")},
      {"X", ReportValue::Text("0.000")},
      {"Aw", ReportValue::Text("125.000")},
      {"U", ReportValue::Text("20.000")},
      {"Hrc", ReportValue::Int(47)},
      {"Mater_Gears", ReportValue::Text("БрО10Ф1")},
      {"Th", ReportValue::Text("500.000")},
      {"NVed", ReportValue::Text("1500.000")},
      {"Vs", ReportValue::Text("4.005")},
      {"Sigma_H", ReportValue::Text("257.286")},
      {"Sigma_Hd", ReportValue::Text("200.000")},
      {"KHSave", ReportValue::Text("0.777")},
      {"Sigma_F", ReportValue::Text("27.919")},
      {"Sigma_Fd", ReportValue::Text("70.000")},
      {"KFSave", ReportValue::Text("2.507")},
  };
  for (const auto& c : cases) {
    const auto v = StrengthReportValue(st, result, c.name);
    ASSERT_TRUE(v.has_value()) << c.name;
    EXPECT_EQ(*v, c.value) << c.name << ": " << v->text;
  }
}

TEST(StrengthReport, NamesAreExactAndListed) {
  CalcState st;
  const StrengthResult r;
  for (const char* foreign : {"vs", "SIGMA_H", "ft2", "Ft1", "Mater_Group", "D2", ""})
    EXPECT_FALSE(StrengthReportValue(st, r, foreign).has_value()) << foreign;
  const auto& names = StrengthReportNames();
  // 23 and the forces, verdicts and advice (32), then the life, peak-load and sliding-speed
  // checks: 14 values, 7 flags of which was made and 9 verdict values
  EXPECT_EQ(names.size(), 63u);
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  for (std::string_view n : names) EXPECT_TRUE(StrengthReportValue(st, r, n).has_value()) << n;
}
