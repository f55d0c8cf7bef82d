#include <gtest/gtest.h>

#include "strength/strength_inputs.h"

using namespace korvex;

TEST(StrengthInputs, ShowStepThenReadInputsKeepsWhatTheFieldsShow) {
  CalcState st;
  st.Mater_Group = 3;
  st.Mater_Gears = "БрА9Ж3Л";
  st.Sigma_Hd = 61.2045;
  st.Sigma_Fd = 70.0004;
  st.HRCHB = 280;
  st.Th = 500.0004;
  st.NVed = 1499.9996;
  const bool complete = ApplyStrengthFields(st, StrengthFieldsFromState(st));
  EXPECT_TRUE(complete);
  EXPECT_EQ(st.Mater_Group, 3);
  EXPECT_EQ(st.Mater_Gears, "БрА9Ж3Л");
  EXPECT_DOUBLE_EQ(st.Sigma_Hd, 61.205);
  EXPECT_DOUBLE_EQ(st.Sigma_Fd, 70);
  EXPECT_EQ(st.HRCHB, 280);
  EXPECT_DOUBLE_EQ(st.Th, 500);
  EXPECT_DOUBLE_EQ(st.NVed, 1500);
}

TEST(StrengthInputs, ReadInputsRoundsIntegersAndDecidesCompleteness) {
  CalcState st;
  StrengthFields f{2.5, "x", 200, 70, 44.5, 500, 1500};
  EXPECT_TRUE(ApplyStrengthFields(st, f));
  EXPECT_EQ(st.Mater_Group, 2) << "halves go to the even neighbour";
  EXPECT_EQ(st.HRCHB, 44);

  f.HRCHB = 0.4;  // rounds to 0: not positive
  EXPECT_FALSE(ApplyStrengthFields(st, f));
  f.HRCHB = 45;
  f.NVed = 0;
  EXPECT_FALSE(ApplyStrengthFields(st, f));
  EXPECT_EQ(st.NVed, 0) << "an incomplete row is still copied";

  st.FieldLoading = true;
  f.Th = 1;
  EXPECT_FALSE(ApplyStrengthFields(st, f));
  EXPECT_EQ(st.Th, 500) << "nothing is copied while the fields are being filled";
}
