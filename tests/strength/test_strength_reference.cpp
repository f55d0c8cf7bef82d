// Second check of the wheel-rim strength calculation against figures computed independently of
// this code by reference_strength.py (beside this file; run it by hand to reproduce the table).

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

#include "geometry/geometry_calc.h"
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
    {"Sigma_F", &StrengthResult::Sigma_F, 44.380818737203775},
    {"KFSave", &StrengthResult::KFSave, 1.3519354015364953},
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

// The bending stress against the handbook's form for the wheel teeth of a worm pair,
// sigma_F = 0.7*YF2*Ft2*K/(b2*m) (Иванов М. Н., Финогенов В. А., «Детали машин», 12-е изд.,
// 2008, гл. «Червячные передачи», расчет зубьев колеса на изгиб; the same form in Шейнблит А. Е.,
// «Курсовое проектирование деталей машин», 2-е изд., 2002, гл. 4, проверочный расчет червячной
// передачи). The module spreads the force over the contact lines, Lc*q*m, the handbook over the
// rim width with the factor 0.7; with the rim width and the wrap angle of the geometric
// calculation the two agree within 15 % over the pairs below, which span the usual threads
// (1, 2, 4), diameter quotients (8 to 20), modules (3.15 to 10), shifts and ratios. The same load
// factor Kv enters both. Figures printed so that the table can be read off the test's output.
TEST(StrengthIndependentCheck, BendingStressAgreesWithTheHandbookForm) {
  const struct {
    const char* name;
    korvex::testing::GeometryPair pair;
  } pairs[] = {
      {"z 2/40, m 5, q 10 (reference)", korvex::testing::GeometryPair()},
      {"z 1/31, m 6.3, q 8, x +0.5",
       korvex::testing::GeometryPair().Threads(1).Teeth(31).Module(6.3).Quotient(8).Shift(0.5)},
      {"z 2/50, m 6.3, q 10", korvex::testing::GeometryPair().Teeth(50).Module(6.3)},
      {"z 4/219, m 3.15, q 8, aw 355",
       korvex::testing::GeometryPair().Threads(4).Teeth(219).Module(3.15).Quotient(8).CentreDistance(355)},
      {"z 4/50, m 8, q 12.5, aw 250",
       korvex::testing::GeometryPair().Threads(4).Teeth(50).Module(8).Quotient(12.5).CentreDistance(250)},
      {"z 1/32, m 10, q 16", korvex::testing::GeometryPair().Threads(1).Teeth(32).Module(10).Quotient(16)},
      {"z 2/63, m 4, q 20, x -0.5",
       korvex::testing::GeometryPair().Teeth(63).Module(4).Quotient(20).Shift(-0.5)},
      {"z 1/80, m 2.5, q 12.5",
       korvex::testing::GeometryPair().Threads(1).Teeth(80).Module(2.5).Quotient(12.5)},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.name);
    CalcState st = p.pair;
    const GeomResult g = CalcGeometry(st, AcceptProposedLengths);
    ASSERT_TRUE(g.Outcome.Completed());
    st.Th = 500;
    st.NVed = 1500;
    st.AccuracyWorm.KinematicDegree = 7;
    st.Mater_Group = 1;
    st.Sigma_Hd = 200;
    st.Sigma_Fd = 70;
    st.HRCHB = 45;
    const StrengthRun o = RunStrength(st);
    ASSERT_TRUE(o.ok()) << o.message();
    const StrengthResult& r = o.result;
    const double handbook = 0.7 * r.YF2 * r.Ft2 * r.Kv / (st.B2 * st.M);
    const double ratio = r.Sigma_F / handbook;
    std::printf("%-32s b2 %7.3f  Fi2 %6.3f  sigmaF %8.3f  handbook %8.3f  ratio %.3f\n", p.name, st.B2,
                st.Fi2, r.Sigma_F, handbook, ratio);
    EXPECT_GT(ratio, 0.85);
    EXPECT_LT(ratio, 1.15);
  }
}
