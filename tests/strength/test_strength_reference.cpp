// Second check of the wheel-rim strength calculation against figures computed independently of
// this code by reference_strength.py (beside this file; run it by hand to reproduce the table).

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "reference_figures.h"
#include "reference_pair.h"
#include "session/finding_text.h"
#include "strength/strength_calc.h"
#include "strength_run.h"

using namespace korvex;
using korvex::testing::RunStrength;
using korvex::testing::StrengthRun;

namespace {

using Figure = korvex::testing::ReferenceFigure<StrengthResult>;

// The case "shifted" of reference_strength.py: Z1 = 1, Z2 = 31, m = 6.3, q = 8, shift +0.5
// (d2 = 195.3, dw1 = 56.7), accuracy 8, group 3, 300 HB; the exponential form law.
CalcState ShiftedPair() {
  CalcState st;
  st.Z2 = 31;
  st.M = 6.3;
  st.Q = 8;
  st.D2 = 195.29999999999998;
  st.Dw1 = 56.699999999999996;
  st.V = 7.125016348901798;
  st.Vw = 6.340191745909909;
  st.Fi2 = 48.5;
  st.Th = 800;
  st.NVed = 960;
  st.AccuracyWorm.KinematicDegree = 8;
  st.Mater_Group = 3;
  st.Sigma_Hd = 180;
  st.Sigma_Fd = 60;
  st.HRCHB = 300;
  return st;
}
// Printed by reference_strength.py for that case, within the tolerance of reference_figures.h
// (the case "reference" is the table kReferenceStrength there).
const Figure kShifted[] = {
    {"Vs", &StrengthResult::Vs, 2.867591807680189},
    {"ZSigma", &StrengthResult::ZSigma, 410.0},
    {"Ft2", &StrengthResult::Ft2, 8192.52432155658},
    {"Kv", &StrengthResult::Kv, 1.15},
    {"Lc", &StrengthResult::Lc, 1.148199161306313},
    {"Sigma_H", &StrengthResult::Sigma_H, 352.93146822751925},
    {"KHSave", &StrengthResult::KHSave, 0.5100140287971204},
    {"Zv2", &StrengthResult::Zv2, 31.729393286760892},
    {"YF2", &StrengthResult::YF2, 1.717386486685175},
    {"Sigma_F", &StrengthResult::Sigma_F, 279.5991580443837},
    {"KFSave", &StrengthResult::KFSave, 0.21459292087880882},
};

}  // namespace

TEST(StrengthIndependentCheck, AgreesWithTheIndependentComputation) {
  const struct {
    const char* name;
    CalcState st;
    int hrc;
    std::span<const Figure> figures;
  } cases[] = {
      {"reference", korvex::testing::ReferenceStrengthPair(), 45, korvex::testing::kReferenceStrength},
      {"shifted", ShiftedPair(), 32, kShifted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalcState st = c.st;
    const StrengthRun o = RunStrength(st);
    ASSERT_TRUE(o.ok()) << o.message();
    EXPECT_EQ(st.Hrc, c.hrc);
    korvex::testing::ExpectFigures(o.result, c.figures, c.name);
  }
}

// Pins: a radicand that overflows (Dw1·D2·Lc underflowing to zero) is not reported as negative.
TEST(StrengthGuards, OverflowingRadicandIsNotCalledNegative) {
  CalcState st = korvex::testing::ReferenceStrengthPair();
  st.Fi2 = 1e-320;
  const StrengthRun o = RunStrength(st);
  ASSERT_FALSE(o.ok());
  EXPECT_EQ(o.message().find("отрицательно"), std::string::npos) << o.message();
  EXPECT_NE(o.message().find("практически равно нулю"), std::string::npos) << o.message();
}
