#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "reference_figures.h"
#include "reference_pair.h"
#include "session/finding_text.h"
#include "strength/strength_calc.h"
#include "strength_run.h"
#include "support/degmath.h"

using namespace korvex;
using korvex::testing::RunStrength;
using korvex::testing::StrengthRun;

namespace {

// The reference pair (Z1 = 2, Z2 = 40, m = 5, q = 10, 500 N*m at 1500 rev/min, 45 HRC).
CalcState ReferencePair() { return korvex::testing::ReferenceStrengthPair(); }

}  // namespace

TEST(StrengthCalc, ReferencePairToTheGivenDigits) {
  CalcState st = ReferencePair();
  st.Hrc = -1;
  const StrengthRun out = RunStrength(st);
  ASSERT_TRUE(out.ok()) << out.message();
  korvex::testing::ExpectFigures<StrengthResult>(out.result, korvex::testing::kReferenceStrength,
                                                 "reference pair");
  EXPECT_EQ(st.Hrc, 45);
}

TEST(StrengthCalc, MaterialGroupThreeRaisesTheMaterialFactor) {
  for (int group : {1, 2, 3}) {
    CalcState st = ReferencePair();
    st.Mater_Group = group;
    const StrengthRun out = RunStrength(st);
    ASSERT_TRUE(out.ok()) << out.message();
    // Sigma_H is proportional to ZSigma: 257.286 MPa for the bronzes, 257.286*410/380 = 277.598
    // for cast iron.
    EXPECT_DOUBLE_EQ(out.result.ZSigma, group == 3 ? 410.0 : 380.0) << "group " << group;
    EXPECT_NEAR(out.result.Sigma_H, group == 3 ? 277.598 : 257.286, 1e-3) << "group " << group;
  }
}

TEST(StrengthCalc, HardnessToHrc) {
  const struct {
    int in, hrc;
  } cases[] = {{45, 45},
               {100, 100},
               {101, 20},
               {150, 20},
               {225, 20},
               {226, 21},
               {450, 47},
               {453, 47},
               {454, 48},
               {692, 66},
               {693, 67},
               {700, 67},
               {900, 67},
               {460, 48},
               {447, 47},
               {221, 20},
               // whole-number midpoints: 649 lies halfway between 655 (HRC 64) and 643 (HRC 63) and
               // goes to the harder row; one below it to the softer
               {649, 64},
               {648, 63}};
  for (const auto& c : cases) EXPECT_EQ(HardnessToHrc(c.in), c.hrc) << "HRCHB " << c.in;
  // The answers come from a table made of the row-by-row walk: the same for every hardness.
  for (int hb = -5; hb <= 1200; ++hb) EXPECT_EQ(HardnessToHrc(hb), HardnessToHrcByWalk(hb)) << "HRCHB " << hb;
}

TEST(StrengthCalc, LoadFactorBandsAndDegrees) {
  const struct {
    int degree;
    double vs, kv;
  } cases[] = {
      {6, 7.5, 1.1},
      {6, 7.4999, 1.0},
      {6, 12, 1.3},
      {6, 18, 1.4},
      {7, 3, 1.1},
      {7, 2.9999, 1.0},
      {7, 100, 1.2},
      {8, 1.5, 1.15},
      {8, 1.4999, 1.0},
      {8, 3, 1.3},
      {9, 0, 1.25},
      {9, 1000, 1.25},
      // finer worms take the row of degree 6
      {3, 20, 1.4},
      {4, 1, 1.0},
      {5, 12, 1.3},
  };
  for (const auto& c : cases) {
    double kv = -1;
    Finding msg;
    ASSERT_TRUE(LoadFactor(c.degree, c.vs, kv, msg)) << c.degree << " " << FindingText(msg);
    EXPECT_DOUBLE_EQ(kv, c.kv) << "degree " << c.degree << " Vs " << c.vs;
  }
  for (int degree : {10, 11, 12}) {
    double kv = -1;
    Finding msg;
    EXPECT_FALSE(LoadFactor(degree, 4, kv, msg));
    EXPECT_EQ(msg.code, FindingCode::StrengthKvDegreeAbove9);
    EXPECT_NE(FindingText(msg).find("до 9"), std::string::npos) << FindingText(msg);
    EXPECT_EQ(kv, -1);
  }
}

