// Report variables of the thermal calculation sheet: each with its own number of decimals.

#include <gtest/gtest.h>

#include "thermal/thermal_report.h"

namespace korvex {
namespace {

TEST(ThermalReport, VariablesCarryTheirOwnFormats) {
  CalcState st;
  st.Z1 = 2;
  st.Alfx = 20;
  st.Aw = 200;
  st.Hrc = 50;
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  st.Type_CoolingText = "С искусcтвенным охлаждением";
  st.Mark_Oil = "И-Т-Д-220";
  st.Vt50 = 125.6;
  st.Vt100 = 18.13;
  st.T0 = 20;
  st.DVent = 224;
  st.Ssv = 0.391;
  ThermalResult r;
  r.Vs = 6.194029667840117;
  r.Kpd = 0.89461450774119033;
  r.Tr = 72.470784584665111;
  r.Vtr = 45.393801229937047;
  r.TimeR = -1;
  r.TimeRNoFan = 3.14;  // as the sheet states them: to 0.1 h, or in words
  r.TimeRFan = -1;
  const struct {
    const char* name;
    ReportValue value;
  } cases[] = {
      {"Z1", ReportValue::Int(2)},
      {"Alfx", ReportValue::Text(" 20°00'00\"")},
      {"Aw", ReportValue::Text("200.000")},
      {"Hrc", ReportValue::Int(50)},
      {"Vs", ReportValue::Text("6.194")},
      {"Type_Cooling", ReportValue::Text("С искусcтвенным охлаждением")},
      {"isCooling", ReportValue::Bool(true)},
      {"Mark_Oil", ReportValue::Text("И-Т-Д-220")},
      {"Vt50", ReportValue::Text("125.6")},  // viscosities to 0.1 mm2/s, as the catalogue has them
      {"Vt100", ReportValue::Text("18.1")},
      {"T0", ReportValue::Text("20.0")},
      {"Ssv", ReportValue::Text("0.391")},
      {"DVent", ReportValue::Text("224.0")},
      {"Kpd", ReportValue::Text("0.895")},
      {"Tr", ReportValue::Text("72.5")},
      {"Vtr", ReportValue::Text("45.4")},
      {"Tmax", ReportValue::Text("90")},
      {"TimeR", ReportValue::Text("-1.0")},
      {"TimeRNoFan", ReportValue::Text("3.1")},
      {"TimeRFan", ReportValue::Text("не достигается")},
      {"isTimeRNoFanReached", ReportValue::Bool(true)},
      {"isTimeRFanReached", ReportValue::Bool(false)},
  };
  for (const auto& c : cases) {
    const auto v = ThermalReportValue(st, r, c.name);
    ASSERT_TRUE(v.has_value()) << c.name;
    EXPECT_EQ(*v, c.value) << c.name << ": " << ReportValueText(*v);
  }
  EXPECT_FALSE(ThermalReportValue(st, r, "tr").has_value());
  EXPECT_FALSE(ThermalReportValue(st, r, "Sigma_H").has_value());
  for (std::string_view name : ThermalReportNames())
    EXPECT_TRUE(ThermalReportValue(st, r, name).has_value()) << name;
  // 39 and the forces, powers, verdict and advice, the two warm-up times the sheet states and
  // whether each is reached
  // (57), then the worm stiffness: 3 values, 2 flags and its verdict, text and advice
  EXPECT_EQ(ThermalReportNames().size(), 65u);
}

}  // namespace
}  // namespace korvex
