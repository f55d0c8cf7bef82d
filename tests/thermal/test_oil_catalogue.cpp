// The oil catalogue: the dialog's table, the row of the current grade, OK, the thermal set-up
// with its catalogue walk, and the catalogue the build makes from the oil list.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "support/codepage.h"
#include "support/dbfwriter.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

const std::string kLongGrade = "Масло с очень длинным названием марки";  // 37 characters

/// A small catalogue: two oils equally near 45 mm2/s (47.5 and 42.5), a grade twice with
/// different viscosities and coefficients, and a grade longer than the dialog holds.
std::string WriteFixture(const std::string& name) {
  DbfTableDef t;
  t.fields = {{"MARK_OIL", 'C', 40, 0}, {"VT_50", 'N', 8, 2},     {"VT_100", 'N', 8, 2},
              {"NOTE", 'C', 30, 0},     {"KOEF_A_T", 'N', 12, 4}, {"KOEF_B_T", 'N', 12, 4},
              {"KOEF_C_T", 'N', 12, 4}, {"KOEF_D_T", 'N', 12, 4}, {"KOEF_E_T", 'N', 12, 4}};
  const auto rec = [](const std::string& grade, const char* v50, const char* v100, const std::string& note,
                      const char* a, const char* e) {
    return std::vector<std::string>{
        Utf8ToCp866(grade), v50, v100, Utf8ToCp866(note), a, "-2.5", "-30.0", "-6.0", e};
  };
  t.records = {
      rec("  И-20А ", "21.30", "5.22", " ГОСТ 20799-88 ", "23.0", "12.0"),
      rec("Тест-47", "47.50", "8.00", "первое", "26.0", "14.0"),
      rec("Тест-42", "42.50", "7.50", "второе", "27.0", "14.5"),
      rec("И-20А", "22.00", "5.30", "Примечание длиннее двадцати", "24.0", "12.5"),
      rec(kLongGrade, "300.00", "30.00", "", "40.0", "20.0"),
  };
  const std::string path = std::string(KORVEX_TEST_TMP) + "/" + name;
  WriteDbf(path, t);
  return path;
}

TEST(OilCatalogue, LoadsEveryRecordConvertedTrimmedAndCut) {
  const OilTable t = LoadCatalogue(WriteFixture("oils_load.dbf"));
  EXPECT_EQ(t.error, "");
  ASSERT_EQ(t.rows.size(), 5u);
  EXPECT_EQ(t.rows[0].MARK_OIL, "И-20А");
  EXPECT_EQ(t.rows[0].NOTE, "ГОСТ 20799-88");
  EXPECT_EQ(t.rows[0].VT_50, 21.3);
  EXPECT_EQ(t.rows[0].VT_100, 5.22);
  EXPECT_EQ(t.rows[0].KOEF_A_T, 23.0);  // unscaled in the table
  EXPECT_EQ(t.rows[0].KOEF_B_T, -2.5);
  EXPECT_EQ(t.rows[3].NOTE, "Примечание длиннее д");  // 20 characters
  EXPECT_EQ(t.rows[4].MARK_OIL, Utf8Left(kLongGrade, 25));
}

TEST(OilCatalogue, MissingFileGivesNoOilsAndTheFileError) {
  const OilTable t = LoadCatalogue(std::string(KORVEX_TEST_TMP) + "/no_such_oils.dbf");
  EXPECT_TRUE(t.rows.empty());
  EXPECT_EQ(t.error, "I/O error 103");
}

TEST(OilCatalogue, CurrentGradeSelectsItsLastRowOrTheFirst) {
  const OilTable t = LoadCatalogue(WriteFixture("oils_locate.dbf"));
  const struct {
    std::string grade;
    size_t row;
  } cases[] = {{"", 0},           {"   ", 0},      {std::string("\0 ", 2), 0},
               {"И-20А", 3},      {"Тест-42", 2},  {"и-20а", 0},
               {"Нет такого", 0}, {kLongGrade, 0}, {Utf8Left(kLongGrade, 25), 4}};
  for (const auto& c : cases) EXPECT_EQ(LocateCurrentOil(t, c.grade), c.row) << c.grade;
  EXPECT_EQ(LocateCurrentOil(OilTable{}, "И-20А"), 0u);
}

TEST(OilCatalogue, OkTakesTheRowsReferenceViscositiesAndScaledCoefficients) {
  const OilTable t = LoadCatalogue(WriteFixture("oils_ok.dbf"));
  CalcState st;
  const OilChoice c = ChooseOil(st, t, 2);
  EXPECT_EQ(c.grade, "Тест-42");
  EXPECT_EQ(c.vt50, 42.5);
  EXPECT_EQ(c.vt100, 7.5);
  EXPECT_EQ(st.rVt50, 42.5);
  EXPECT_EQ(st.rVt100, 7.5);
  EXPECT_DOUBLE_EQ(st.KoefA, 27.0e-6);
  EXPECT_EQ(st.KoefB, -2.5);
  EXPECT_EQ(st.KoefC, -30.0);
  EXPECT_DOUBLE_EQ(st.KoefD, -6.0e-3);
  EXPECT_EQ(st.KoefE, 14.5);

  const OilChoice none = ChooseOil(st, OilTable{}, 0);
  EXPECT_EQ(none.grade, "");
  EXPECT_EQ(none.vt50, 0);
  EXPECT_EQ(st.rVt50, 0);
  EXPECT_EQ(st.KoefA, 0);
  EXPECT_EQ(st.KoefE, 0);
}

