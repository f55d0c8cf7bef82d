#include <gtest/gtest.h>

#include "geometry/geometry_values.h"
#include "reference_pair.h"
#include "strength/strength_values.h"
#include "thermal/thermal_values.h"
#include "value_table_checks.h"

using namespace korvex;

TEST(ThermalValues, TableIsWellFormedAndAgreesWithTheSheet) {
  korvex::testing::ExpectWellFormed(ThermalValues());
  korvex::testing::ExpectTemplateAgrees(ThermalValues(), "Korvex_RS.frf", {"SubjectCalc"});
  CalcState st = korvex::testing::ReferenceThermalPair();
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  korvex::testing::ExpectReadingsSuitFormats(ThermalValues(), st, ThermalResult{});
}

// A value the three sheets share (the pair's inputs, the load, the hardness) is described,
// formatted and read alike in every table that reports it.
TEST(ThermalValues, ReportVariablesSharedWithEarlierSheetsAgree) {
  CalcState st = korvex::testing::ReferenceStrengthPair();
  st.X = 0.125;
  st.Aw = 125.25;
  st.U = 20;
  st.Alfx = 20.5;
  st.Hrc = 45;
  st.TypeWormText = "ZA ";
  st.TypeMachining = "точение";
  st.DegreeOfAccuracy_1 = "7-C";
  st.DegreeOfAccuracy_2 = "8-B";
  st.Mater_Gears = "БрО10Ф1";
  int shared = 0;
  for (const ThermalValueRow& t : ThermalValues()) {
    if (!t.at.report) continue;
    const StrengthValueRow* s = FindValue(StrengthValues(), t.name);
    const GeomValueRow* g = FindValue(GeomValues(), t.name);
    if (s && s->at.report && t.name != "Vs") {  // the thermal check has its own sliding speed
      ++shared;
      EXPECT_EQ(s->description, t.description) << t.name;
      EXPECT_EQ(s->unit, t.unit) << t.name;
      EXPECT_EQ(s->format, t.format) << t.name;
      EXPECT_EQ(s->read(st, StrengthResult{}), t.read(st, ThermalResult{})) << t.name;
    }
    if (g && g->at.report) {
      EXPECT_EQ(g->description, t.description) << t.name;
      EXPECT_EQ(g->format, t.format) << t.name;
      EXPECT_EQ(g->read(st, GeomResult{}), t.read(st, ThermalResult{})) << t.name;
    }
  }
  EXPECT_EQ(shared, 19);  // with the forces Ft2, Fa1 and Fr
}
