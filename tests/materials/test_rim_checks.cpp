// The checks a strength run adds for the rim material: the peak stresses (the contact stress
// with the root of the peak ratio, the bending stress with the ratio itself) against the group's
// limits, each at its own limit; the sliding speed at the material's limit; Cv only for a tin
// bronze; the wheel speed of the life counts; the duty modes 0..5.

#include <gtest/gtest.h>

#include <string>

#include "materials/rim_checks.h"
#include "strength/strength_calc.h"

using namespace korvex;

namespace {

// БрО10Ф1 in the chill mould: σв 275, σт 200 MPa, up to 25 m/s; limits 4·σт = 800 and
// 0.8·σт = 160 MPa at the peak load.
const RimMaterial kTinBronze{"БрО10Ф1", "в кокиль", 1, 275, 200, 25};
const RimMaterial kTinFree{"БрА9Ж3Л", "в кокиль", 2, 490, 230, 5};

StrengthResult Checked(double sigmaH, double sigmaF, double vs, double peak, const RimMaterial* m) {
  StrengthResult r;
  r.Sigma_H = sigmaH;
  r.Sigma_F = sigmaF;
  r.Vs = vs;
  RimCheckInputs in;
  in.material = m;
  in.PeakRatio = peak;
  AddRimChecks(r, in);
  return r;
}

TEST(RimChecks, PeakStressesAgainstTheGroupsLimits) {
  // 150 and 30 MPa at a peak of 2.25 times the load: 150·1.5 = 225 and 30·2.25 = 67.5 MPa.
  StrengthResult r = Checked(150, 30, 4, 2.25, &kTinBronze);
  ASSERT_TRUE(r.PeakGiven);
  ASSERT_TRUE(r.PeakChecked);
  EXPECT_DOUBLE_EQ(r.SigmaHmax, 225);
  EXPECT_DOUBLE_EQ(r.SigmaFmax, 67.5);
  EXPECT_DOUBLE_EQ(r.SigmaHmaxLimit, 800);
  EXPECT_DOUBLE_EQ(r.SigmaFmaxLimit, 160);
  // each stress exactly at its limit passes, just above it fails: peak 4 gives 2·400 = 800 and
  // 4·40 = 160 MPa
  struct Case {
    double sigmaH, sigmaF;
    bool contact, bending;
  };
  for (const Case& c :
       {Case{400, 40, true, true}, Case{400.001, 40, false, true}, Case{400, 40.001, true, false},
        Case{100, 39, true, true}, Case{350, 45, true, false}}) {
    r = Checked(c.sigmaH, c.sigmaF, 4, 4, &kTinBronze);
    EXPECT_EQ(PeakContactMet(r), c.contact) << c.sigmaH << " / " << c.sigmaF;
    EXPECT_EQ(PeakBendingMet(r), c.bending) << c.sigmaH << " / " << c.sigmaF;
  }
  // a tin-free bronze: 2·230 = 460 and 0.8·230 = 184 MPa
  r = Checked(200, 50, 3, 4, &kTinFree);
  EXPECT_DOUBLE_EQ(r.SigmaHmaxLimit, 460);
  EXPECT_DOUBLE_EQ(r.SigmaFmaxLimit, 184);
  EXPECT_TRUE(PeakContactMet(r));   // 400 <= 460
  EXPECT_FALSE(PeakBendingMet(r));  // 200 > 184
  // a ratio without a catalogue material: the stresses, no check; no ratio (0): nothing
  r = Checked(150, 30, 4, 2.25, nullptr);
  EXPECT_TRUE(r.PeakGiven);
  EXPECT_FALSE(r.PeakChecked);
  EXPECT_DOUBLE_EQ(r.SigmaHmax, 225);
  r = Checked(150, 30, 4, 0, &kTinBronze);
  EXPECT_FALSE(r.PeakGiven);
  EXPECT_FALSE(r.PeakChecked);
  EXPECT_EQ(r.SigmaHmax, 0);
  EXPECT_EQ(r.SigmaFmax, 0);
}

TEST(RimChecks, SlidingSpeedLimitAndSpeedFactorOfTheMaterial) {
  StrengthResult r = Checked(150, 30, 25, 0, &kTinBronze);
  ASSERT_TRUE(r.SpeedChecked);
  EXPECT_EQ(r.VsMax, 25);
  EXPECT_TRUE(SlidingSpeedMet(r));  // at the limit
  r = Checked(150, 30, 25.001, 0, &kTinBronze);
  EXPECT_FALSE(SlidingSpeedMet(r));
  // Cv of the tin bronzes at 4 m/s: 1.66·4^-0.352 = 1.0190206; none for a tin-free bronze
  r = Checked(150, 30, 4, 0, &kTinBronze);
  EXPECT_NEAR(r.Cv, 1.0190206, 5e-7);
  r = Checked(150, 30, 4, 0, &kTinFree);
  EXPECT_EQ(r.Cv, 0);
  EXPECT_EQ(r.VsMax, 5);
  r = Checked(150, 30, 4, 0, nullptr);
  EXPECT_FALSE(r.SpeedChecked);
}

TEST(RimChecks, InputsTakenFromTheState) {
  CalcState st;
  st.NVed = 1500;
  st.U = 20;
  st.HRCHB = 45;
  st.LifeHours = 10000;
  st.PeakRatio = 2;
  RimCheckInputs in;
  std::string error;
  ASSERT_TRUE(RimCheckInputsOf(st, &kTinBronze, in, error)) << error;
  EXPECT_EQ(in.WheelSpeed, 75);  // n2 = n1/u
  EXPECT_EQ(in.WormHrc, 45);
  EXPECT_EQ(in.LifeHours, 10000);
  EXPECT_EQ(in.PeakRatio, 2);
  for (int mode : {-1, 0, 1, 5, 6}) {
    st.DutyMode = mode;
    EXPECT_EQ(RimCheckInputsOf(st, &kTinBronze, in, error), mode >= 0 && mode <= 5) << mode;
    EXPECT_EQ(error.empty(), mode >= 0 && mode <= 5) << mode;
  }
}

}  // namespace
