// The design search against a brute force written here: over a small space every pair is typed
// into a data file of its own and calculated as korvex-calc and the windows calculate a file
// (data file read, page 1 copied, lengths confirmed as their fields show them, the strength
// check, the thermal set-up with its defaults and oil, the thermal check, all on the catalogue
// files); the feasible ones ranked by the rule written out again here must be the search's list
// value for value. Then the cases with no feasible pair, a material that depends on the sliding
// speed, a power instead of a torque, and the centre-distance table.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "materials/allowable_stress.h"
#include "materials/material_catalogue.h"
#include "search/design_search.h"
#include "session/calc_session.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"
#include "thermal/worm_stiffness.h"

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
  // The worm shaft over the handbooks' proposed span, the wheel's outer diameter.
  const WormStiffnessResult w = WormShaftStiffness(g.Dam2, g.Df1, g.Da1, s.Thermal().Ft1, s.Thermal().Fr, g.M,
                                                   HardnessToHrc(in.hardness));
  c.feasible = c.Tr <= 90 && w.valid && w.Deflection <= w.Limit;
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
  }
  // The first pair by hand: Aw 160, m 6.3, q 10, Z1 2, Z2 41, so dw1 = 2*Aw - m*Z2 = 61.7 mm,
  // tg(gamma_w) = Z1*m/dw1 = 12.6/61.7, gamma_w = 11.5419 deg, Vs = pi*61.7*1500/60000/cos(gamma_w)
  // = 4.845907/0.979779 = 4.94592 m/s; the material then allows 260 - 49.4592 = 210.541 MPa.
  // The strength window with that stress typed in (the pair's data file) gives its safety ratio.
  const DesignCandidate& first = a.candidates.front();
  ASSERT_EQ(first.point.aw.Aw, 160);
  ASSERT_EQ(first.point.M, 6.3);
  ASSERT_EQ(first.point.quotient.Q, 10);
  ASSERT_EQ(first.point.Z2, 41);
  EXPECT_NEAR(first.Vs, 4.94592, 5e-6);
  EXPECT_EQ(first.material.sigmaHd, 210.541);
  DesignInputs typed = Reference();
  typed.material = {1, 210.541, 70, 0, ""};
  const Checked byHand = CheckByHand({6.3, 10, true, 2, 41, 160, true}, typed);
  EXPECT_EQ(first.KHSave, byHand.KHSave);
  EXPECT_NEAR(first.KHSave, 1.191980, 5e-7);
}

