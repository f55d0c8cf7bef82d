// Thermal check: speed bands, preferred fan diameters, the calculation against figures worked
// out independently by reference_thermal.py (beside this file), and the refused runs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/calc_state.h"
#include "reference_pair.h"
#include "session/finding_text.h"
#include "strength/strength_calc.h"
#include "thermal/thermal_calc.h"

namespace korvex {
namespace {

TEST(ThermalBands, RecommendedViscosityBandsAreInclusiveAtTheTop) {
  const struct {
    double vs, rec;
  } cases[] = {{0.2, 450}, {1, 450},     {1.0001, 300}, {2.5, 300}, {2.5001, 180}, {5, 180},
               {10, 120},  {10.001, 80}, {15, 80},      {25, 60},   {25.0001, 45}, {60, 45}};
  for (const auto& c : cases) EXPECT_EQ(RecommendedVt50(c.vs), c.rec) << "Vs " << c.vs;
}

TEST(ThermalBands, RoundPreferredSteps) {
  const struct {
    double x, r;
  } cases[] = {{6.1, 6},
               {6.2, 6.25},
               {6.4, 6.5},
               {6.7, 6.75},
               {6.9, 7},
               {9.95, 10},
               {12.7, 12.5},
               {12.8, 13},
               {12.2, 12},
               {49.9, 50},
               {175.4, 175},
               {175.5, 176},
               {224, 224},
               {0.05, 0},
               // the step boundaries themselves go up: below 10 in quarters, from 10 to 50 in halves
               {6.125, 6.25},
               {6.375, 6.5},
               {6.625, 6.75},
               {6.875, 7},
               {12.25, 12.5},
               {12.75, 13},
               // 12.72 is not held exactly in binary and stays below the boundary at .75
               {12.72, 12.5},
               {12.74, 12.5},
               {50.5, 51}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundPreferred(c.x), c.r) << "x " << c.x;
}

TEST(ThermalBands, SlidingSpeedOfTheReferencePair) {
  // pi * 80 mm * 1450 rev/min / (6e4 * cos 11.3099 deg)
  EXPECT_NEAR(MeshSlidingSpeed(80, 1450, 11.309932474020215), 6.194029667840117, 1e-12);
}

/// The reference pair of reference_thermal.py: module 8, Z1 = 2, q = 10, Z2 = 40, Aw = 200 mm,
/// tin bronze rim on a hardened worm, oil of class 220 taken from the catalogue.
CalcState ReferenceState() {
  CalcState st = korvex::testing::ReferenceThermalPair();
  st.Kpd_Op = 0.99;
  st.Kt = 13.1;
  st.T0 = 20;
  st.Ssv = 1;
  st.SVent = 0.3;
  st.DVent = 224;
  st.Vt50 = st.rVt50 = 125.6;
  st.Vt100 = st.rVt100 = 18.13;
  st.KoefA = 36.961534413344e-6;
  st.KoefB = -2.990691277238;
  st.KoefC = -33.214614475594;
  st.KoefD = -9.359039763458e-3;
  st.KoefE = 17.569419897690;
  st.Type_Cooling = TTypeCooling::thWithoutArtificialCooling;
  return st;
}

ThermalResult RunThermal(const CalcState& st) {
  ThermalResult r;
  r.Vs = MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw);
  CalcThermal(st, r);
  return r;
}

void ConstantOil(CalcState& st, double nu) {
  // Viscosities inverted on purpose: the law stays above Vt100 past 110 degC.
  st.Vt50 = st.rVt50 = 10;
  st.Vt100 = st.rVt100 = 60;
  st.KoefA = st.KoefB = st.KoefC = st.KoefD = 0;
  st.KoefE = std::log(nu);
}

struct ReferenceCase {
  const char* name;
  int passes;
  double Vs, Fpr, KpdZ, Kpd, Pw1, Tr, Vtr, TimeR;
};

TEST(ThermalCalc, MatchesTheIndependentReference) {
  const auto fan = [](CalcState& st) { st.Type_Cooling = TTypeCooling::thByArtificialCooling; };
  // Each case: its change to the reference state, then the figures of reference_thermal.py --cpp.
  const struct {
    std::function<void(CalcState&)> setup;
    ReferenceCase figures;
  } cases[] = {
      {[](CalcState&) {},
       {"no fan, oil law", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.89721518327789174, 8.4680473136139121, 86.441732146866201, 27.207692559939193, 3.3055207399024455}},
      {fan,
       {"fan, oil law", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528, 0.89461450774119033,
        8.4910674310155265, 72.470784584665111, 45.393801229937047, 3.1203066412691416}},
      {[](CalcState& st) { st.Vt50 = 130; },
       {"no fan, general law", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.89723752672723178, 8.4684060739635996, 86.430103270124619, 25.286829632636419, 3.3067437550774423}},
      {[&](CalcState& st) {
         fan(st);
         st.Mater_Group = 3;
         st.Hrc = 40;
       },
       {"fan, cast iron soft worm", 2, 6.194029667840117, 0.056681486252489637, 0.77034282229220397,
        0.76069619010388045, 9.9899903505782923, 160.18098961639336, 5.1055878956023326, 0.7046580791138719}},
      {[](CalcState& st) {
         st.Ssv = 0.05;
         st.SVent = 0.015;
       },
       {"small housing, capped", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.89764757479594715, 8.4680473136139121, 300, 2.5074798126927829, 1.6135336699547953}},
      {[](CalcState& st) {
         st.Ssv = 20;
         st.SVent = 6;
       },
       {"large housing, never 90", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.89472473011226317, 8.4680473136139121, 23.402580024285609, 683.23859972091327, -1}},
      {[](CalcState& st) {
         st.Ssv = 0.05;
         st.Vt50 = 130;
       },
       {"capped, general law below 1", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.89771703469011277, 8.4684060739635996, 300, 1, 1.6145889400293145}},
      {[](CalcState& st) {
         st.Ssv = 0.05;
         ConstantOil(st, 100);
       },
       {"capped, law above Vt100", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.89771701082276423, 8.4667083103439911, 300, 1, 1.6149211177456657}},
      {[](CalcState& st) {
         st.Ssv = 0.78;
         ConstantOil(st, 100);
       },
       {"settles below 110, law above Vt100", 2, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.896645562728977, 8.4667083103439911, 105.64023027534715, 100.00000000000004, 2.6312134196421302}},
      {[](CalcState& st) {
         st.Th = 20;
         st.B1 = 300;
         st.Ssv = 0.05;
         ConstantOil(st, 400);
       },
       {"never settles", 1000, 6.194029667840117, 0.019662981457950403, 0.90690511172824528,
        0.88699122669578712, 0.27883133267955462, 68.107460862435659, 1, 158.58341871197615}},
  };
  // Agreement to 1e-9 of each figure (1e-12 for a figure of 0).
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b) + 1e-12; };
  for (const auto& c : cases) {
    const ReferenceCase& e = c.figures;
    SCOPED_TRACE(e.name);
    CalcState st = ReferenceState();
    c.setup(st);
    const ThermalResult r = RunThermal(st);
    EXPECT_EQ(r.passes, e.passes);
    EXPECT_PRED2(near, r.Vs, e.Vs);
    EXPECT_PRED2(near, r.Fpr, e.Fpr);
    EXPECT_PRED2(near, r.KpdZ, e.KpdZ);
    EXPECT_PRED2(near, r.Kpd, e.Kpd);
    EXPECT_PRED2(near, r.Pw1, e.Pw1);
    EXPECT_PRED2(near, r.Tr, e.Tr);
    EXPECT_PRED2(near, r.Vtr, e.Vtr);
    EXPECT_PRED2(near, r.TimeR, e.TimeR);
  }
}

