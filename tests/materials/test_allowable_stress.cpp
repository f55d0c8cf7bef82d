// Allowable stresses of the rim at the sliding speed against hand-worked values. The laws are
// those of the Russian design method for worm gears (Иванов «Детали машин»; Дунаев, Леликов
// «Конструирование узлов и деталей машин»); the expected numbers below were worked out by hand
// from those laws (Cv = 1.66·Vs^-0.352 gives 0.8835 at 6 m/s and 0.7984 at 8 m/s, the handbook
// table of Cv reads 0.88 and 0.80 there).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/catalogue_files.h"
#include "materials/allowable_stress.h"
#include "materials/material_catalogue.h"
#include "numeric_locale.h"

using namespace korvex;

namespace {

RimMaterial Mat(int group, double sb, double st, double vsMax) {
  return {"M", "в песок", group, sb, st, vsMax};
}

bool Has(const AllowableStresses& a, AllowableFinding::Code c) {
  for (const auto& f : a.findings)
    if (f.code == c) return true;
  return false;
}

}  // namespace

TEST(AllowableStress, HandWorkedValuesOfTheThreeGroups) {
  struct Case {
    const char* what;
    RimMaterial m;
    AllowableConditions c;
    double hd, fd;
  };
  const Case cases[] = {
      // БрО10Ф1 chill: 0.88348·0.9·275; 0.25·200 + 0.08·275
      {"group 1, hard worm", Mat(1, 275, 200, 25), {6, 50}, 218.662, 72.0},
      {"group 1, soft worm", Mat(1, 275, 200, 25), {6, 40}, 182.219, 72.0},
      {"group 1 at exactly 45 HRC is hard", Mat(1, 275, 200, 25), {6, 45}, 218.662, 72.0},
      // БрА9Ж3Л chill: 300 − 25·4, 250 − 25·4; 0.25·230 + 0.08·490
      {"group 2, hard worm", Mat(2, 490, 230, 5), {4, 50}, 200.0, 96.7},
      {"group 2, soft worm", Mat(2, 490, 230, 5), {4, 30}, 150.0, 96.7},
      // СЧ18: 175 − 35·1.5; 0.12·353 (the bending strength)
      {"group 3", Mat(3, 180, 353, 2), {1.5, 50}, 122.5, 42.36},
      {"group 3 at rest", Mat(3, 180, 353, 2), {0, 50}, 175.0, 42.36},
  };
  for (const auto& k : cases) {
    const AllowableStresses a = AllowableFor(k.m, k.c);
    EXPECT_NEAR(a.SigmaHd, k.hd, 5e-4) << k.what;
    EXPECT_NEAR(a.SigmaFd, k.fd, 5e-4) << k.what;
    EXPECT_TRUE(a.findings.empty()) << k.what;
  }
}

TEST(AllowableStress, LifeFactorsFromTheLoadCyclesWithTheirLimits) {
  // 10000 h at 75 rev/min: N = 60·75·10000 = 4.5e7; (1e7/N)^(1/8), (1e6/N)^(1/9)
  EXPECT_NEAR(ContactLifeFactor(10000, 75), 0.828607, 1e-6);
  EXPECT_NEAR(BendingLifeFactor(10000, 75), 0.655103, 1e-6);
  // a short life: the upper limits 1.15 and 1
  EXPECT_DOUBLE_EQ(ContactLifeFactor(1, 1), 1.15);
  EXPECT_DOUBLE_EQ(BendingLifeFactor(1, 1), 1.0);
  // a very long one: the lower limits 0.67 and 0.543
  EXPECT_DOUBLE_EQ(ContactLifeFactor(1e7, 1e4), 0.67);
  EXPECT_DOUBLE_EQ(BendingLifeFactor(1e7, 1e4), 0.543);
  // no life given
  EXPECT_DOUBLE_EQ(ContactLifeFactor(0, 75), 1.0);
  EXPECT_DOUBLE_EQ(BendingLifeFactor(10000, 0), 1.0);

  // БрО10Н1Ф1 centrifugal at 8 m/s over that life: 0.828607·0.80·0.9·285 (Cv held at the
  // table's 0.80 from 8 m/s on, the law alone gives 0.79840) and
  // 0.655103·(0.25·165 + 0.08·285)
  const AllowableStresses a = AllowableFor(Mat(1, 285, 165, 25), {8, 50, 10000, 75});
  EXPECT_NEAR(a.SigmaHd, 170.030, 5e-4);
  EXPECT_NEAR(a.SigmaFd, 41.959, 5e-4);
  // the life factor of contact belongs to group 1 only
  EXPECT_NEAR(AllowableFor(Mat(2, 490, 230, 5), {4, 50, 10000, 75}).SigmaHd, 200.0, 1e-9);
}

