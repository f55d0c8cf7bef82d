// The worm-shaft deflection against hand-worked values and the handbook's allowance.

#include <gtest/gtest.h>

#include <cmath>

#include "thermal/worm_stiffness.h"

using namespace korvex;

TEST(WormStiffness, HandWorkedDeflectionAndAllowance) {
  // l 200, df1 38, da1 60: Jпр = π·38^4/64·(0.375 + 0.625·60/38) = 139389.815 mm^4;
  // f = 200^3·hypot(1500, 1820) / (48·2.1e5·Jпр) = 0.0134286 mm
  const WormStiffnessResult w = WormShaftStiffness(200, 38, 60, 1500, 1820, 5, 50);
  ASSERT_TRUE(w.valid);
  EXPECT_NEAR(w.Jpr, 139389.81532, 1e-4);
  EXPECT_NEAR(w.Deflection, 0.01342856, 1e-8);
  EXPECT_DOUBLE_EQ(w.Limit, 0.025);  // 0.005·m, hardened worm
  EXPECT_TRUE(WormStiffnessMet(w));
  // the deflection grows with the cube of the span: twice the span, eight times the deflection
  const WormStiffnessResult w2 = WormShaftStiffness(400, 38, 60, 1500, 1820, 5, 50);
  EXPECT_NEAR(w2.Deflection, 8 * w.Deflection, 1e-12);
  EXPECT_FALSE(WormStiffnessMet(w2));
}

TEST(WormStiffness, AllowanceByHeatTreatmentAndTheSpanProposal) {
  EXPECT_DOUBLE_EQ(WormDeflectionLimit(3.15, 45), 0.01575);  // hardened from 45 HRC on
  EXPECT_DOUBLE_EQ(WormDeflectionLimit(3.15, 44), 0.0315);   // softer: 0.01·m
  EXPECT_DOUBLE_EQ(ProposedWormSpan(217.5), 217.5);          // about the wheel's outer diameter
}

TEST(WormStiffness, InputsThatGiveNoCheck) {
  for (const auto& w :
       {WormShaftStiffness(0, 38, 60, 1, 1, 5, 50), WormShaftStiffness(200, 0, 60, 1, 1, 5, 50),
        WormShaftStiffness(200, 38, 60, -1, 1, 5, 50), WormShaftStiffness(200, 38, 60, 1, 1, 0, 50),
        WormShaftStiffness(NAN, 38, 60, 1, 1, 5, 50)}) {
    EXPECT_FALSE(w.valid);
    EXPECT_FALSE(WormStiffnessMet(w));
  }
}