/// A pair whose sliding speed lies above 25 m/s (recommended viscosity 45 mm2/s).
CalcState FastPair() {
  CalcState st;
  st.Dw1 = 160;
  st.NVed = 3000;
  st.Vw = 11.309932474020215;
  st.D2 = 320;
  st.Aw = 125;
  st.Gr = 150;
  st.Gm = 7;
  st.Type_Cooling = TTypeCooling::thWithoutArtificialCooling;
  st.Kt = 17.5;
  st.T0 = 25;
  st.Kpd_Op = 0.95;
  return st;
}

TEST(ThermalSetUp, DefaultsTakeTheEarlierOfTwoEquallyNearOils) {
  CalcState st = FastPair();
  const ThermalSetup s = SetUpThermal(st, ReadOilCatalogueRecords(WriteFixture("oils_setup.dbf")));
  EXPECT_EQ(s.error, "");
  EXPECT_TRUE(s.defaults);
  EXPECT_GT(s.result.Vs, 25);
  EXPECT_EQ(st.RecVt50, 45);
  EXPECT_EQ(st.DVent, 224);  // 0.7 * 320
  EXPECT_DOUBLE_EQ(st.Ssv, 0.390625);
  EXPECT_DOUBLE_EQ(st.SVent, 0.1171875);
  EXPECT_EQ(st.Kt, 13.1);
  EXPECT_EQ(st.T0, 20);
  EXPECT_EQ(st.Kpd_Op, 0.99);
  EXPECT_EQ(st.Mark_Oil, "Тест-47");
  EXPECT_EQ(st.Vt50, 47.5);
  EXPECT_EQ(st.rVt50, 47.5);
  EXPECT_EQ(st.Vt100, 8.0);
  EXPECT_EQ(st.rVt100, 8.0);
  EXPECT_DOUBLE_EQ(st.KoefA, 26.0e-6);
  EXPECT_EQ(st.KoefE, 14.0);
  EXPECT_EQ(st.Gr, 150);
  EXPECT_EQ(st.Gm, 7);
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thWithoutArtificialCooling);
  EXPECT_FALSE(st.FieldLoading);

  // Through the window's 3-decimal fields the default surface becomes 0.391 m2.
  PassThermalInputsThroughFields(st);
  EXPECT_EQ(st.Ssv, 0.391);
  EXPECT_EQ(st.SVent, 0.117);
  EXPECT_EQ(st.Type_CoolingText, "Без искусcтвенного охлаждения");
  EXPECT_TRUE(UsesOilLaw(st));
}

TEST(ThermalSetUp, SetUpDataKeepTheirValuesAndFindTheirOilsCoefficients) {
  const std::string path = WriteFixture("oils_again.dbf");
  CalcState st = FastPair();
  st.DVent = 180;
  st.Ssv = 0.5;
  st.Mark_Oil = "И-20А";
  st.rVt50 = 21.3;
  st.rVt100 = 5.22;
  SetUpThermal(st, ReadOilCatalogueRecords(path));
  EXPECT_EQ(st.DVent, 180);
  EXPECT_EQ(st.Ssv, 0.5);
  EXPECT_EQ(st.Kt, 17.5);
  EXPECT_DOUBLE_EQ(st.KoefA, 23.0e-6);  // the first "И-20А", whose viscosities match
  EXPECT_EQ(st.KoefE, 12.0);

  st.rVt50 = 22.0;
  st.rVt100 = 5.3;
  SetUpThermal(st, ReadOilCatalogueRecords(path));
  EXPECT_DOUBLE_EQ(st.KoefA, 24.0e-6);  // the second one

  st.Mark_Oil = "Нет такого";
  SetUpThermal(st, ReadOilCatalogueRecords(path));
  EXPECT_DOUBLE_EQ(st.KoefA, 24.0e-6);  // no match: kept
  EXPECT_EQ(st.KoefE, 12.5);

  st.Mark_Oil = kLongGrade;  // the catalogue's last row
  st.rVt50 = 300;
  st.rVt100 = 30;
  SetUpThermal(st, ReadOilCatalogueRecords(path));
  EXPECT_DOUBLE_EQ(st.KoefA, 40.0e-6);
  EXPECT_EQ(st.KoefE, 20.0);
}

