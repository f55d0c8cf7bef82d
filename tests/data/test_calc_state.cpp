#include <gtest/gtest.h>

#include "data/calc_state.h"

using namespace korvex;

TEST(CalcState, NewRunResetsStrengthAndThermalButKeepsOilLawAndGeometry) {
  CalcState st;
  st.Z1 = 2;
  st.M = 8;
  st.D1 = 80;
  st.HRCHB = 30;
  st.Kt = 9;
  st.T0 = 35;
  st.Kpd_Op = 0.5;
  st.DVent = 100;
  st.Type_Cooling = TTypeCooling::thWithoutArtificialCooling;
  st.KoefA = 1.25;
  st.KoefE = -3;
  st.RecVt50 = 120;
  st.Hrc = 50;
  st.CalcStage = 3;
  st.SubjectCalc = "Редуктор";
  st.VariantCalc = TVariantCalc::vcAw;
  st.DataFileName = "x.korvex_dat";

  PrepareStateForNewRun(st);

  EXPECT_EQ(st.VariantCalc, TVariantCalc::vcX);
  EXPECT_TRUE(st.VariantPending);
  EXPECT_EQ(st.DataFileName, "default.korvex_dat");
  EXPECT_EQ(st.CalcStage, 0);
  EXPECT_EQ(st.HRCHB, 45);
  EXPECT_EQ(st.Mater_Group, 1);
  EXPECT_DOUBLE_EQ(st.Kpd_Op, 0.99);
  EXPECT_DOUBLE_EQ(st.Kt, 17.5);
  EXPECT_DOUBLE_EQ(st.T0, 20);
  EXPECT_EQ(st.DVent, 0);
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thByArtificialCooling);
  EXPECT_TRUE(st.SubjectCalc.empty());
  // Left as they were.
  EXPECT_EQ(st.KoefA, 1.25);
  EXPECT_EQ(st.KoefE, -3);
  EXPECT_EQ(st.RecVt50, 120);
  EXPECT_EQ(st.Hrc, 50);
  EXPECT_EQ(st.Z1, 2);
  EXPECT_EQ(st.M, 8);
  EXPECT_EQ(st.D1, 80);
}

TEST(CalcState, FieldLoadingGuardClearsOnException) {
  CalcState st;
  try {
    FieldLoadingGuard g(st);
    EXPECT_TRUE(st.FieldLoading);
    throw 1;
  } catch (int) {
  }
  EXPECT_FALSE(st.FieldLoading);
}