TEST(DesignSearch, APowerOnTheWheelGivesEachPairTheTorqueOfItsWheelSpeed) {
  DesignInputs in = Reference();
  in.torque = 0;
  in.power = 4;  // kW
  const DesignAnswer a = RunDesignSearch(in, kModuleDir);
  ASSERT_FALSE(a.candidates.empty());
  // T2 = 9550 * P / n2 with n2 = 1500 * Z1 / Z2, worked out for every Z2/Z1 within 4 % of 20
  // (Z1 = 1 would need Z2 = 20 < 28): 9550 * 4 / 1500 = 25.46667 N*m per unit of ratio.
  const std::map<std::pair<int, int>, double> byHand = {
      {{2, 39}, 496.600}, {{2, 40}, 509.333}, {{2, 41}, 522.067}, {{4, 77}, 490.233}, {{4, 78}, 496.600},
      {{4, 79}, 502.967}, {{4, 80}, 509.333}, {{4, 81}, 515.700}, {{4, 82}, 522.067}, {{4, 83}, 528.433}};
  for (const DesignCandidate& c : a.candidates) {
    const auto t2 = byHand.find({c.point.Z1, c.point.Z2});
    ASSERT_NE(t2, byHand.end()) << c.point.Z1 << "/" << c.point.Z2;
    // The strength window's field keeps 3 decimals.
    EXPECT_NEAR(c.Th, t2->second, 0.0005 + 1e-9) << c.point.Z1 << "/" << c.point.Z2;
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
  while (other < a.candidates.size() && a.candidates[other].point.aw.Aw == 180 &&
         a.candidates[other].preferred)
    ++other;
  ASSERT_LT(other, a.candidates.size());
  const DesignCandidate& second = a.candidates[other];
  ASSERT_EQ(second.point.aw.Aw, 180);
  EXPECT_FALSE(second.preferred);
  // m 4, q 14, Z 4/78 (efficiency 0.864965) after the one first-preference pair whose worm is
  // stiff enough, m 8, q 8, Z 2/39 (0.864488); the slender worms of m 4, q 8..12.5 bend more than
  // allowed.
  EXPECT_EQ(second.point.quotient.Q, 14);
  EXPECT_EQ(second.point.M, 4);
  EXPECT_EQ(other, 1u);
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

// A small request worked through by hand: 300 N*m on the wheel, 1500 rev/min, ratio 14, tin
// bronze (group 1, up to 25 m/s) with 200 and 200 MPa, modules 5 and 6.3, centre distances up
// to 160 mm. Its space: Z1 = 2 gives Z2 = 28, 29 (26.88..29.12, 27 below 28), Z1 = 4 gives
// Z2 = 54..58, Z1 = 1 nothing (Z2 <= 14.56); quotients 18 and 25 only with Z1 = 1; a centre
// distance of 40..160 mm where X = Aw/m - (Z2 + q)/2 lies within -1..1: 34 pairs.
// Undercut (X <= Xmin = 1.2 - Z2 * sin^2(20 deg) / 2 = -0.43769 for Z2 = 28, -0.49618 for 29):
// Aw 100, m 5, q 12.5, Z2 29 (X -0.75); Aw 100, m 5, q 14, Z2 28 (X -1); Aw 125, m 6.3, q 12.5,
// Z2 29 (X -0.90873), while Aw 125, m 6.3, q 12.5, Z2 28 (X -0.40873) is just free of it.
// The rest as the strength and thermal windows give them for each pair: the pairs at 100 mm
// (and 125 mm, m 5, q 20, Z2 28) do not carry the contact stress, the two-thread pairs from
// 125 mm on run hot, the last of them at 90.99 degC, and the four-thread pairs at 160 mm pass.
struct ByHand {
  double Aw, M, Q;
  int Z1, Z2;
  std::optional<DesignReject> why;
};

DesignInputs SmallRequest() {
  DesignInputs in = Reference();
  in.torque = 300;
  in.ratio = 14;
  in.material = {1, 200, 200, 0, ""};
  in.modules = {5, 6.3};
  in.awMax = 160;
  return in;
}

TEST(DesignSearch, ASmallRequestGivesThePairsAndCountsWorkedOutForIt) {
  using R = DesignReject;
  const ByHand space[] = {
      // The worms of q 8 and 9 bend more than [f] = 0.005*m = 0.025 mm over the proposed span
      // (the wheel's outer diameter, 290..295 mm): 0.071..0.093 and 0.037..0.044 mm.
      {160, 5, 8, 4, 54, R::WormStiffness},
      {160, 5, 8, 4, 55, R::WormStiffness},
      {160, 5, 8, 4, 56, R::WormStiffness},
      {160, 5, 8, 4, 57, R::WormStiffness},
      {160, 5, 8, 4, 58, R::WormStiffness},
      {100, 5, 9, 2, 29, R::ContactStress},
      {160, 5, 9, 4, 54, R::WormStiffness},
      {160, 5, 9, 4, 55, R::WormStiffness},
      {160, 5, 9, 4, 56, R::WormStiffness},
      {160, 5, 9, 4, 57, R::WormStiffness},
      {100, 5, 10, 2, 28, R::ContactStress},
      {100, 5, 10, 2, 29, R::ContactStress},
      {160, 5, 10, 4, 54, {}},
      {160, 5, 10, 4, 55, {}},
      {160, 5, 10, 4, 56, {}},
      {100, 5, 11.2, 2, 28, R::ContactStress},
      {100, 5, 11.2, 2, 29, R::ContactStress},
      {160, 5, 11.2, 4, 54, {}},
      {100, 5, 12.5, 2, 28, R::ContactStress},
      {100, 5, 12.5, 2, 29, R::Undercut},
      {100, 5, 14, 2, 28, R::Undercut},
      {125, 5, 20, 2, 28, R::ContactStress},
      {125, 5, 20, 2, 29, R::OilTemperature},
      {125, 6.3, 9, 2, 29, R::OilTemperature},
      {125, 6.3, 10, 2, 28, R::OilTemperature},
      {125, 6.3, 10, 2, 29, R::OilTemperature},
      {125, 6.3, 11.2, 2, 28, R::OilTemperature},
      {125, 6.3, 11.2, 2, 29, R::OilTemperature},
      {125, 6.3, 12.5, 2, 28, R::OilTemperature},
      {125, 6.3, 12.5, 2, 29, R::Undercut},
      {140, 6.3, 14, 2, 29, R::OilTemperature},
      {140, 6.3, 16, 2, 28, R::OilTemperature},
      {140, 6.3, 16, 2, 29, R::OilTemperature},
      {160, 6.3, 20, 2, 29, R::OilTemperature},
  };
  const DesignInputs in = SmallRequest();
  const DesignContext ctx = PrepareDesignContext(in, kModuleDir);
  std::vector<DesignPoint> points = DesignSpace(in, ctx.series.values);
  ASSERT_EQ(points.size(), std::size(space));
  // In the order of the table: module, quotient, threads, teeth, centre distance.
  std::sort(points.begin(), points.end(), [](const DesignPoint& a, const DesignPoint& b) {
    return std::tie(a.M, a.quotient.Q, a.Z1, a.Z2, a.aw.Aw) <
           std::tie(b.M, b.quotient.Q, b.Z1, b.Z2, b.aw.Aw);
  });
  for (size_t i = 0; i < points.size(); ++i) {
    const DesignPoint& p = points[i];
    const ByHand& want = space[i];
    SCOPED_TRACE("Aw " + Fixed3(want.Aw) + " m " + Fixed3(want.M) + " q " + Fixed3(want.Q) + " Z2 " +
                 std::to_string(want.Z2));
    EXPECT_EQ(p.aw.Aw, want.Aw);
    EXPECT_EQ(p.M, want.M);
    EXPECT_EQ(p.quotient.Q, want.Q);
    EXPECT_EQ(p.Z1, want.Z1);
    EXPECT_EQ(p.Z2, want.Z2);
    EXPECT_NEAR(p.X, want.Aw / want.M - (want.Z2 + want.Q) / 2, 1e-12);
    const DesignCandidate c = EvaluateDesignPoint(ctx, p);
    EXPECT_EQ(c.reject.has_value(), want.why.has_value());
    if (c.reject && want.why) {
      EXPECT_STREQ(DesignRejectName(*c.reject), DesignRejectName(*want.why));
    }
    if (want.Aw == 160 && want.Z1 == 2) {
      EXPECT_NEAR(c.Tr, 90.99, 0.005) << "the pair between the limit of 90 degC and 95 degC";
    }
  }

  const DesignAnswer a = RunDesignSearch(ctx);
  EXPECT_EQ(a.evaluated, 34u);
  EXPECT_EQ(a.feasible, 4u);
  const std::map<std::string, size_t> rejected = {
      {"Undercut", 3}, {"ContactStress", 7}, {"OilTemperature", 11}, {"WormStiffness", 9}};
  const std::map<std::string, size_t> atLargest = {{"OilTemperature", 1}, {"WormStiffness", 9}};
  for (size_t r = 0; r < kDesignRejectCount; ++r) {
    const char* name = DesignRejectName(static_cast<DesignReject>(r));
    EXPECT_EQ(a.rejected[r], rejected.count(name) ? rejected.at(name) : 0u) << name;
    // At the largest centre distance, 160 mm: the hot two-thread pair and the slender worms.
    EXPECT_EQ(a.rejectedAtLargest[r], atLargest.count(name) ? atLargest.at(name) : 0u) << name;
  }
  EXPECT_EQ(a.largestAw, 160);
  EXPECT_EQ(LargestPairsStoppedBy(a), DesignReject::WormStiffness);
  // All 4 at 160 mm: the first-preference quotient 10 first, by falling efficiency (0.92660 for
  // Z2 56 down to 0.92315 for Z2 54), then (11.2).
  const ByHand ranked[] = {
      {160, 5, 10, 4, 56, {}}, {160, 5, 10, 4, 55, {}}, {160, 5, 10, 4, 54, {}}, {160, 5, 11.2, 4, 54, {}}};
  ASSERT_EQ(a.candidates.size(), std::size(ranked));
  for (size_t i = 0; i < a.candidates.size(); ++i) {
    EXPECT_EQ(a.candidates[i].point.quotient.Q, ranked[i].Q) << "rank " << i + 1;
    EXPECT_EQ(a.candidates[i].point.Z2, ranked[i].Z2) << "rank " << i + 1;
    EXPECT_EQ(a.candidates[i].preferred, ranked[i].Q == 8 || ranked[i].Q == 10) << "rank " << i + 1;
  }
}

// The ranking, rule by rule, on pairs that differ in one key at a time.
TEST(DesignSearch, RankingRuleByRule) {
  const auto pair = [](double aw, int row, bool preferred, double kpd, double x, double m, double q, int z1,
                       int z2) {
    DesignCandidate c;
    c.point.aw = {aw, row};
    c.point.M = m;
    c.point.quotient = {q, preferred};
    c.preferred = preferred;
    c.Kpd = kpd;
    c.point.X = x;
    c.point.Z1 = z1;
    c.point.Z2 = z2;
    return c;
  };
  const DesignCandidate base = pair(160, 1, true, 0.90, 0.3, 5, 10, 2, 40);
  struct Case {
    const char* what;
    DesignCandidate first, second;
  };
  const Case cases[] = {
      {"the smaller centre distance, row 2 before row 1", pair(140, 2, false, 0.80, 0.9, 8, 14, 4, 80), base},
      {"the first preference before a better efficiency", base, pair(160, 1, false, 0.95, 0, 4, 9, 1, 40)},
      {"the higher efficiency", pair(160, 1, true, 0.91, 0.9, 8, 12.5, 4, 80), base},
      {"the smaller |X|, a negative X of larger size after", pair(160, 1, true, 0.90, 0.2, 8, 12.5, 4, 80),
       pair(160, 1, true, 0.90, -0.5, 4, 8, 1, 28)},
      {"the smaller |X| when it is negative", pair(160, 1, true, 0.90, -0.2, 8, 12.5, 4, 80), base},
      {"equal |X|: the smaller module", pair(160, 1, true, 0.90, -0.3, 4, 12.5, 4, 80), base},
      {"then the smaller quotient", pair(160, 1, true, 0.90, 0.3, 5, 8, 4, 80), base},
      {"then fewer threads", pair(160, 1, true, 0.90, 0.3, 5, 10, 1, 80), base},
      {"then fewer teeth", pair(160, 1, true, 0.90, 0.3, 5, 10, 2, 39), base},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(DesignRanksBefore(c.first, c.second)) << c.what;
    EXPECT_FALSE(DesignRanksBefore(c.second, c.first)) << c.what;
  }
  EXPECT_FALSE(DesignRanksBefore(base, base));
}

// The largest sliding speed of a material group (Дунаев П. Ф., Леликов О. П. «Конструирование
// узлов и деталей машин», the table of wheel-rim materials, the largest of the group's grades):
// tin bronzes 25, tin-free bronzes and brasses 5, grey cast iron 2 m/s; no group, no speed. A
// typed limit stands in for it.
TEST(DesignSearch, SlidingSpeedLimitOfTheMaterial) {
  struct Case {
    int group;
    double limit;
  };
  for (const Case& c : {Case{1, 25}, Case{2, 5}, Case{3, 2}, Case{0, 0}, Case{4, 0}})
    EXPECT_EQ(GroupSlidingLimit(c.group), c.limit) << "group " << c.group;

  // The small request in a tin-free bronze: of the pairs that carry the load the sliding speed
  // decides at 5 m/s (Aw 125, m 6.3, q 10, Z2 29 runs at 5.378 m/s; the four-thread pairs at
  // 160 mm at 2.83..4.23 m/s); with a limit of 5.4 m/s typed, 5.378 passes and 5.865 does not.
  DesignInputs in = SmallRequest();
  in.material = {2, 200, 200, 0, ""};
  const DesignContext ctx = PrepareDesignContext(in, kModuleDir);
  DesignPoint at5378, at5865;
  for (const DesignPoint& p : DesignSpace(in, ctx.series.values)) {
    if (p.aw.Aw == 125 && p.M == 6.3 && p.quotient.Q == 10 && p.Z2 == 29) at5378 = p;
    if (p.aw.Aw == 125 && p.M == 6.3 && p.quotient.Q == 10 && p.Z2 == 28) at5865 = p;
  }
  ASSERT_EQ(at5378.Z2, 29);
  ASSERT_EQ(at5865.Z2, 28);
  DesignCandidate c = EvaluateDesignPoint(ctx, at5378);
  EXPECT_NEAR(c.Vs, 5.378, 5e-4);
  ASSERT_TRUE(c.reject);
  EXPECT_STREQ(DesignRejectName(*c.reject), "SlidingSpeed");
  in.material.vsMax = 5.4;
  const DesignContext typed = PrepareDesignContext(in, kModuleDir);
  c = EvaluateDesignPoint(typed, at5378);
  EXPECT_TRUE(!c.reject || *c.reject != DesignReject::SlidingSpeed);
  c = EvaluateDesignPoint(typed, at5865);
  ASSERT_TRUE(c.reject);
  EXPECT_STREQ(DesignRejectName(*c.reject), "SlidingSpeed");
}

// The ratio tolerance: 0 up to below 100 %; a wheel whose ratio lies exactly at the tolerance
// (or exactly at the ratio with no tolerance) is in the space, one tooth more is not.
TEST(DesignSearch, RatioToleranceAndItsEnds) {
  struct Tolerance {
    double percent;
    bool accepted;
  };
  for (const Tolerance& t : {Tolerance{0, true}, Tolerance{4, true}, Tolerance{99.99, true},
                             Tolerance{100, false}, Tolerance{-0.01, false}, Tolerance{150, false}}) {
    DesignInputs in = Reference();
    in.ratioTolerance = t.percent;
    EXPECT_EQ(DesignInputProblems(in).empty(), t.accepted) << t.percent << " %";
  }

  const CentreDistanceSeries series = LoadCentreDistances(kModuleDir);
  ASSERT_TRUE(series.error.empty());
  const auto wheels = [&](double ratio, double percent) {
    DesignInputs in = Reference();
    in.ratio = ratio;
    in.ratioTolerance = percent;
    std::set<std::pair<int, int>> out;
    for (const DesignPoint& p : DesignSpace(in, series.values)) out.insert({p.Z1, p.Z2});
    return out;
  };
  // Ratio 30 within 10 %: 27..33 per thread; Z2 = 33 on m 6.3, q 8, Aw 125 (X -0.659).
  const auto ten = wheels(30, 10);
  EXPECT_TRUE(ten.count({1, 33}));
  EXPECT_FALSE(ten.count({1, 34}));
  EXPECT_TRUE(ten.count({1, 28}));
  EXPECT_FALSE(ten.count({1, 27}));  // below 28 teeth
  EXPECT_TRUE(ten.count({2, 54}));
  EXPECT_TRUE(ten.count({2, 66}));
  EXPECT_FALSE(ten.count({2, 53}));
  EXPECT_FALSE(ten.count({2, 67}));
  // Just below 10 % the ends drop out.
  const auto below = wheels(30, 9.99);
  EXPECT_FALSE(below.count({1, 33}));
  EXPECT_FALSE(below.count({2, 66}));
  EXPECT_TRUE(below.count({2, 65}));
  // No tolerance: only Z2 = 40 * Z1.
  EXPECT_EQ(wheels(40, 0), (std::set<std::pair<int, int>>{{1, 40}, {2, 80}, {4, 160}}));
}

// The quotient rows by module as the quotient dialog's table gives them, second preference in
// parentheses: 1 and 1.25; 1.6; 2 to 10; 12.5; 16; 20 (from 18 up); 25.
TEST(DesignSearch, QuotientRowsOfEveryModule) {
  using Row = std::vector<std::pair<double, bool>>;
  const Row small = {{10, true}, {12.5, true}, {16, true}, {20, true}, {25, true}};
  const Row m16 = {{10, true}, {11.2, false}, {12.5, true}, {14, false},
                   {16, true}, {18, false},   {20, true},   {25, true}};
  const Row middle = {{8, true},   {9, false}, {10, true},  {11.2, false}, {12.5, true},
                      {14, false}, {16, true}, {18, false}, {20, true},    {25, true}};
  const Row m125 = {{8, true},   {9, false}, {10, true},  {11.2, false}, {12.5, true},
                    {14, false}, {16, true}, {18, false}, {20, true}};
  const Row m160 = {{8, true}, {9, false}, {10, true}, {12.5, true}, {16, true}, {20, true}};
  const Row m200 = {{8, true}, {9, false}, {10, true}, {12.5, true}, {16, true}};
  const Row m250 = {{10, true}, {12.5, true}, {16, true}};
  const std::pair<double, const Row*> modules[] = {
      {1, &small},     {1.25, &small}, {1.6, &m16},  {2, &middle},   {2.5, &middle},
      {3.15, &middle}, {4, &middle},   {5, &middle}, {6.3, &middle}, {8, &middle},
      {10, &middle},   {12.5, &m125},  {16, &m160},  {20, &m200},    {25, &m250}};
  for (const auto& [m, row] : modules) {
    Row got;
    for (const SeriesQuotient& q : QuotientsFor(m)) got.push_back({q.Q, q.first});
    EXPECT_EQ(got, *row) << "module " << m;
  }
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

// The search enters once what every pair shares (the "Новый расчет" state, the accuracy
// designation, the cooling mode, the strength fields that do not change) and then only each
// pair's own numbers. Over every pair of three requests (a typed torque, a power on the wheel, a
// material at each pair's sliding speed) that must give what entering each pair whole as the
// windows do gives: the same verdict and the same figures to the last bit.
TEST(DesignSearch, EnteringWhatPairsShareOnceGivesWhatEnteringEachPairWholeGives) {
  auto whole = [](const DesignContext& ctx, const DesignPoint& p) {
    const DesignInputs& in = ctx.inputs;
    CalcState st = ctx.base;
    DesignMaterial material = in.material;
    if (!(material.vsMax > 0)) material.vsMax = GroupSlidingLimit(material.group);
    const GeomFields f = EnterDesignPair(st, in, p, material);
    RunMode mode;
    CalcSession s(st, mode);
    s.SkipResultFile();
    s.UseCatalogues(&ctx.catalogues);
    s.ApplyGeometryFields(f);
    DesignCandidate c;
    c.material = material;
    const auto asShown = [](const WormLengthProposal& w) -> std::optional<WormLengthAnswer> {
      return WormLengthAnswer{FieldValueAsShown({w.B1Min, w.B1Max, 3}, w.B1),
                              FieldValueAsShown({w.B2Min, w.B2Max, 3}, w.B2)};
    };
    const bool geometry = s.RunGeometry(asShown, nullptr, f.SubjectText).Done();
    c.U = s.Geometry().U;
    c.point.X = st.X;
    c.B1 = s.Geometry().B1;
    c.B2 = s.Geometry().B2;
    const GeomResult& g = s.Geometry();
    if (!geometry || !g.Flag_1 || !g.Flag_2 || g.Outcome.Has(FindingCode::GeomLowContactRatio)) return c;
    c.Vs = MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw);
    if (in.materialAt) {
      material = in.materialAt(c.Vs);
      if (!(material.vsMax > 0)) material.vsMax = GroupSlidingLimit(material.group);
      st.Mater_Group = material.group;
      st.Mater_Gears = material.name;
      st.Sigma_Hd = material.sigmaHd;
      st.Sigma_Fd = material.sigmaFd;
      c.material = material;
    }
    if (!(c.Vs <= material.vsMax) || !(material.sigmaHd > 0) || !(material.sigmaFd > 0)) return c;
    const bool strength = s.RunStrength().Done();  // through the strength window's fields
    c.Th = st.Th;
    c.material.sigmaHd = st.Sigma_Hd;
    c.material.sigmaFd = st.Sigma_Fd;
    if (!strength) return c;
    c.Vs = s.Strength().Vs;
    c.Sigma_H = s.Strength().Sigma_H;
    c.KHSave = s.Strength().KHSave;
    c.Sigma_F = s.Strength().Sigma_F;
    c.KFSave = s.Strength().KFSave;
    if (!(c.KHSave >= 1) || !(c.KFSave >= 1)) return c;
    const bool thermal = s.RunThermal().Done();
    c.Oil = st.Mark_Oil;
    if (!thermal) return c;
    c.Kpd = s.Thermal().Kpd;
    c.Tr = s.Thermal().Tr;
    const WormStiffnessResult w = WormShaftStiffness(g.Dam2, g.Df1, g.Da1, s.Thermal().Ft1, s.Thermal().Fr,
                                                     g.M, HardnessToHrc(in.hardness));
    if (!(w.valid && w.Deflection <= w.Limit)) c.reject = DesignReject::WormStiffness;
    return c;
  };
  DesignInputs torque = Reference();
  DesignInputs power = Reference();
  power.torque = 0;
  power.power = 7.5;
  DesignInputs law = Reference();
  law.materialAt = [](double vs) { return DesignMaterial{2, 230.0004 - 11.1 * vs, 61.37, 6, "БрА9Ж3Л"}; };
  size_t compared = 0, feasible = 0;
  for (const DesignInputs& in : {torque, power, law}) {
    const DesignContext ctx = PrepareDesignContext(in, kModuleDir);
    for (const DesignPoint& p : DesignSpace(in, ctx.series.values)) {
      const DesignCandidate got = EvaluateDesignPoint(ctx, p);
      const DesignCandidate want = whole(ctx, p);
      SCOPED_TRACE("Aw " + Fixed3(p.aw.Aw) + " M " + Fixed3(p.M) + " Q " + Fixed3(p.quotient.Q) + " Z1 " +
                   std::to_string(p.Z1) + " Z2 " + std::to_string(p.Z2));
      ++compared;
      feasible += got.reject ? 0 : 1;
      EXPECT_EQ(got.U, want.U);
      EXPECT_EQ(got.point.X, want.point.X);
      EXPECT_EQ(got.B1, want.B1);
      EXPECT_EQ(got.B2, want.B2);
      EXPECT_EQ(got.Vs, want.Vs);
      EXPECT_EQ(got.Th, want.Th);
      EXPECT_EQ(got.reject.has_value(), want.reject || want.Oil.empty() || !(want.Tr <= 90)) << "verdict";
      EXPECT_EQ(got.material.group, want.material.group);
      EXPECT_EQ(got.material.sigmaHd, want.material.sigmaHd);
      EXPECT_EQ(got.material.sigmaFd, want.material.sigmaFd);
      EXPECT_EQ(got.Sigma_H, want.Sigma_H);
      EXPECT_EQ(got.KHSave, want.KHSave);
      EXPECT_EQ(got.Sigma_F, want.Sigma_F);
      EXPECT_EQ(got.KFSave, want.KFSave);
      EXPECT_EQ(got.Oil, want.Oil);
      EXPECT_EQ(got.Kpd, want.Kpd);
      EXPECT_EQ(got.Tr, want.Tr);
    }
  }
  EXPECT_GT(compared, 900u);
  EXPECT_GT(feasible, 200u);
}

// A catalogue row: each pair takes the row's allowables at its own sliding speed and wheel speed,
// with the life factors of the request's life. With 10 000 h at n2 = 75 rev/min (Z2/Z1 = 20 at
// 1500 rev/min) a tin bronze has NHE = 60*75*10^4 = 4.5*10^7 and KHL = (10^7/NHE)^(1/8) = 0.829.
TEST(DesignSearch, ACatalogueRowTakesItsAllowablesAtEachPairsSpeedsWithTheLifeFactors) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(kModuleDir + kMaterialCatalogueFile);
  const MaterialLookup found = FindMaterial(cat, "БрО10Ф1", "в песок");
  ASSERT_TRUE(found.row);
  const RimMaterial row = cat.rows[*found.row];
  DesignInputs in = Reference();
  in.modules = {5, 6.3, 8};
  in.catalogue = row;
  const DesignAnswer noLife = RunDesignSearch(in, kModuleDir);
  in.lifeHours = 10000;
  const DesignAnswer life = RunDesignSearch(in, kModuleDir);
  ASSERT_FALSE(life.candidates.empty());
  size_t atRatio = 0;
  for (const DesignCandidate& c : life.candidates) {
    SCOPED_TRACE("Aw " + Fixed3(c.point.aw.Aw) + " Z1 " + std::to_string(c.point.Z1) + " Z2 " +
                 std::to_string(c.point.Z2));
    AllowableConditions at;
    at.Vs = c.Vs;
    at.WormHrc = 45;
    at.LifeHours = 10000;
    at.WheelSpeed = 1500.0 * c.point.Z1 / c.point.Z2;
    const AllowableStresses a = AllowableFor(row, at);
    EXPECT_EQ(c.material.sigmaHd, StrengthFieldAsShown(a.SigmaHd));
    EXPECT_EQ(c.material.sigmaFd, StrengthFieldAsShown(a.SigmaFd));
    EXPECT_EQ(c.material.group, row.Group);
    EXPECT_EQ(c.material.name, row.Name);
    if (c.point.Z2 == 20 * c.point.Z1) {
      ++atRatio;
      EXPECT_NEAR(a.KHL, 0.829, 5e-4);
      EXPECT_NEAR(a.NHE, 4.5e7, 1);
    }
  }
  EXPECT_GT(atRatio, 0u);
  // Without a life the factors are 1: the allowables are higher, fewer pairs fail.
  EXPECT_GE(noLife.feasible, life.feasible);
  EXPECT_GT(noLife.candidates.front().material.sigmaHd, 0);
}

// Every figure of the whole ranked lists of four requests, held in a file: a faster search must
// give the same lists to the last bit. The requests differ in what a search prepares once (the
// worm type, the accuracy designation, the cooling mode, the load as a torque or a power, the
// material typed, as a law of the speed or a catalogue row with a life and a peak ratio).
// When a figure moves on purpose, the test writes the new list beside the build's test files.
std::vector<std::pair<std::string, DesignInputs>> FourRequests() {
  const MaterialCatalogue cat = LoadMaterialCatalogue(kModuleDir + kMaterialCatalogueFile);
  const MaterialLookup found = FindMaterial(cat, "БрО10Ф1", "в песок");
  std::vector<std::pair<std::string, DesignInputs>> requests;
  requests.emplace_back("reference", Reference());
  DesignInputs power = Reference();
  power.torque = 0;
  power.power = 7.5;
  power.ratio = 31.5;
  power.fan = true;
  power.wormType = TTypeWorm::ZI;
  power.accuracy = "8-B";
  power.hardness = 280;
  power.material = {2, 180, 65, 6, "БрА9Ж3Л"};
  requests.emplace_back("power, fan, ZI, 8-B, 280 HB", power);
  DesignInputs law = Reference();
  law.ratio = 40;
  law.wormType = TTypeWorm::ZN1;
  law.materialAt = [](double vs) { return DesignMaterial{2, 230.0004 - 11.1 * vs, 61.37, 6, "БрА9Ж3Л"}; };
  requests.emplace_back("material by speed, ZN1", law);
  if (found.row) {
    DesignInputs row = Reference();
    row.ratio = 10;
    row.wormType = TTypeWorm::ZK1;
    row.accuracy = "7-8-7-B";
    row.catalogue = cat.rows[*found.row];
    row.lifeHours = 10000;
    row.peakRatio = 1.5;
    requests.emplace_back("catalogue row, life, peak, ZK1", row);
  }
  return requests;
}

std::string RankedListsText() {
  const std::vector<std::pair<std::string, DesignInputs>> requests = FourRequests();
  std::string out;
  char buf[96];
  const auto add = [&](const char* name, double v) {
    std::snprintf(buf, sizeof buf, " %s=%a", name, v);
    out += buf;
  };
  for (const auto& [title, in] : requests) {
    const DesignAnswer a = RunDesignSearch(in, kModuleDir);
    out += "request " + title + (a.error.empty() ? "" : ": " + a.error) + "\n";
    std::snprintf(buf, sizeof buf, "evaluated %zu feasible %zu", a.evaluated, a.feasible);
    out += buf;
    add("largestAw", a.largestAw);
    for (size_t r = 0; r < kDesignRejectCount; ++r)
      out += std::string(" ") + DesignRejectName(static_cast<DesignReject>(r)) + "=" +
             std::to_string(a.rejected[r]) + "/" + std::to_string(a.rejectedAtLargest[r]);
    out += "\n";
    for (const DesignCandidate& c : a.candidates) {
      const DesignPoint& p = c.point;
      std::snprintf(buf, sizeof buf, "item %d Z1 %d Z2 %d row %d first %d preferred %d", p.moduleItem, p.Z1,
                    p.Z2, p.aw.row, p.quotient.first, c.preferred);
      out += buf;
      add("M", p.M);
      add("Q", p.quotient.Q);
      add("Aw", p.aw.Aw);
      add("X", p.X);
      add("U", c.U);
      out += " TypeWorm=" + c.TypeWorm;
      add("B1", c.B1);
      add("B2", c.B2);
      add("Th", c.Th);
      out += " group=" + std::to_string(c.material.group) + " name=" + c.material.name;
      add("sigmaHd", c.material.sigmaHd);
      add("sigmaFd", c.material.sigmaFd);
      add("vsMax", c.material.vsMax);
      add("Vs", c.Vs);
      add("Sigma_H", c.Sigma_H);
      add("KHSave", c.KHSave);
      add("Sigma_F", c.Sigma_F);
      add("KFSave", c.KFSave);
      add("Kpd", c.Kpd);
      add("Tr", c.Tr);
      out += " Oil=" + c.Oil;
      add("SigmaHmax", c.SigmaHmax);
      add("SigmaFmax", c.SigmaFmax);
      add("WormSpan", c.WormSpan);
      add("WormDeflection", c.WormDeflection);
      add("WormDeflectionLimit", c.WormDeflectionLimit);
      out += "\n";
    }
  }
  return out;
}

TEST(DesignSearch, TheRankedListsOfFourRequestsStayBitForBit) {
  const std::string expectedPath = std::string(KORVEX_FIXTURES_DIR) + "/design/ranked_lists.txt";
  std::ifstream f(expectedPath, std::ios::binary);
  ASSERT_TRUE(f) << expectedPath;
  const std::string expected((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string got = RankedListsText();
  if (got == expected) return;
  const std::string gotPath = std::string(KORVEX_TEST_TMP) + "/ranked_lists.txt";
  std::ofstream(gotPath, std::ios::binary) << got;
  size_t line = 1, at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) line += got[at++] == '\n';
  ADD_FAILURE() << "the ranked lists differ from " << expectedPath << " from line " << line
                << "; this run's: " << gotPath;
}

// The search runs its pairs one after the other on one working state; each pair must come out as
// it does on a state entered for it alone, whatever the pairs before it wrote (a value of the
// last pair left in the state, a field's reading or a roller kept for the wrong module would
// move a figure or a verdict here).
TEST(DesignSearch, EachPairOfASearchComesOutAsOnAStateOfItsOwn) {
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (auto [title, in] : FourRequests()) {
    SCOPED_TRACE(title);
    in.top = 0;
    const DesignContext ctx = PrepareDesignContext(in, kModuleDir);
    const DesignAnswer a = RunDesignSearch(ctx);
    std::array<size_t, kDesignRejectCount> rejected{};
    std::vector<DesignCandidate> feasible;
    for (const DesignPoint& p : DesignSpace(in, ctx.series.values)) {
      DesignCandidate c = EvaluateDesignPoint(ctx, p);
      if (c.reject)
        ++rejected[static_cast<size_t>(*c.reject)];
      else
        feasible.push_back(std::move(c));
    }
    EXPECT_EQ(a.rejected, rejected);
    ASSERT_EQ(a.candidates.size(), feasible.size());
    std::sort(feasible.begin(), feasible.end(), DesignRanksBefore);
    for (size_t i = 0; i < feasible.size(); ++i) {
      const DesignCandidate &got = a.candidates[i], &want = feasible[i];
      SCOPED_TRACE("rank " + std::to_string(i + 1));
      EXPECT_EQ(got.point.aw.Aw, want.point.aw.Aw);
      EXPECT_EQ(got.point.Z2, want.point.Z2);
      EXPECT_TRUE(same(got.point.X, want.point.X));
      EXPECT_EQ(got.TypeWorm, want.TypeWorm);
      EXPECT_EQ(got.material.name, want.material.name);
      EXPECT_EQ(got.Oil, want.Oil);
      const double gotValues[] = {
          got.U,  got.B1,        got.B2,        got.Th,       got.material.sigmaHd, got.material.sigmaFd,
          got.Vs, got.Sigma_H,   got.KHSave,    got.Sigma_F,  got.KFSave,           got.Kpd,
          got.Tr, got.SigmaHmax, got.SigmaFmax, got.WormSpan, got.WormDeflection,   got.WormDeflectionLimit};
      const double wantValues[] = {want.U,
                                   want.B1,
                                   want.B2,
                                   want.Th,
                                   want.material.sigmaHd,
                                   want.material.sigmaFd,
                                   want.Vs,
                                   want.Sigma_H,
                                   want.KHSave,
                                   want.Sigma_F,
                                   want.KFSave,
                                   want.Kpd,
                                   want.Tr,
                                   want.SigmaHmax,
                                   want.SigmaFmax,
                                   want.WormSpan,
                                   want.WormDeflection,
                                   want.WormDeflectionLimit};
      for (size_t v = 0; v < std::size(gotValues); ++v)
        EXPECT_TRUE(same(gotValues[v], wantValues[v])) << "value " << v;
    }
  }
}

// The search hands the geometry, for each module, a roller table of the one row that module's
// design diameter takes: the geometry must find there the roller it finds in the whole table.
TEST(DesignSearch, TheRollerOfAModuleIsTheOneTheWholeTableGives) {
  const RollerCatalogue all = LoadRollerCatalogue(kModuleDir);
  ASSERT_TRUE(all.readable);
  const DesignContext ctx = PrepareDesignContext(Reference(), kModuleDir);
  const std::vector<DesignPoint> space = DesignSpace(Reference(), ctx.series.values);
  size_t modules = 0;
  for (size_t item = 0; item < kModuleItemCount; ++item) {
    const double m = ModuleOfItem(item);
    if (!(m > 0)) continue;
    CalcState st;
    const auto p = std::find_if(space.begin(), space.end(), [&](const DesignPoint& d) { return d.M == m; });
    if (p == space.end()) continue;
    EvaluateDesignPoint(ctx, *p, true, &st);
    CalcState whole = st, one = st;
    const GeomResult a = CalcGeometry(whole, AcceptProposedLengths, {}, nullptr, all);
    const GeomResult b = CalcGeometry(one, AcceptProposedLengths, {}, nullptr,
                                      RollerCatalogue{true, {RollerDiameter(all, 1.67 * m)}});
    SCOPED_TRACE("M " + Fixed3(m));
    ASSERT_TRUE(a.Outcome.Completed());
    EXPECT_EQ(a.Mr, b.Mr);
    ++modules;
  }
  EXPECT_GT(modules, 5u);
}

}  // namespace
}  // namespace korvex