TEST(AllowableStress, SpeedsOutsideTheGroupAreFindingsInWords) {
  // cast iron at 3 m/s: the number is still given, with the finding
  AllowableStresses a = AllowableFor(Mat(3, 180, 353, 2), {3, 50});
  EXPECT_NEAR(a.SigmaHd, 70.0, 1e-9);
  ASSERT_EQ(a.findings.size(), 1u);
  EXPECT_EQ(FindingText(a.findings[0]),
            "Скорость скольжения 3 м/с больше допустимой для материала венца (2 м/с)");

  // at 6 m/s the linear law is exhausted: no negative allowable stress
  a = AllowableFor(Mat(3, 180, 353, 2), {6, 50});
  EXPECT_EQ(a.SigmaHd, 0.0);
  EXPECT_TRUE(Has(a, AllowableFinding::Code::SpeedAboveLimit));
  EXPECT_TRUE(Has(a, AllowableFinding::Code::ContactExhausted));

  // exactly at the limit is within it
  EXPECT_TRUE(AllowableFor(Mat(2, 490, 230, 5), {5, 50}).findings.empty());

  // group 1 without a sliding speed gives no contact stress (Cv has no value at 0)
  a = AllowableFor(Mat(1, 275, 200, 25), {0, 50});
  EXPECT_EQ(a.SigmaHd, 0.0);
  EXPECT_NEAR(a.SigmaFd, 72.0, 1e-9);
  EXPECT_TRUE(Has(a, AllowableFinding::Code::NoSlidingSpeed));
}

TEST(AllowableStress, SpeedFactorStaysWithinItsTable) {
  // the table's ends: 1.33 at 1 m/s and below, 0.80 from 8 m/s on; the law between
  const struct {
    double vs, cv;
  } cases[] = {{0.05, 1.33}, {0.2, 1.33}, {1, 1.33}, {4, 1.0190206}, {6, 0.8834843}, {8, 0.80}, {30, 0.80}};
  for (const auto& c : cases) EXPECT_NEAR(SpeedFactor(c.vs), c.cv, 5e-7) << c.vs;
  // 0.2 m/s on a tin bronze: was 1.66·0.2^-0.352·0.9·275 = 724 MPa, above σв
  const AllowableStresses a = AllowableFor(Mat(1, 275, 200, 25), {0.2, 50});
  EXPECT_LE(a.SigmaHd, 275.0);
}

TEST(AllowableStress, NoContactAllowableAboveTheUltimateStrengthOfAnyCatalogueRow) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(KORVEX_BIN_DIR "/materials.dbf");
  ASSERT_TRUE(cat.error.empty()) << cat.error;
  ASSERT_GE(cat.rows.size(), 10u);
  for (const RimMaterial& m : cat.rows)
    for (int hrc : {30, 50})
      for (double life : {0.0, 1.0, 10000.0})
        for (double vs = 0.05; vs <= 30.0001; vs *= 1.05) {
          AllowableConditions c{vs, hrc, life, 30};
          const AllowableStresses a = AllowableFor(m, c);
          ASSERT_LE(a.SigmaHd, m.SigmaB)
              << m.Name << " " << m.Casting << " at " << vs << " m/s, " << hrc << " HRC, life " << life;
          ASSERT_GE(a.SigmaHd, 0.0);
        }
}