TEST(ThermalCalc, FanFiguresAndWhatTheFanFieldsDoWithoutAFan) {
  CalcState st = ReferenceState();
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  const ThermalResult withFan = RunThermal(st);
  // VVent = pi * 224 * 1450 / 6e4; KtVent = 2.25 * 0.1 * VVent^1.5 + 10.5
  EXPECT_NEAR(withFan.VVent, 17.006488, 1e-6);
  EXPECT_NEAR(withFan.KtVent, 26.279908566, 1e-6);  // 0.225 * 70.1329 + 10.5
  EXPECT_LT(withFan.KpdV, 1);

  st = ReferenceState();
  const ThermalResult plain = RunThermal(st);
  st.DVent = 400;
  st.SVent = 0.9;
  const ThermalResult other = RunThermal(st);
  EXPECT_EQ(other.Tr, plain.Tr);
  EXPECT_EQ(other.Kpd, plain.Kpd);
  EXPECT_EQ(other.KpdV, 1);
}

TEST(ThermalCalc, HardnessOf45UsesTheHardenedWormRow) {
  for (int group : {1, 3}) {
    CalcState st = ReferenceState();
    st.Mater_Group = group;
    st.Hrc = 45;
    const double at45 = RunThermal(st).Fpr;
    st.Hrc = 60;
    EXPECT_EQ(RunThermal(st).Fpr, at45) << "group " << group;
    st.Hrc = 44;
    EXPECT_NE(RunThermal(st).Fpr, at45) << "group " << group;
  }
}

