// Second check of the wheel-rim strength calculation against figures computed independently of
// this code by reference_strength.py (beside this file; run it by hand to reproduce the table).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "session/finding_text.h"
#include "strength/strength_calc.h"

using namespace korvex;

namespace {

/// One strength run as these tests read it: the outcome, its words and the results.
struct StrengthRun {
  CalcOutcome outcome;
  StrengthResult result;
  bool ok() const { return outcome.Completed(); }
  std::string message() const {
    std::string text;
    for (const std::string& line : FindingLines(outcome)) text += line;
    return text;
  }
};

StrengthRun RunStrength(CalcState& st) {
  StrengthRun run;
  run.outcome = CalcStrength(st, run.result);
  return run;
}

struct Inputs {
  int Z2;
  double M, Q, D2, Dw1, V, Vw, Fi2, Th, NVed;
  int degree, group;
  double Sigma_Hd, Sigma_Fd;
  int HRCHB;
};

struct Expected {
  int Hrc;
  double Vs, ZSigma, Ft2, Kv, Lc, Sigma_H, KHSave, Zv2, YF2, Sigma_F, KFSave;
};

struct ReferenceCase {
  const char* name;
  Inputs in;
  Expected out;
};

// Printed by reference_strength.py.
const ReferenceCase kCases[] = {
    // Z1 = 2, Z2 = 40, m = 5, q = 10, no shift; accuracy 7, group 1, 45 HRC
    {"reference",
     {40, 5, 10, 200, 50, 11.309932474020215, 11.309932474020215, 50, 500, 1500, 7, 1, 200, 70, 45},
     {45, 4.004760561103524, 380.0, 5000.0, 1.1, 1.1997692973159493, 257.2859492352176, 0.777345209073795,
      42.42384235309198, 1.5225482396271148, 139.59375917825147, 0.5014550823193671}},
    // Z1 = 1, Z2 = 31, m = 6.3, q = 8, shift +0.5; accuracy 8, group 3, 300 HB; exponential form law
    {"shifted",
     {31, 6.3, 8, 195.29999999999998, 56.699999999999996, 7.125016348901798, 6.340191745909909, 48.5, 800,
      960, 8, 3, 180, 60, 300},
     {32, 2.867591807680189, 410.0, 8192.52432155658, 1.15, 1.148199161306313, 352.93146822751925,
      0.5100140287971204, 31.729393286760892, 1.717386486685175, 279.5991580443837, 0.21459292087880882}},
};

CalcState StateOf(const Inputs& in) {
  CalcState st;
  st.Z2 = in.Z2;
  st.M = in.M;
  st.Q = in.Q;
  st.D2 = in.D2;
  st.Dw1 = in.Dw1;
  st.V = in.V;
  st.Vw = in.Vw;
  st.Fi2 = in.Fi2;
  st.Th = in.Th;
  st.NVed = in.NVed;
  st.AccuracyWorm.KinematicDegree = in.degree;
  st.Mater_Group = in.group;
  st.Sigma_Hd = in.Sigma_Hd;
  st.Sigma_Fd = in.Sigma_Fd;
  st.HRCHB = in.HRCHB;
  return st;
}

}  // namespace

TEST(StrengthReview, AgreesWithTheIndependentComputation) {
  for (const ReferenceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CalcState st = StateOf(c.in);
    const StrengthRun o = RunStrength(st);
    ASSERT_TRUE(o.ok()) << o.message();
    const StrengthResult& r = o.result;
    EXPECT_EQ(st.Hrc, c.out.Hrc);
    const struct {
      const char* what;
      double got, want;
    } values[] = {
        {"Vs", r.Vs, c.out.Vs},
        {"ZSigma", r.ZSigma, c.out.ZSigma},
        {"Ft2", r.Ft2, c.out.Ft2},
        {"Kv", r.Kv, c.out.Kv},
        {"Lc", r.Lc, c.out.Lc},
        {"Sigma_H", r.Sigma_H, c.out.Sigma_H},
        {"KHSave", r.KHSave, c.out.KHSave},
        {"Zv2", r.Zv2, c.out.Zv2},
        {"YF2", r.YF2, c.out.YF2},
        {"Sigma_F", r.Sigma_F, c.out.Sigma_F},
        {"KFSave", r.KFSave, c.out.KFSave},
    };
    for (const auto& v : values) EXPECT_NEAR(v.got, v.want, 1e-9 * std::fabs(v.want)) << v.what;
  }
}

// Pins: a radicand that overflows (Dw1·D2·Lc underflowing to zero) is not reported as negative.
TEST(StrengthReview, OverflowingRadicandIsNotCalledNegative) {
  CalcState st = StateOf(kCases[0].in);
  st.Fi2 = 1e-320;
  const StrengthRun o = RunStrength(st);
  ASSERT_FALSE(o.ok());
  EXPECT_EQ(o.message().find("отрицательно"), std::string::npos) << o.message();
  EXPECT_NE(o.message().find("практически равно нулю"), std::string::npos) << o.message();
}