// Each shipped grade is checked against its own sliding speed, not its group's largest: at
// 10 m/s the centrifugal БрО10Н1Ф1 (25 m/s) is within its limit; БрО5Ц5С5 (8 m/s) is not even
// at 8.004 m/s, and the finding gives both speeds so that the excess reads.
TEST(AllowableStress, ASliderFasterThanItsGradeIsAFindingWithinItsGroup) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(KORVEX_BIN_DIR "/materials.dbf");
  ASSERT_TRUE(cat.error.empty()) << cat.error;
  const auto row = [&cat](const char* name) -> const RimMaterial& {
    for (const RimMaterial& m : cat.rows)
      if (m.Name == name) return m;
    ADD_FAILURE() << name << " not in the catalogue";
    return cat.rows.front();
  };
  EXPECT_FALSE(Has(AllowableFor(row("БрО10Н1Ф1"), {10, 50}), AllowableFinding::Code::SpeedAboveLimit));
  const AllowableStresses a = AllowableFor(row("БрО5Ц5С5"), {8.004, 50});
  ASSERT_TRUE(Has(a, AllowableFinding::Code::SpeedAboveLimit));
  EXPECT_EQ(FindingText(a.findings.front()),
            "Скорость скольжения 8.004 м/с больше допустимой для материала венца (8 м/с)");
  EXPECT_GT(a.SigmaHd, 0.0);  // the number is still given beside the finding
}
TEST(AllowableStress, LifeAndDutyCycleGiveTheEquivalentCyclesAndFactors) {
  // 10 000 h, constant load (mode 0), wheel at 75 rev/min, a tin bronze:
  // NHE = NFE = 60·75·10000 = 4.5e7, KHL = (1e7/4.5e7)^(1/8), KFL = (1e6/4.5e7)^(1/9)
  LifeFactors f = LifeFactorsFor(10000, 75, {}, 1);
  ASSERT_TRUE(f.given);
  EXPECT_DOUBLE_EQ(f.NHE, 4.5e7);
  EXPECT_DOUBLE_EQ(f.NFE, 4.5e7);
  EXPECT_NEAR(f.KHL, 0.8286067, 1e-7);
  EXPECT_NEAR(f.KFL, 0.6551032, 1e-7);
  // applied to the catalogue allowables: БрО10Ф1 chill at 4 m/s on a hard worm
  AllowableConditions c{4, 50, 10000, 75};
  const AllowableStresses a = AllowableFor(Mat(1, 275, 200, 25), c);
  EXPECT_NEAR(a.SigmaHd, 0.8286067 * 1.0190206 * 0.9 * 275, 1e-4);
  EXPECT_NEAR(a.SigmaFd, 0.6551032 * 72, 1e-5);
  EXPECT_DOUBLE_EQ(a.NHE, 4.5e7);
  // groups 2 and 3: the contact allowable does not depend on the life
  f = LifeFactorsFor(10000, 75, {}, 2);
  EXPECT_EQ(f.KHL, 1.0);
  EXPECT_NEAR(f.KFL, 0.6551032, 1e-7);
  // without a life: factors 1, no cycles
  f = LifeFactorsFor(0, 75, {}, 1);
  EXPECT_FALSE(f.given);
  EXPECT_EQ(f.KHL, 1.0);
  EXPECT_EQ(f.KFL, 1.0);
  EXPECT_EQ(f.NHE, 0.0);
  // three steps: muH = 0.2 + 0.6^4·0.5 + 0.3^4·0.3, muF = 0.2 + 0.6^9·0.5 + 0.3^9·0.3
  DutyCycle steps;
  std::string error;
  ASSERT_TRUE(ParseDutySteps("1:0.2;0.6:0.5;0.3:0.3", steps.Steps, error)) << error;
  f = LifeFactorsFor(10000, 75, steps, 1);
  EXPECT_NEAR(f.NHE, 4.5e7 * 0.26723, 1e-3);
  EXPECT_NEAR(f.NFE, 4.5e7 * 0.2050447529, 1e-3);
  EXPECT_NEAR(f.KHL, std::pow(1e7 / (4.5e7 * 0.26723), 0.125), 1e-12);
  // long lives reach the lower limits, short ones the upper
  f = LifeFactorsFor(1e6, 1000, {}, 1);
  EXPECT_DOUBLE_EQ(f.KHL, 0.67);
  EXPECT_DOUBLE_EQ(f.KFL, 0.543);
  f = LifeFactorsFor(1, 1, {}, 1);
  EXPECT_DOUBLE_EQ(f.KHL, 1.15);
  EXPECT_DOUBLE_EQ(f.KFL, 1.0);
  // the typical modes I..V have no factors here: said, and the factors stay 1
  for (int mode = 1; mode <= 5; ++mode) {
    f = LifeFactorsFor(10000, 75, {mode, {}}, 1);
    EXPECT_FALSE(f.given);
    EXPECT_FALSE(f.error.empty());
    EXPECT_EQ(f.KHL, 1.0);
  }
}

