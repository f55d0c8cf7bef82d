// Thermal check of two further worm pairs with the oil of the built catalogue, against figures
// worked out separately by reference_thermal_setup.py (beside this file): the show step with
// its defaults or its coefficient look-up, the 3-decimal fields, and the heat balance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "support/codepage.h"
#include "support/dbfwriter.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_report.h"

namespace korvex {
namespace {

constexpr double kDeg = 180 / 3.14159265358979323846;

std::string CataloguePath() { return std::string(KORVEX_BIN_DIR) + "/gear_b17.DBF"; }

/// Geometry results of a pair without tip relief: Dw1 = m(q + 2x), tan Vw = Z1/(q + 2x).
void Pair(CalcState& st, double m, double q, int z1, int z2, double x) {
  st.Z1 = z1;
  st.Z2 = z2;
  st.M = m;
  st.Q = q;
  st.X = x;
  st.Dw1 = m * (q + 2 * x);
  st.Vw = std::atan(z1 / (q + 2 * x)) * kDeg;
  st.D2 = m * z2;
  st.Aw = m * (q + z2 + 2 * x) / 2;
  st.U = double(z2) / z1;
}

struct Expected {
  int passes;
  double Vs, RecVt50, Fpr, V1, VVent, KtVent, KpdZ, KpdM, KpdV, Kpd, Pw1, Tr, Vtr, TimeR;
};

void ExpectResult(const ThermalResult& r, const Expected& e) {
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); };
  EXPECT_EQ(r.passes, e.passes);
  EXPECT_EQ(r.RecVt50, e.RecVt50);
  EXPECT_PRED2(near, r.Vs, e.Vs);
  EXPECT_PRED2(near, r.Fpr, e.Fpr);
  EXPECT_PRED2(near, r.V1, e.V1);
  EXPECT_PRED2(near, r.KpdZ, e.KpdZ);
  EXPECT_PRED2(near, r.KpdM, e.KpdM);
  EXPECT_PRED2(near, r.KpdV, e.KpdV);
  EXPECT_PRED2(near, r.Kpd, e.Kpd);
  EXPECT_PRED2(near, r.Pw1, e.Pw1);
  EXPECT_PRED2(near, r.Tr, e.Tr);
  EXPECT_PRED2(near, r.Vtr, e.Vtr);
  EXPECT_PRED2(near, r.TimeR, e.TimeR);
  if (e.VVent == 0) {
    EXPECT_EQ(r.VVent, 0);
    EXPECT_EQ(r.KtVent, 0);
  } else {
    EXPECT_PRED2(near, r.VVent, e.VVent);
    EXPECT_PRED2(near, r.KtVent, e.KtVent);
  }
}

std::string Variable(const CalcState& st, const ThermalResult& r, const char* name) {
  return ThermalReportValue(st, r, name).value().text;
}

// Z1 = 1, q = 10, m = 6.3, Z2 = 50: Vs = 3.18 m/s, so 180 mm2/s is recommended. The thermal data
// were never set up: fan diameter RoundPreferred(220.5) = 221, Ssv = 25 * 0.189^2 = 0.893025 m2
// shown as 0.893, SVent 0.268, and the oil nearest 180 mm2/s, И-Т-Д-320 at 177.4.
TEST(ThermalSetUpIndependentCheck, SingleStartPairWithoutFanFromTheFirstSetUp) {
  CalcState st;
  Pair(st, 6.3, 10, 1, 50, 0);
  st.NVed = 960;
  st.Th = 1500;
  st.B1 = 110;
  st.Mater_Group = 2;
  st.Hrc = 30;
  st.Gr = 85;
  st.Gm = 4.5;
  st.Type_Cooling = TTypeCooling::thWithoutArtificialCooling;
  const ThermalSetup setup = SetUpThermal(st, ReadOilCatalogueRecords(CataloguePath()));
  ASSERT_EQ(setup.error, "");
  ASSERT_TRUE(setup.defaults);
  PassThermalInputsThroughFields(st);
  EXPECT_EQ(st.Mark_Oil, "И-Т-Д-320");
  EXPECT_EQ(st.Vt50, 177.4);
  EXPECT_EQ(st.Vt100, 23.07);
  EXPECT_TRUE(UsesOilLaw(st));
  EXPECT_EQ(st.DVent, 221);
  EXPECT_EQ(st.Ssv, 0.893);
  EXPECT_EQ(st.SVent, 0.268);
  EXPECT_EQ(st.Kt, 13.1);
  EXPECT_EQ(st.T0, 20);
  EXPECT_EQ(st.Kpd_Op, 0.99);

  ThermalResult r = setup.result;
  CalcThermal(st, r);
  // python3 reference_thermal_setup.py BUILD/bin/gear_b17.DBF
  ExpectResult(r, {2, 3.1825196344170985, 180, 0.045213997294734999, 3.1667253948185117, 0, 0,
                   0.68552523779787133, 0.99969962973740178, 1, 0.67846613313815451, 4.449744801555525,
                   142.30355287456666, 8.2650401126424331, 0.95222842152224396});
  EXPECT_EQ(Variable(st, r, "Tr"), "142.3");
  EXPECT_EQ(Variable(st, r, "Vtr"), "8.3");
  EXPECT_EQ(Variable(st, r, "Kpd"), "0.678");
  EXPECT_EQ(Variable(st, r, "TimeR"), "1.0");  // 0.952 h, to 0.1 h as the sheet prints it
  EXPECT_EQ(Variable(st, r, "DVent"), "221.0");
  EXPECT_EQ(Variable(st, r, "Vt50"), "177.4");
}

