// The thermal window's rows without the window: the show step and ReadInputs over the state, the
// fan's fields, and the oil law the oil dialog plots, which must be the law the calculation uses.

#include <gtest/gtest.h>

#include <cmath>

#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_inputs.h"

namespace korvex {
namespace {

TEST(ThermalInputs, ShowStepThenReadInputsKeepsWhatTheFieldsShow) {
  CalcState st;
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  st.Gr = 150.0004;
  st.Kpd_Op = 0.9899;
  st.Mark_Oil = "И-40А";
  st.Gm = 7;
  st.Kt = 13.1;
  st.Ssv = 0.390625;
  st.T0 = 20;
  st.Vt50 = 61.2045;
  st.Vt100 = 9.5;
  st.DVent = 224;
  st.SVent = 0.1171875;
  const ThermalFields f = ThermalFieldsFromState(st);
  EXPECT_EQ(f.CoolingItem, 1);
  ASSERT_TRUE(ApplyThermalFields(st, f));
  EXPECT_EQ(st.Type_CoolingText, "С искусcтвенным охлаждением");
  EXPECT_EQ(st.Gr, 150);
  EXPECT_EQ(st.Kpd_Op, 0.99);
  EXPECT_EQ(st.Mark_Oil, "И-40А");
  EXPECT_EQ(st.Ssv, 0.391);
  EXPECT_EQ(st.Vt50, 61.205);
  EXPECT_EQ(st.SVent, 0.117);

  // The copy the command line makes without a window gives the same state.
  CalcState again = st;
  again.Ssv = 0.390625;
  again.Type_CoolingText.clear();
  PassThermalInputsThroughFields(again);
  EXPECT_EQ(again.Ssv, st.Ssv);
  EXPECT_EQ(again.Type_CoolingText, st.Type_CoolingText);
}

TEST(ThermalInputs, ReadInputsTakesTheModeOnlyFromASelectedItem) {
  CalcState st;
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  st.Type_CoolingText = "kept";
  ThermalFields f;
  f.CoolingItem = -1;
  f.Gr = 85;
  ASSERT_TRUE(ApplyThermalFields(st, f));
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thByArtificialCooling);
  EXPECT_EQ(st.Type_CoolingText, "kept");
  EXPECT_EQ(st.Gr, 85);

  f.CoolingItem = 0;
  ASSERT_TRUE(ApplyThermalFields(st, f));
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thWithoutArtificialCooling);
  EXPECT_EQ(st.Type_CoolingText, "Без искусcтвенного охлаждения");

  st.FieldLoading = true;
  f.CoolingItem = 1;
  f.Gr = 90;
  EXPECT_FALSE(ApplyThermalFields(st, f));
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thWithoutArtificialCooling);
  EXPECT_EQ(st.Gr, 85);

  EXPECT_FALSE(FanFieldsEnabled(-1));
  EXPECT_FALSE(FanFieldsEnabled(0));
  EXPECT_TRUE(FanFieldsEnabled(1));
  EXPECT_FALSE(FanFieldsEnabled(2));
}

TEST(ThermalInputs, PlottedOilLawIsTheCalculationsLaw) {
  OilRecord oil;
  oil.KOEF_A_T = 26;
  oil.KOEF_B_T = -3.5;
  oil.KOEF_C_T = 120;
  oil.KOEF_D_T = -7.25;
  oil.KOEF_E_T = 14;
  const OilLaw law = OilLawOf(oil);
  CalcState st;
  TakeOilCoefficients(st, oil);
  // The catalogue's law exp(A*1e-6*T^2 + B*ln T + C/T + D*1e-3*T + E) worked out for these
  // coefficients: at 50 degC exp(0.065 - 13.692 + 2.4 - 0.3625 + 14) = exp(2.41042) = 11.1386.
  const struct {
    double t, nu;
  } cases[] = {{20, 11853.009049550059},
               {50, 11.138632609963857},
               {87.5, 0.48937818432119456},
               {100, 0.2508009578735038},
               {120, 0.10520745672889123}};
  for (const auto& c : cases) {
    EXPECT_EQ(OilLawViscosity(law, c.t), OilLawViscosity(st, c.t)) << c.t;
    EXPECT_NEAR(OilLawViscosity(law, c.t), c.nu, 1e-12 * c.nu) << c.t;
  }
}

}  // namespace
}  // namespace korvex