TEST(AllowableStress, DutyStepsAsTheDataFileKeepsThem) {
  const struct {
    const char* text;
    bool ok;
    size_t steps;
  } cases[] = {
      {"", true, 0},
      {"1:1", true, 1},
      {"1:0.2;0.6:0.5;0.3:0.3", true, 3},
      {"1:0,2; 0,6:0,5; 0,3:0,3;", true, 3},
      {"1:0.2;0.6:0.5", false, 0},                        // time shares add up to 0.7
      {"1.2:1", false, 0},                                // torque share above 1
      {"0:1", false, 0},                                  // zero torque share
      {"1:0.5;x:0.5", false, 0},                          // not a number
      {"1", false, 0},                                    // no colon
      {"1:0.1;1:0.1;1:0.1;1:0.1;1:0.1;1:0.5", false, 0},  // six steps
  };
  for (const auto& c : cases) {
    std::vector<DutyStep> steps;
    std::string error;
    EXPECT_EQ(ParseDutySteps(c.text, steps, error), c.ok) << c.text;
    EXPECT_EQ(steps.size(), c.steps) << c.text;
    EXPECT_EQ(error.empty(), c.ok) << c.text;
  }
  std::vector<DutyStep> steps;
  std::string error;
  ASSERT_TRUE(ParseDutySteps("1:0.2;0.6:0.5;0.3:0.3", steps, error));
  EXPECT_EQ(DutyStepsText(steps), "1:0.2;0.6:0.5;0.3:0.3");
}

// The window's process takes the user's locale, in which the decimal separator may be a comma:
// the shares are read as every number field is, whatever the locale says.
TEST(AllowableStress, DutyStepsReadTheSameInARussianLocale) {
  std::vector<DutyStep> steps;
  std::string error;
  bool ok = false;
  {
    const korvex::testing::RussianNumericLocale russian;
    if (!russian.Set()) GTEST_SKIP() << "no ru_RU.UTF-8 locale";
    ok = ParseDutySteps("1:0.2;0.6:0.5;0.3:0,3", steps, error);
  }
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].TorqueShare, 0.6);
  EXPECT_EQ(steps[2].TimeShare, 0.3);
}

TEST(AllowableStress, PeakLimitsByGroup) {
  // tin bronze 4·σт, 0.8·σт; tin-free bronze 2·σт, 0.8·σт; cast iron 1.65·σви, 0.75·σви
  const struct {
    RimMaterial m;
    double h, f;
  } cases[] = {{Mat(1, 275, 200, 25), 800, 160},
               {Mat(2, 490, 230, 5), 460, 184},
               {Mat(3, 180, 353, 2), 582.45, 264.75}};
  for (const auto& c : cases) {
    const PeakLimits p = PeakLimitsFor(c.m);
    EXPECT_NEAR(p.SigmaHmax, c.h, 1e-9) << c.m.Group;
    EXPECT_NEAR(p.SigmaFmax, c.f, 1e-9) << c.m.Group;
  }
}

// The ends of the duty cycle's rules: the time shares add up to 1 within 0.001, five steps are
// the most, a step's torque and time shares lie in (0, 1].
TEST(AllowableStress, DutyStepsAtTheEndsOfTheirRules) {
  const struct {
    const char* text;
    bool ok;
    size_t steps;
  } cases[] = {
      {"1:0.2;0.8:0.2;0.6:0.2;0.4:0.2;0.2:0.2", true, 5},  // five steps
      {"1:0.5;0.5:0.4995", true, 2},                       // 0.9995: within 0.001 of 1
      {"1:0.5;0.5:0.5005", true, 2},                       // 1.0005
      {"1:0.5;0.5:0.498", false, 0},                       // 0.998
      {"1:0.5;0.5:0.502", false, 0},                       // 1.002
      {"1:0.5;0.5:0.45", false, 0},                        // 0.95
      {"1:0.5;1:0.5", true, 2},                            // torque share 1 twice
      {"1.0001:1", false, 0},                              // just above 1
      {"0.0001:1", true, 1},                               // just above 0
      {"1:0", false, 0},                                   // no time
  };
  for (const auto& c : cases) {
    std::vector<DutyStep> steps;
    std::string error;
    EXPECT_EQ(ParseDutySteps(c.text, steps, error), c.ok) << c.text << ": " << error;
    EXPECT_EQ(steps.size(), c.steps) << c.text;
  }
}