// Z1 = 4, q = 8, m = 5, Z2 = 40, x = 0.5: Dw1 = 45 mm, Vs = 3.74 m/s. Tin bronze on a worm of
// HRC 40 (the unhardened row of group 1). The data were set up before, with a fan and the gear
// oil ТСп-15К; the show step keeps them and takes that oil's law from the catalogue.
TEST(ThermalSetUpIndependentCheck, FourStartPairWithFanAndItsOilLookedUp) {
  CalcState st;
  Pair(st, 5, 8, 4, 40, 0.5);
  st.NVed = 1450;
  st.Th = 400;
  st.B1 = 95;
  st.Mater_Group = 1;
  st.Hrc = 40;
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  st.DVent = 160;
  st.Gr = 60;
  st.Gm = 2.5;
  st.Kt = 15;
  st.T0 = 25;
  st.Ssv = 0.42;
  st.SVent = 0.15;
  st.Kpd_Op = 0.98;
  st.Mark_Oil = "ТСп-15К";
  st.Vt50 = st.rVt50 = 105.1;
  st.Vt100 = st.rVt100 = 16;
  const ThermalSetup setup = SetUpThermal(st, ReadOilCatalogueRecords(CataloguePath()));
  ASSERT_EQ(setup.error, "");
  ASSERT_FALSE(setup.defaults);
  PassThermalInputsThroughFields(st);
  EXPECT_EQ(st.DVent, 160);
  EXPECT_EQ(st.Kt, 15);
  EXPECT_NE(st.KoefA, 0);  // the oil's law was found

  ThermalResult r = setup.result;
  CalcThermal(st, r);
  ExpectResult(r, {2, 3.7387161673950899, 180, 0.033745975836025933, 3.4164820107788998, 12.147491593880533,
                   20.026040616893248, 0.91549005188685584, 0.99980376560669715, 0.99937117665635056,
                   0.89644013605085748, 6.7781940991515457, 124.51207877178477, 8.7391884345821627,
                   1.2410499346045711});
  EXPECT_EQ(Variable(st, r, "Tr"), "124.5");
  EXPECT_EQ(Variable(st, r, "TimeR"), "1.2");  // 1.241 h
  EXPECT_EQ(Variable(st, r, "SVent"), "0.150");
  EXPECT_EQ(Variable(st, r, "T0"), "25.0");
}

// И-30А (46 mm2/s at 40 degC) has VI 90 by ASTM D2270 at 6.54 mm2/s at 100 degC (L 67.94, H 43.60).
TEST(ThermalCatalogueOils, CatalogueOilOfClass46HasTheViscosityOfItsAssumedIndex) {
  const OilTable t = LoadCatalogue(CataloguePath());
  const size_t row = LocateCurrentOil(t, "И-30А");
  ASSERT_EQ(t.rows.at(row).MARK_OIL, "И-30А");
  EXPECT_EQ(t.rows[row].VT_100, 6.54);
}

// The viscosities reach the calculation through 3-decimal fields: a catalogue value with a fourth
// decimal comes back rounded and the general law takes over; three decimals keep the oil's law.
TEST(ThermalSetUpFields, FourthDecimalOfACatalogueViscositySwitchesToTheGeneralLaw) {
  const struct {
    const char *vt50, *vt100;
    bool oilLaw;
  } cases[] = {{"125.625", "18.125", true}, {"125.6125", "18.13", false}, {"125.6", "18.1255", false}};
  for (const auto& c : cases) {
    DbfTableDef t;
    t.fields = {{"MARK_OIL", 'C', 25, 0}, {"VT_50", 'N', 10, 4},    {"VT_100", 'N', 10, 4},
                {"NOTE", 'C', 20, 0},     {"KOEF_A_T", 'N', 12, 4}, {"KOEF_B_T", 'N', 12, 4},
                {"KOEF_C_T", 'N', 12, 4}, {"KOEF_D_T", 'N', 12, 4}, {"KOEF_E_T", 'N', 12, 4}};
    t.records = {{Utf8ToCp866("Опытное"), c.vt50, c.vt100, "", "37.0", "-3.0", "-33.2", "-9.4", "17.6"}};
    const std::string path = std::string(KORVEX_TEST_TMP) + "/oils_decimals.dbf";
    WriteDbf(path, t);
    CalcState st;
    Pair(st, 8, 10, 2, 40, 0);
    st.NVed = 1450;
    ASSERT_EQ(SetUpThermal(st, ReadOilCatalogueRecords(path)).error, "");
    PassThermalInputsThroughFields(st);
    EXPECT_EQ(UsesOilLaw(st), c.oilLaw) << c.vt50 << " / " << c.vt100;
    EXPECT_EQ(OilViscosity(st, 70), c.oilLaw ? OilLawViscosity(st, 70) : GeneralLawViscosity(st, 70));
  }
}

}  // namespace
}  // namespace korvex