TEST(ThermalCalc, ViscosityLawFollowsTheCatalogueValues) {
  CalcState st = ReferenceState();
  EXPECT_TRUE(UsesOilLaw(st));
  EXPECT_EQ(OilViscosity(st, 70), OilLawViscosity(st, 70));
  st.Vt100 = 18.2;  // edited away from the catalogue
  EXPECT_FALSE(UsesOilLaw(st));
  EXPECT_EQ(OilViscosity(st, 70), GeneralLawViscosity(st, 70));
  // The general law by hand: S(50) = -135.845 - 3167.732 + 72.204 + 955.050 + 2327.400
  // = 51.087 and S(100) = -543.380 - 3729.024 + 36.102 + 1910.100 + 2327.400 = 1.231.
  st.Vt50 = 120;
  st.Vt100 = 20;
  EXPECT_NEAR(GeneralLawViscosity(st, 50), 20 + 2 * 51.0875, 2e-3);
  EXPECT_NEAR(GeneralLawViscosity(st, 100), 20 + 2 * 1.2315, 2e-3);
}

TEST(ThermalCalc, RefusedRunsNameTheirCauseAndChangeNothing) {
  const struct {
    const char* what;
    std::function<void(CalcState&)> spoil;
  } cases[] = {
      {"Группа материала", [](CalcState& st) { st.Mater_Group = 4; }},
      {"Группа материала", [](CalcState& st) { st.Mater_Group = 0; }},
      {"Ssv", [](CalcState& st) { st.Ssv = 0; }},
      {"Kt", [](CalcState& st) { st.Kt = -13.1; }},
      {"Th", [](CalcState& st) { st.Th = 0; }},
      {"NVed", [](CalcState& st) { st.NVed = 0; }},
      {"U", [](CalcState& st) { st.U = 0; }},
      {"Kpd_Op", [](CalcState& st) { st.Kpd_Op = 0; }},
      {"SVent",
       [](CalcState& st) {
         st.Type_Cooling = TTypeCooling::thByArtificialCooling;
         st.SVent = 50;
         st.DVent = 1;
       }},
      {"T0", [](CalcState& st) { st.T0 = -300; }},
      {"Vt50", [](CalcState& st) { st.Vt50 = st.rVt50 = 0; }},
      {"Vt100", [](CalcState& st) { st.Vt100 = 0; }},
      {"К.П.Д. редуктора", [](CalcState& st) { st.Th = 0.001; }},
      // Values that overflow: the first of them in the order of the results is named.
      {"TimeR",
       [](CalcState& st) {
         st.Gr = 1e308;
         st.Gm = 1e308;
       }},
      {"Ft2", [](CalcState& st) { st.D2 = 1e-320; }},
  };
  for (const auto& c : cases) {
    CalcState st = ReferenceState();
    c.spoil(st);
    ThermalResult r;
    r.Vs = MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw);
    r.Tr = 77;
    r.passes = 5;
    ThermalResult before = r;
    const CalcOutcome out = CalcThermal(st, r);
    EXPECT_EQ(out.status, CalcStatus::Stopped) << c.what << ": not refused";
    ASSERT_EQ(out.findings.size(), 1u) << c.what;
    const std::string text = FindingText(out.findings[0]);
    EXPECT_NE(text.find(c.what), std::string::npos) << text;
    EXPECT_EQ(r.Tr, before.Tr) << c.what;
    EXPECT_EQ(r.passes, before.passes) << c.what;
  }
}