TEST(StrengthCalc, FormFactorAcrossItsLaws) {
  const struct {
    double zv2, yf2, tol;
  } cases[] = {
      {19.99, 2.0, 0},      {20, 1.98385, 5e-6},   {37, 1.60961, 5e-6}, {37.000001, 1.60081, 5e-6},
      {150, 1.27233, 5e-6}, {150.000001, 1.25, 0}, {1000, 1.25, 0},     {0, 2.0, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(FormFactor(c.zv2), c.yf2, c.tol) << "Zv2 " << c.zv2;
}

TEST(StrengthCalc, FinerWormCalculatesAsDegreeSix) {
  CalcState a = ReferencePair(), b = ReferencePair();
  a.AccuracyWorm.KinematicDegree = 4;
  b.AccuracyWorm.KinematicDegree = 6;
  const StrengthRun ra = RunStrength(a), rb = RunStrength(b);
  ASSERT_TRUE(ra.ok() && rb.ok());
  EXPECT_DOUBLE_EQ(ra.result.Kv, 1.0);
  EXPECT_DOUBLE_EQ(ra.result.Sigma_H, rb.result.Sigma_H);
}

// A refused run names its cause and leaves the state (Hrc included) and the results alone.
TEST(StrengthCalc, RefusedRunsChangeNothing) {
  const struct {
    const char* what;
    std::function<void(CalcState&)> spoil;
    const char* expect;  // part of the message
  } cases[] = {
      {"coarse worm", [](CalcState& s) { s.AccuracyWorm.KinematicDegree = 10; }, "до 9"},
      {"worm degree 12", [](CalcState& s) { s.AccuracyWorm.KinematicDegree = 12; }, "до 9"},
      {"no accuracy yet", [](CalcState& s) { s.AccuracyWorm.KinematicDegree = 0; }, "Степень точности"},
      {"zero wrap angle", [](CalcState& s) { s.Fi2 = 0; }, "Fi2"},
      {"negative wrap angle", [](CalcState& s) { s.Fi2 = -50; }, "подкоренное"},
      {"no wheel diameter", [](CalcState& s) { s.D2 = 0; }, "D2"},
      {"no worm diameter", [](CalcState& s) { s.Dw1 = 0; }, "Dw1"},
      {"no module", [](CalcState& s) { s.M = 0; }, "модуль"},
      {"lead angle beyond 90", [](CalcState& s) { s.V = 120; }, "угол подъема витка V"},
      {"huge load", [](CalcState& s) { s.Th = 1e308; }, "Th"},
      {"huge speed", [](CalcState& s) { s.NVed = 1e308; }, "Скорость скольжения"},
      {"no load", [](CalcState& s) { s.Th = 0; }, "расчетная нагрузка"},
      {"tiny load", [](CalcState& s) { s.Th = 1e-320; }, "запаса"},
      {"load underflows", [](CalcState& s) { s.Th = 5e-324; }, "равно нулю"},
  };
  for (const auto& c : cases) {
    CalcState st = ReferencePair();
    st.Hrc = -7;
    c.spoil(st);
    const CalcState before = st;
    const StrengthRun out = RunStrength(st);
    EXPECT_FALSE(out.ok()) << c.what;
    EXPECT_NE(out.message().find(c.expect), std::string::npos) << c.what << ": " << out.message();
    EXPECT_EQ(st.Hrc, before.Hrc) << c.what;
    EXPECT_EQ(out.result.Sigma_H, 0) << c.what;
    EXPECT_EQ(out.result.Kv, 0) << c.what;
  }
}

TEST(StrengthCalc, DataCompleteNamesTheMissingInput) {
  const struct {
    std::function<void(CalcState&)> clear;
    const char* name;
  } cases[] = {
      {[](CalcState& s) { s.Th = 0; }, "(поле 1)"},       {[](CalcState& s) { s.NVed = -1; }, "(поле 2)"},
      {[](CalcState& s) { s.Sigma_Hd = 0; }, "(поле 5)"}, {[](CalcState& s) { s.Sigma_Fd = 0; }, "(поле 6)"},
      {[](CalcState& s) { s.HRCHB = 0; }, "(поле 7)"},
  };
  EXPECT_TRUE(StrengthDataComplete(ReferencePair()));
  for (const auto& c : cases) {
    CalcState st = ReferencePair();
    c.clear(st);
    EXPECT_FALSE(StrengthDataComplete(st)) << c.name;
    const std::string missing = FindingText(StrengthDataMissing(st).value());
    EXPECT_NE(missing.find(c.name), std::string::npos) << missing;
  }
}

// Forces in the mesh by the usual scheme of a worm pair (Иванов М. Н., «Детали машин», worm
// gears): Ft2 = Fa1 = 2*T2/d2 and Fr = Ft2*tg(alpha_x), worked by hand for the reference pair:
// 2*500 N*m / 0.200 m = 5000 N; 5000 N * tg 20° = 5000 * 0.36397023 = 1819.851 N.
TEST(StrengthCalc, ForcesInTheMeshWorkedByHand) {
  CalcState st = ReferencePair();
  st.Alfx = 20;
  const StrengthRun out = RunStrength(st);
  ASSERT_TRUE(out.ok()) << out.message();
  EXPECT_NEAR(out.result.Ft2, 5000, 1e-9);
  EXPECT_NEAR(out.result.Fa1, 5000, 1e-9);
  EXPECT_NEAR(out.result.Fr, 1819.851, 5e-4 /* half a unit of the third decimal */);
  // A profile angle of 14.5°: tg 14.5° = 0.25861758, Fr = 1293.088 N.
  st.Alfx = 14.5;
  EXPECT_NEAR(RunStrength(st).result.Fr, 1293.088, 5e-4 /* half a unit of the third decimal */);
}

// A condition is met from a safety ratio of 1 on; the reference pair meets the bending condition
// (2.507) but not the contact one (0.777), a pair with four times the allowable stresses meets both.
TEST(StrengthCalc, VerdictsFromTheSafetyRatios) {
  struct Case {
    double kh, kf;
    bool contact, bending;
  } cases[] = {{0.777, 0.501, false, false},
               {0.777, 2.507, false, true},
               {1.0, 0.9999, true, false},
               {0.99999, 1.0, false, true},
               {2.5, 3.0, true, true}};
  for (const Case& c : cases) {
    StrengthResult r;
    r.KHSave = c.kh;
    r.KFSave = c.kf;
    EXPECT_EQ(ContactStrengthMet(r), c.contact) << c.kh;
    EXPECT_EQ(BendingStrengthMet(r), c.bending) << c.kf;
  }
  CalcState st = ReferencePair();
  const StrengthRun as = RunStrength(st);
  ASSERT_TRUE(as.ok());
  EXPECT_FALSE(ContactStrengthMet(as.result));
  EXPECT_TRUE(BendingStrengthMet(as.result));
  st.Sigma_Hd = 800;
  st.Sigma_Fd = 280;
  const StrengthRun strong = RunStrength(st);
  ASSERT_TRUE(strong.ok());
  EXPECT_TRUE(ContactStrengthMet(strong.result));
  EXPECT_TRUE(BendingStrengthMet(strong.result));
}
