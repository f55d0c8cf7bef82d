// Allowable stresses of the rim at the sliding speed against hand-worked values. The laws are
// those of the Russian design method for worm gears (Иванов «Детали машин»; Дунаев, Леликов
// «Конструирование узлов и деталей машин»); the expected numbers below were worked out by hand
// from those laws (Cv = 1.66·Vs^-0.352 gives 0.8835 at 6 m/s and 0.7984 at 8 m/s, the handbook
// table of Cv reads 0.88 and 0.80 there).

#include <gtest/gtest.h>

#include "materials/allowable_stress.h"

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

  // БрО10Н1Ф1 centrifugal at 8 m/s over that life: 0.828607·0.79840·0.9·285 and
  // 0.655103·(0.25·165 + 0.08·285)
  const AllowableStresses a = AllowableFor(Mat(1, 285, 165, 25), {8, 50, 10000, 75});
  EXPECT_NEAR(a.SigmaHd, 169.690, 5e-4);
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
            "Скорость скольжения 3 м/с больше допустимой для материалов группы 3 (2 м/с)");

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