// Forces, torque and powers of the thermal reference pair (d2 = 320 mm, alpha_x = 20°), worked
// by hand from the formulas of the worm-gear chapter of Иванов М. Н., «Детали машин»:
// Ft2 = Fa1 = 2*1000 N*m / 0.320 m = 6250 N; Fr = 6250 * tg 20° = 2274.814 N;
// rho' = arctg 0.019662981 = 1.1264607°, Ft1 = Fa2 = 6250 * tg(11.3099325° + 1.1264607°)
// = 6250 * 0.22053024 = 1378.314 N; P2 = 1000 * (1450/20) / 9550 = 7.591623 kW;
// T1 = T2/(u*eta), P1 = P2/eta with the unit's efficiency eta = 0.89721518327789174 of the
// independent reference (reference_thermal.py, "no fan, oil law"; the forces do not enter it):
// T1 = 1000 / (20 * 0.897215183) = 55.727991 N*m, P1 = 7.591623 / 0.897215183 = 8.461318 kW.
TEST(ThermalCalc, ForcesAndPowersWorkedByHand) {
  CalcState st = ReferenceState();
  st.D2 = 320;
  st.Alfx = 20;
  const ThermalResult r = RunThermal(st);
  ASSERT_GT(r.passes, 0);
  EXPECT_NEAR(r.Fpr, 0.019662981, 1e-9);
  EXPECT_NEAR(r.Rho, 1.1264607, 1e-7);
  EXPECT_NEAR(r.Ft2, 6250, 1e-9);
  EXPECT_NEAR(r.Fa1, 6250, 1e-9);
  EXPECT_NEAR(r.Fr, 2274.814, 5e-4);
  EXPECT_NEAR(r.Ft1, 1378.314, 5e-4);
  EXPECT_DOUBLE_EQ(r.Fa2, r.Ft1);
  EXPECT_NEAR(r.P2, 7.591623, 5e-7);
  EXPECT_NEAR(r.Kpd, 0.89721518327789174, 1e-9);
  EXPECT_NEAR(r.T1, 55.727991, 5e-6);
  EXPECT_NEAR(r.P1, 8.461318, 5e-6);
  EXPECT_NEAR(r.P1, r.T1 * 1450 / 9550, 1e-9);  // torque and power on the worm shaft agree
  EXPECT_FALSE(r.SelfLocking);                  // 11.31° > 1.13°

  // Without the wheel's diameter (no geometry) the forces stay 0; the powers do not need it.
  st.D2 = 0;
  const ThermalResult noGeometry = RunThermal(st);
  EXPECT_EQ(noGeometry.Ft2, 0);
  EXPECT_EQ(noGeometry.Ft1, 0);
  EXPECT_NEAR(noGeometry.P2, 7.591623, 5e-7);
}

// Self-locking: the lead angle against the friction angle at the sliding speed, and the oil
// temperature verdict against the limit of 90 °C.
TEST(ThermalCalc, SelfLockingAndTheOilTemperatureVerdict) {
  CalcState st = ReferenceState();
  st.D2 = 320;
  st.Vw = 1.0;  // below rho' of about 1.13° at this sliding speed
  const ThermalResult locking = RunThermal(st);
  ASSERT_GT(locking.passes, 0);
  EXPECT_LT(st.Vw, locking.Rho);
  EXPECT_TRUE(locking.SelfLocking);

  ThermalResult r;
  r.Tr = 90;
  EXPECT_TRUE(OilTemperatureMet(r));
  r.Tr = 90.05;
  EXPECT_FALSE(OilTemperatureMet(r));
}

}  // namespace
}  // namespace korvex
