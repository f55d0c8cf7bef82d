// The design search against a brute force written here: over a small space every pair is typed
// into a data file of its own and calculated as korvex-calc and the windows calculate a file
// (data file read, page 1 copied, lengths confirmed as their fields show them, the strength
// check, the thermal set-up with its defaults and oil, the thermal check, all on the catalogue
// files); the feasible ones ranked by the rule written out again here must be the search's list
// value for value. Then the cases with no feasible pair, a material that depends on the sliding
// speed, a power instead of a torque, and the centre-distance table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/geometry_inputs.h"
#include "search/design_search.h"
#include "session/calc_session.h"
#include "strength/strength_calc.h"

namespace korvex {
namespace {

const std::string kModuleDir = std::string(KORVEX_BIN_DIR) + "/";

/// The reference request: 500 N*m on the wheel, 1500 rev/min, ratio 20, group 1 with 200 and
/// 70 MPa, 45 HRC, ZA, 7-C, no fan.
DesignInputs Reference() {
  DesignInputs in;
  in.torque = 500;
  in.speed = 1500;
  in.ratio = 20;
  in.material = {1, 200, 70, 0, ""};
  in.hardness = 45;
  in.top = 0;
  return in;
}

// --- the brute force ---

struct Pair {
  double M, Q;
  bool qFirst;
  int Z1, Z2;
  double Aw;
  bool awFirst;
};

struct Checked {
  Pair p;
  bool feasible = false;
  double X = 0, Kpd = 0, Tr = 0, KHSave = 0, KFSave = 0, B1 = 0, B2 = 0;
  std::string Oil;
};

/// Quotients by module as the quotient dialog's table lists them (second preference flagged).
std::vector<std::pair<double, bool>> QuotientRow(double m) {
  if (m <= 1.25) return {{10, true}, {12.5, true}, {16, true}, {20, true}, {25, true}};
  if (m == 1.6)
    return {{10, true}, {11.2, false}, {12.5, true}, {14, false},
            {16, true}, {18, false},   {20, true},   {25, true}};
  if (m <= 10)
    return {{8, true},   {9, false}, {10, true},  {11.2, false}, {12.5, true},
            {14, false}, {16, true}, {18, false}, {20, true},    {25, true}};
  if (m == 12.5)
    return {{8, true},   {9, false}, {10, true},  {11.2, false}, {12.5, true},
            {14, false}, {16, true}, {18, false}, {20, true}};
  if (m == 16) return {{8, true}, {9, false}, {10, true}, {12.5, true}, {16, true}, {20, true}};
  if (m == 20) return {{8, true}, {9, false}, {10, true}, {12.5, true}, {16, true}};
  return {{10, true}, {12.5, true}, {16, true}};
}

const std::vector<std::pair<double, bool>> kCentreDistances = {
    {40, true},   {50, true},  {63, true},   {80, true},  {100, true},  {125, true},
    {140, false}, {160, true}, {180, false}, {200, true}, {225, false}, {250, true},
    {280, false}, {315, true}, {355, false}, {400, true}, {450, false}, {500, true}};

std::vector<Pair> BruteSpace(const std::vector<double>& modules, double ratio, double tolPct, double awMax) {
  std::vector<Pair> out;
  for (double m : modules)
    for (auto [q, qFirst] : QuotientRow(m))
      for (int z1 : {1, 2, 4}) {
        if ((q == 18 || q == 25) && z1 != 1) continue;
        for (int z2 = 28; z2 <= 400; ++z2) {
          if (std::fabs(double(z2) / z1 - ratio) > ratio * tolPct / 100) continue;
          for (auto [aw, awFirst] : kCentreDistances) {
            if (aw > awMax) continue;
            const double x = aw / m - (z2 + q) / 2;
            if (std::fabs(x) <= 1 + 1e-9) out.push_back({m, q, qFirst, z1, z2, aw, awFirst});
          }
        }
      }
  return out;
}

std::string Fixed3(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

/// The pair typed into a data file and calculated from it.
Checked CheckByHand(const Pair& p, const DesignInputs& in) {
  const std::string path = std::string(KORVEX_TEST_TMP) + "/design_brute.korvex_dat";
  {
    char module[16];
    std::snprintf(module, sizeof module, "%.2f", p.M);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << "[IniData]\r\nVariantCalc=vcAw\r\nZ1=" << p.Z1 << "\r\nZ2=" << p.Z2 << "\r\nM=" << module
      << "\r\nQ=" << Fixed3(p.Q) << "\r\nAw=" << Fixed3(p.Aw)
      << "\r\nTypeWorm=ZA\r\nTypeMach=tmToch\r\nAlfx=20.000000\r\nHa=1.000\r\nS=1.571\r\nC2=0.200\r\nRof1=0."
         "300"
         "\r\nDegreeOfAccuracy_1=7-C\r\nDegreeOfAccuracy_2=7-C\r\n"
      << "[IniStrengthData]\r\nMater_Group=" << in.material.group
      << "\r\nSigma_Hd=" << Fixed3(in.material.sigmaHd) << "\r\nSigma_Fd=" << Fixed3(in.material.sigmaFd)
      << "\r\nHRCHB=" << in.hardness << "\r\nTh=" << Fixed3(in.torque) << "\r\nNVed=" << Fixed3(in.speed)
      << "\r\n"
      << "[IniResourceData]\r\nType_Cooling=thWithoutArtificialCooling\r\nDVent=0\r\n";
  }
  CalcState st;
  st.DllDir = kModuleDir;
  RunMode mode;
  CalcSession s(st, mode);
  s.SkipResultFile();
  s.StartNewRun();
  const GeomFields fields = s.ReadDataFile(path);
  s.ApplyGeometryFields(fields);
  const AccuracyEdits edits{fields.Accuracy1, fields.Accuracy2};
  const auto asShown = [](const WormLengthProposal& w) -> std::optional<WormLengthAnswer> {
    return WormLengthAnswer{FieldValueAsShown({w.B1Min, w.B1Max, 3}, w.B1),
                            FieldValueAsShown({w.B2Min, w.B2Max, 3}, w.B2)};
  };
  Checked c;
  c.p = p;
  if (!s.RunGeometry(asShown, &edits, fields.SubjectText).Done()) return c;
  const GeomResult& g = s.Geometry();
  c.X = g.X;
  c.B1 = g.B1;
  c.B2 = g.B2;
  if (!g.Flag_1 || !g.Flag_2 || !(g.E > 1.2)) return c;
  if (!(MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw) <= 25)) return c;  // tin bronzes: up to 25 m/s
  if (!s.RunStrength().Done()) return c;
  c.KHSave = s.Strength().KHSave;
  c.KFSave = s.Strength().KFSave;
  if (c.KHSave < 1 || c.KFSave < 1) return c;
  if (!s.RunThermal().Done()) return c;
  c.Kpd = s.Thermal().Kpd;
  c.Tr = s.Thermal().Tr;
  c.Oil = st.Mark_Oil;
  c.feasible = c.Tr <= 90;
  return c;
}

/// Smaller Aw, then the quotient of the first preference (the modules of the list are all of the
/// first row), then higher efficiency, then smaller |X|, then module, quotient, Z1, Z2.
bool BruteBefore(const Checked& a, const Checked& b) {
  const auto key = [](const Checked& c) {
    return std::make_tuple(c.p.Aw, !c.p.qFirst, -c.Kpd, std::fabs(c.X), c.p.M, c.p.Q, c.p.Z1, c.p.Z2);
  };
  return key(a) < key(b);
}

TEST(DesignSearch, RanksExactlyThePairsABruteForceFindsFeasible) {
  DesignInputs in = Reference();
  in.modules = {4, 5, 6.3, 8};
  in.awMax = 225;
  std::vector<Checked> expected;
  const std::vector<Pair> space = BruteSpace(in.modules, in.ratio, in.ratioTolerance, in.awMax);
  for (const Pair& p : space) {
    Checked c = CheckByHand(p, in);
    if (c.feasible) expected.push_back(c);
  }
  std::sort(expected.begin(), expected.end(), BruteBefore);
  ASSERT_GE(expected.size(), 5u) << "the space should hold feasible pairs of more than one centre distance";

  const DesignAnswer a = RunDesignSearch(in, kModuleDir);
  ASSERT_TRUE(a.error.empty()) << a.error;
  EXPECT_EQ(a.evaluated, space.size());
  EXPECT_EQ(a.feasible, expected.size());
  size_t rejected = 0;
  for (size_t n : a.rejected) rejected += n;
  EXPECT_EQ(rejected + a.feasible, a.evaluated);
  ASSERT_EQ(a.candidates.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const DesignCandidate& got = a.candidates[i];
    const Checked& want = expected[i];
    SCOPED_TRACE("rank " + std::to_string(i + 1) + ": Aw " + Fixed3(want.p.Aw) + " M " + Fixed3(want.p.M) +
                 " Q " + Fixed3(want.p.Q) + " Z1 " + std::to_string(want.p.Z1) + " Z2 " +
                 std::to_string(want.p.Z2));
    EXPECT_EQ(got.point.aw.Aw, want.p.Aw);
    EXPECT_EQ(got.point.M, want.p.M);
    EXPECT_EQ(got.point.quotient.Q, want.p.Q);
    EXPECT_EQ(got.point.Z1, want.p.Z1);
    EXPECT_EQ(got.point.Z2, want.p.Z2);
    EXPECT_EQ(got.preferred, want.p.qFirst);
    EXPECT_EQ(got.point.aw.row, want.p.awFirst ? 1 : 2);
    // The same calculations on the same numbers: equal to the last bit.
    EXPECT_EQ(got.point.X, want.X);
    EXPECT_EQ(got.B1, want.B1);
    EXPECT_EQ(got.B2, want.B2);
    EXPECT_EQ(got.KHSave, want.KHSave);
    EXPECT_EQ(got.KFSave, want.KFSave);
    EXPECT_EQ(got.Kpd, want.Kpd);
    EXPECT_EQ(got.Tr, want.Tr);
    EXPECT_EQ(got.Oil, want.Oil);
  }
}

TEST(DesignSearch, TheReferenceRequestBeginsAtTheSmallestPassingCentreDistance) {
  const DesignAnswer a = RunDesignSearch(Reference(), kModuleDir);
  ASSERT_FALSE(a.candidates.empty());
  const DesignCandidate& first = a.candidates.front();
  // Worked through the windows by hand: Aw 160, m 3.15, q 20, Z1 4, Z2 83 (X -0.706).
  EXPECT_EQ(first.point.aw.Aw, 160);
  EXPECT_EQ(first.point.M, 3.15);
  EXPECT_EQ(first.point.quotient.Q, 20);
  EXPECT_EQ(first.point.Z1, 4);
  EXPECT_EQ(first.point.Z2, 83);
  EXPECT_NEAR(first.point.X, -0.706349, 1e-6);
  EXPECT_GE(first.KHSave, 1);
  EXPECT_GE(first.KFSave, 1);
  EXPECT_LE(first.Tr, 90);
  for (size_t i = 1; i < a.candidates.size(); ++i)
    EXPECT_FALSE(DesignRanksBefore(a.candidates[i], a.candidates[i - 1])) << i;
  // The ten pairs a listing shows pass when typed in by hand, with the figures it shows.
  for (size_t i = 0; i < 10 && i < a.candidates.size(); ++i) {
    const DesignCandidate& c = a.candidates[i];
    const Checked byHand = CheckByHand({c.point.M, c.point.quotient.Q, c.point.quotient.first, c.point.Z1,
                                        c.point.Z2, c.point.aw.Aw, c.point.aw.row == 1},
                                       Reference());
    EXPECT_TRUE(byHand.feasible) << "rank " << i + 1;
    EXPECT_EQ(byHand.Tr, c.Tr) << "rank " << i + 1;
    EXPECT_EQ(byHand.KHSave, c.KHSave) << "rank " << i + 1;
  }
}

TEST(DesignSearch, NoFeasiblePairSaysWhatStoppedTheLargestPairs) {
  DesignInputs in = Reference();
  in.torque = 200000;  // far beyond any rim of the series
  const DesignAnswer a = RunDesignSearch(in, kModuleDir);
  EXPECT_EQ(a.feasible, 0u);
  EXPECT_TRUE(a.candidates.empty());
  EXPECT_GT(a.evaluated, 0u);
  EXPECT_EQ(a.largestAw, 500);
  EXPECT_EQ(LargestPairsStoppedBy(a), DesignReject::ContactStress);

  in = Reference();
  in.ratio = 2000;  // Z2 of 1920 and more cannot sit on a centre distance of the series
  const DesignAnswer none = RunDesignSearch(in, kModuleDir);
  EXPECT_EQ(none.evaluated, 0u);
  EXPECT_FALSE(LargestPairsStoppedBy(none).has_value());
}

TEST(DesignSearch, AMaterialIsAskedAtEachPairsSlidingSpeed) {
  DesignInputs in = Reference();
  in.modules = {5, 6.3};
  std::vector<double> asked;
  in.materialAt = [&asked](double vs) {
    asked.push_back(vs);
    // A tin bronze whose allowable contact stress falls with the speed, used up to 6 m/s.
    return DesignMaterial{1, 260 - 10 * vs, 70, 6, "БрО10Ф1"};
  };
  const DesignAnswer a = RunDesignSearch(in, kModuleDir);
  ASSERT_FALSE(a.candidates.empty());
  EXPECT_FALSE(asked.empty());
  EXPECT_GT(a.rejected[static_cast<size_t>(DesignReject::SlidingSpeed)], 0u);
  for (const DesignCandidate& c : a.candidates) {
    EXPECT_LE(c.Vs, 6);
    // As the strength window's 3-decimal field takes the stress the material gives.
    EXPECT_NEAR(c.material.sigmaHd, 260 - 10 * c.Vs, 0.0005);
    EXPECT_EQ(c.material.name, "БрО10Ф1");
    EXPECT_EQ(c.KHSave, c.material.sigmaHd / c.Sigma_H);
  }
}

TEST(DesignSearch, APowerOnTheWheelGivesEachPairTheTorqueOfItsWheelSpeed) {
  DesignInputs in = Reference();
  in.torque = 0;
  in.power = 4;  // kW
  const DesignAnswer a = RunDesignSearch(in, kModuleDir);
  ASSERT_FALSE(a.candidates.empty());
  for (const DesignCandidate& c : a.candidates) {
    // T2 = 9550 * P / n2, n2 = n1 * Z1 / Z2; the strength window's field keeps 3 decimals.
    const double t2 = 9550 * 4.0 * c.point.Z2 / (c.point.Z1 * 1500.0);
    EXPECT_NEAR(c.Th, t2, 0.0005) << c.point.Z1 << "/" << c.point.Z2;
  }
}

TEST(DesignSearch, AFirstPreferenceQuotientComesBeforeABetterEfficiencyAtTheSameCentreDistance) {
  // 4 kW on the wheel, tin-free bronze (group 2, 180 and 80 MPa), a fan: at Aw 180 (row 2) every
  // pair of a first-preference quotient ranks before the first pair of a second-preference one,
  // also before one with a better efficiency.
  DesignInputs in = Reference();
  in.torque = 0;
  in.power = 4;
  in.material = {2, 180, 80, 0, ""};
  in.fan = true;
  const DesignAnswer a = RunDesignSearch(in, kModuleDir);
  ASSERT_GE(a.candidates.size(), 2u);
  const DesignCandidate& first = a.candidates[0];
  EXPECT_EQ(first.point.aw.Aw, 180);
  EXPECT_EQ(first.point.aw.row, 2);
  EXPECT_TRUE(first.preferred);
  size_t other = 0;
  while (other < a.candidates.size() && a.candidates[other].point.aw.Aw == 180 && a.candidates[other].preferred)
    ++other;
  ASSERT_LT(other, a.candidates.size());
  const DesignCandidate& second = a.candidates[other];
  ASSERT_EQ(second.point.aw.Aw, 180);
  EXPECT_FALSE(second.preferred);
  // m 4, q 14, Z 4/78 (efficiency 0.864965) after four first-preference pairs, the last of
  // them m 4, q 12.5, Z 4/77 (0.862025).
  EXPECT_EQ(second.point.quotient.Q, 14);
  EXPECT_EQ(second.point.M, 4);
  EXPECT_EQ(other, 4u);
  EXPECT_LT(a.candidates[other - 1].Kpd, second.Kpd);
}

TEST(DesignSearch, SpaceFollowsTheSeriesAndTheRulesOfTheQuotientDialog) {
  const CentreDistanceSeries series = LoadCentreDistances(kModuleDir);
  ASSERT_TRUE(series.error.empty()) << series.error;
  ASSERT_EQ(series.values.size(), 18u);
  EXPECT_EQ(series.values.front().Aw, 40);
  EXPECT_EQ(series.values.back().Aw, 500);
  EXPECT_EQ(std::count_if(series.values.begin(), series.values.end(), [](auto& v) { return v.row == 2; }), 6);

  DesignInputs in = Reference();
  in.ratio = 28;  // Z1 = 1 reaches Z2 >= 28 here
  for (const DesignPoint& p : DesignSpace(in, series.values)) {
    if (p.quotient.Q == 18 || p.quotient.Q == 25) {
      EXPECT_EQ(p.Z1, 1);
    }
    EXPECT_GE(p.Z2, 28);
    EXPECT_LE(std::fabs(double(p.Z2) / p.Z1 - 28), 28 * 0.04 + 1e-12);
    EXPECT_LE(std::fabs(p.X), 1 + 1e-9);
  }
  EXPECT_EQ(QuotientsFor(16).size(), 6u);
  EXPECT_FALSE(QuotientsFor(5)[1].first);  // (9)
  EXPECT_EQ(QuotientsFor(5)[3].Q, 11.2);

  const DesignAnswer missing =
      RunDesignSearch(Reference(), std::string(KORVEX_TEST_TMP) + "/no-such-folder/");
  EXPECT_NE(missing.error.find("gear_aw.dbf"), std::string::npos) << missing.error;
}

TEST(DesignSearch, InputProblemsAreNamed) {
  DesignInputs in = Reference();
  EXPECT_TRUE(DesignInputProblems(in).empty());
  in.speed = 0;
  in.material.group = 4;
  in.accuracy = "13-Q";
  const std::vector<std::string> why = DesignInputProblems(in);
  ASSERT_EQ(why.size(), 3u);
  EXPECT_NE(why[0].find("частота вращения"), std::string::npos);
  EXPECT_NE(why[1].find("группа материала"), std::string::npos);
  EXPECT_NE(why[2].find("13-Q"), std::string::npos);
}

}  // namespace
}  // namespace korvex