TEST(ThermalSetUp, MissingCatalogueReportsTheErrorAndLeavesAConsistentState) {
  CalcState st = FastPair();
  st.Mark_Oil = "старое";
  st.Vt50 = st.rVt50 = 99;
  st.KoefE = 3;
  const ThermalSetup s =
      SetUpThermal(st, ReadOilCatalogueRecords(std::string(KORVEX_TEST_TMP) + "/no_such_oils.dbf"));
  EXPECT_EQ(s.error, "I/O error 103");
  EXPECT_FALSE(st.FieldLoading);
  EXPECT_EQ(st.DVent, 224);
  EXPECT_EQ(st.Mark_Oil, "");
  EXPECT_EQ(st.Vt50, 0);
  EXPECT_EQ(st.rVt50, 0);
  EXPECT_EQ(st.KoefE, 0);

  // Set up before: the data stay, the coefficients too.
  st.Mark_Oil = "И-20А";
  st.KoefE = 12;
  SetUpThermal(st, ReadOilCatalogueRecords(std::string(KORVEX_TEST_TMP) + "/no_such_oils.dbf"));
  EXPECT_EQ(st.DVent, 224);
  EXPECT_EQ(st.KoefE, 12);
  EXPECT_FALSE(st.FieldLoading);
}

TEST(ThermalSetUp, CatalogueNameIsMatchedWithoutRegardToCase) {
  const fs::path dir = fs::path(KORVEX_TEST_TMP) / "oil_case";
  fs::remove_all(dir);
  fs::create_directories(dir);
  CalcState st;
  st.DllDir = dir.string() + "/";
  EXPECT_EQ(OilCataloguePath(st), st.DllDir + "gear_b17.DBF");
  fs::copy_file(WriteFixture("oils_case.dbf"), dir / "GEAR_B17.dbf");
  EXPECT_EQ(OilCataloguePath(st), st.DllDir + "GEAR_B17.dbf");
}

/// The catalogue the build makes from catalogues/oils.csv.
class BuiltCatalogue : public ::testing::Test {
 protected:
  static std::string Path() { return std::string(KORVEX_BIN_DIR) + "/gear_b17.DBF"; }
};

TEST_F(BuiltCatalogue, HoldsTheOilsWithLawsThroughTheirOwnViscosities) {
  const OilTable t = LoadCatalogue(Path());
  ASSERT_EQ(t.error, "");
  ASSERT_EQ(t.rows.size(), 18u);
  EXPECT_EQ(t.rows.front().MARK_OIL, "И-20А");
  EXPECT_EQ(t.rows.front().NOTE, "ГОСТ 20799-88");
  EXPECT_EQ(t.rows.back().MARK_OIL, "МС-20");
  for (size_t i = 0; i < t.rows.size(); ++i) {
    CalcState st;
    const OilChoice c = ChooseOil(st, t, i);
    st.Vt50 = c.vt50;
    st.Vt100 = c.vt100;
    PassThermalInputsThroughFields(st);  // the viscosities survive the 3-decimal fields
    SCOPED_TRACE(c.grade);
    EXPECT_TRUE(UsesOilLaw(st));
    EXPECT_NEAR(OilLawViscosity(st, 50) / c.vt50, 1, 0.02);
    EXPECT_NEAR(OilLawViscosity(st, 100) / c.vt100, 1, 0.02);
    // Monotonic fall over the working range of the thermal check.
    for (int T = 20; T < 150; T += 10) EXPECT_GT(OilLawViscosity(st, T), OilLawViscosity(st, T + 10));
  }
}

TEST_F(BuiltCatalogue, EveryRecommendedViscosityHasAnOilNearIt) {
  const OilTable t = LoadCatalogue(Path());
  for (double rec : {45, 60, 80, 120, 180, 300, 450}) {
    double nearest = 1e9;
    for (const OilRecord& oil : t.rows) nearest = std::min(nearest, std::fabs(oil.VT_50 - rec));
    EXPECT_LE(nearest / rec, 0.2) << rec;
  }
}

TEST_F(BuiltCatalogue, FastPairGetsTheEarlierOfTwoEquallyNearOils) {
  // И-40А and И-Г-С-68 share the class 68 viscosities (42.4 mm2/s at 50 degC).
  CalcState st = FastPair();
  ASSERT_EQ(SetUpThermal(st, ReadOilCatalogueRecords(Path())).error, "");
  EXPECT_EQ(st.RecVt50, 45);
  EXPECT_EQ(st.Mark_Oil, "И-40А");
  EXPECT_EQ(st.Vt50, 42.4);
}

TEST_F(BuiltCatalogue, EditedViscositySwitchesLawsAndChoosingAgainBringsTheOilLawBack) {
  const OilTable t = LoadCatalogue(Path());
  CalcState st;
  const size_t row = LocateCurrentOil(t, "И-Т-Д-220");
  ASSERT_EQ(t.rows[row].MARK_OIL, "И-Т-Д-220");
  OilChoice c = ChooseOil(st, t, row);
  st.Vt50 = c.vt50;
  st.Vt100 = c.vt100;
  EXPECT_TRUE(UsesOilLaw(st));
  st.Vt50 = 130;
  EXPECT_FALSE(UsesOilLaw(st));
  c = ChooseOil(st, t, LocateCurrentOil(t, st.Mark_Oil = "И-Т-Д-220"));
  st.Vt50 = c.vt50;
  EXPECT_TRUE(UsesOilLaw(st));
}

}  // namespace
}  // namespace korvex
