#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "support/degmath.h"
#include "support/degmath_fused.h"

using namespace korvex;

TEST(DegMath, ClampedInverseFunctions) {
  EXPECT_EQ(ArcSinDeg(1.0), 90.0);
  EXPECT_EQ(ArcSinDeg(1.0001), 90.0);
  EXPECT_EQ(ArcSinDeg(-3.0), -90.0);
  EXPECT_EQ(ArcSin(1.0), 1.5707963267948966);
  EXPECT_EQ(ArcCosDeg(-1.0), 180.0);
  EXPECT_EQ(ArcCosDeg(1.0), 0.0);
  EXPECT_EQ(ArcCosDeg(7.0), 0.0);
  EXPECT_NEAR(ArcSinDeg(0.5), 30.0, 1e-13);
  EXPECT_NEAR(ArcCosDeg(0.5), 60.0, 1e-13);
}

TEST(DegMath, Tangents) {
  EXPECT_DOUBLE_EQ(ArcTanDeg(1.0), 45.0);
  EXPECT_NEAR(TanDeg(45.0), 1.0, 1e-15);
  EXPECT_NEAR(SinDeg(30.0), 0.5, 1e-15);
  EXPECT_NEAR(CosDeg(60.0), 0.5, 1e-15);
  EXPECT_DOUBLE_EQ(RadToDeg(DegToRad(20.0)), 20.0);
}

TEST(DegMath, IntPowerRepeatsTheOperation) {
  EXPECT_EQ(IntPower(10, 4), 10000.0);
  // 10^-3 is three divisions, each rounded, not the double nearest to 0.001 formed at once.
  EXPECT_EQ(IntPower(10, -3), 1.0 / 10 / 10 / 10);
  EXPECT_EQ(IntPower(10, -6), 1.0 / 10 / 10 / 10 / 10 / 10 / 10);
  EXPECT_EQ(IntPower(0, 0), 1.0);
  EXPECT_EQ(IntPower(2.5, 0), 1.0);
  EXPECT_EQ(IntPower(-2, 3), -8.0);
}

TEST(DegMath, PowerAndMinMax) {
  EXPECT_NEAR(Power(2, 0.5), std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(Power(3.7, 3), 3.7 * 3.7 * 3.7, 1e-12);
  EXPECT_EQ(MaxFloat(2.5, 2.5), 2.5);
  EXPECT_EQ(MinFloat(2.5, 2.5), 2.5);
  EXPECT_EQ(MaxFloat(-1, 3), 3);
  EXPECT_EQ(MinFloat(-1, 3), -1);
  EXPECT_EQ(MinInt(4, -4), -4);
}

// The tangent takes a shortcut where it can prove the result: whatever the argument, the bits
// must be those of the extended quotient sin x / cos x rounded to double.
TEST(DegMath, TanGivesTheBitsOfTheExtendedQuotient) {
  auto quotient = [](double x) {
    const long double lx = x;
    return static_cast<double>(std::sin(lx) / std::cos(lx));
  };
  std::mt19937_64 rng(20261225);
  std::uniform_real_distribution<double> any(-1.6, 1.6);
  std::vector<double> xs = {0.0,
                            -0.0,
                            1e-300,
                            0x1p-500,
                            0x1p-501,
                            1.25,
                            std::nextafter(1.25, 2.0),
                            -1.25,
                            0.7853981633974483,
                            1.5707963267948966,
                            3.0,
                            -40.0,
                            1e10};
  for (int i = 0; i < 3000000; ++i) {
    double x = any(rng);
    if (i % 5 == 0) x = std::ldexp(x, -static_cast<int>(rng() % 60));
    if (i % 7 == 0) x = DegToRad(std::round(RadToDeg(x) * 1e4) / 1e4);  // angles typed in degrees
    xs.push_back(x);
  }
  int differ = 0;
  for (double x : xs) {
    const double a = Tan(x), b = quotient(x);
    if (std::memcmp(&a, &b, sizeof a) != 0 && ++differ <= 5)
      ADD_FAILURE() << "x = " << x << ": " << a << " against " << b;
  }
  EXPECT_EQ(differ, 0);
}

// The arc sine's arc tangent and the cube take shortcuts where they can prove the result: the
// bits must be those of the extended chains rounded to double, whatever the argument.
TEST(DegMath, ArcSinGivesTheBitsOfTheExtendedChain) {
  auto chain = [](double x) {
    if (x >= 1.0) return 1.5707963267948966;
    if (x <= -1.0) return -1.5707963267948966;
    const long double lx = x;
    return static_cast<double>(std::atan(lx / std::sqrt(1.0L - lx * lx)));
  };
  std::mt19937_64 rng(20270101);
  std::uniform_real_distribution<double> any(-1.0, 1.0);
  std::vector<double> xs = {0.0,
                            -0.0,
                            1e-300,
                            0x1p-500,
                            0x1p-501,
                            1.0,
                            -1.0,
                            std::nextafter(1.0, 0.0),
                            0.5,
                            0.7071067811865476,
                            0.9701425001453319,
                            0.9701425001453320,
                            2.0};
  for (int i = 0; i < 3000000; ++i) {
    double x = any(rng);
    if (i % 5 == 0) x = std::ldexp(x, -static_cast<int>(rng() % 60));
    if (i % 11 == 0)
      x = std::copysign(1 - std::ldexp(std::fabs(x), -static_cast<int>(rng() % 40)), x);  // near 1
    if (i % 7 == 0)
      x = std::sin(DegToRad(std::round(RadToDeg(std::asin(x)) * 1e4) / 1e4));  // angles in degrees
    xs.push_back(x);
  }
  int differ = 0;
  for (double x : xs) {
    const double a = ArcSin(x), b = chain(x);
    if (std::memcmp(&a, &b, sizeof a) != 0 && ++differ <= 5)
      ADD_FAILURE() << "x = " << x << ": " << a << " against " << b;
  }
  EXPECT_EQ(differ, 0);
}

// The degree conversions take a shortcut where they can prove the result: the bits must be those
// of the extended product and quotient rounded to double, whatever the argument.
TEST(DegMath, ConversionsGiveTheBitsOfTheExtendedProductAndQuotient) {
  auto toRadians = [](double x) { return static_cast<double>(x * kDegToRadFactor); };
  auto toDegrees = [](double x) { return static_cast<double>(x / kDegToRadFactor); };
  std::mt19937_64 rng(20270103);
  std::uniform_real_distribution<double> any(-360.0, 360.0);
  std::vector<double> xs = {0.0,    -0.0,     1e-300, 0x1p-900, 0x1p-901, 0x1p900, 0x1p901,  -0x1p901,  1e308,
                            -1e308, 4.9e-324, 20.0,   26.5667,  90.0,     180.0,   INFINITY, -INFINITY, NAN};
  for (int i = 0; i < 2000000; ++i) {
    double x = any(rng);
    if (i % 5 == 0) x = std::ldexp(x, -static_cast<int>(rng() % 60));
    if (i % 7 == 0) x = std::round(x * 1e4) / 1e4;  // angles typed in degrees
    xs.push_back(x);
  }
  int differ = 0;
  for (double x : xs) {
    const double a = DegToRad(x), b = toRadians(x), c = RadToDeg(x), d = toDegrees(x);
    if ((std::memcmp(&a, &b, sizeof a) != 0 || std::memcmp(&c, &d, sizeof c) != 0) && ++differ <= 5)
      ADD_FAILURE() << "x = " << x << ": " << a << " against " << b << ", " << c << " against " << d;
  }
  EXPECT_EQ(differ, 0);
}

TEST(DegMath, CubeGivesTheBitsOfTheExtendedPower) {
  auto chain = [](double b) {
    return static_cast<double>(std::exp(3.0L * std::log(static_cast<long double>(b))));
  };
  std::mt19937_64 rng(20270102);
  std::uniform_real_distribution<double> any(0.3, 1.2), angle(0.0, 1.2);
  std::vector<double> bs = {0.5, std::nextafter(0.5, 0.0), 1.0, std::nextafter(1.0, 2.0), 1e-300, 7.0, 1e10};
  for (int i = 0; i < 3000000; ++i)
    bs.push_back(i % 2 ? any(rng) : std::cos(angle(rng)));  // cosines of lead angles
  int differ = 0;
  for (double b : bs) {
    const double a = Power(b, 3), c = chain(b);
    if (std::memcmp(&a, &c, sizeof a) != 0 && ++differ <= 5)
      ADD_FAILURE() << "b = " << b << ": " << a << " against " << c;
  }
  EXPECT_EQ(differ, 0);
}

#if KORVEX_DEGMATH_FUSED
// The shortcuts as the geometry takes them, inlined after one check for a whole run, against the
// functions they stand in for: every bit, over the ranges of their tests and the edges.
namespace {
using Unary = double (*)(double);
__attribute__((target("fma"), noinline)) double InlineDegToRad(double x) { return fused::DegToRad(x); }
__attribute__((target("fma"), noinline)) double InlineRadToDeg(double x) { return fused::RadToDeg(x); }
__attribute__((target("fma"), noinline)) double InlineArcSin(double x) { return fused::ArcSin(x); }
__attribute__((target("fma"), noinline)) double InlineTan(double x) { return fused::Tan(x); }
__attribute__((target("fma"), noinline)) double InlineArcSinDeg(double x) { return fused::ArcSinDeg(x); }
__attribute__((target("fma"), noinline)) double InlineArcCosDeg(double x) { return fused::ArcCosDeg(x); }
__attribute__((target("fma"), noinline)) double InlineTanDeg(double x) { return fused::TanDeg(x); }
}  // namespace

TEST(DegMath, InlinedShortcutsGiveTheBitsOfTheFunctions) {
  if (!fused::Ready()) GTEST_SKIP() << "no fused multiply-add here";
  struct Case {
    const char* name;
    Unary inlined, function;
    double range;  ///< arguments drawn from -range..range
  };
  const Case cases[] = {
      {"DegToRad", InlineDegToRad, [](double x) { return DegToRad(x); }, 400},
      {"RadToDeg", InlineRadToDeg, [](double x) { return RadToDeg(x); }, 4},
      {"ArcSin", InlineArcSin, [](double x) { return ArcSin(x); }, 1.01},
      {"Tan", InlineTan, [](double x) { return Tan(x); }, 1.3},
      {"ArcSinDeg", InlineArcSinDeg, [](double x) { return ArcSinDeg(x); }, 1.01},
      {"ArcCosDeg", InlineArcCosDeg, [](double x) { return ArcCosDeg(x); }, 1.01},
      {"TanDeg", InlineTanDeg, [](double x) { return TanDeg(x); }, 75},
  };
  const double edges[] = {0.0,       -0.0, 0x1p-500, 0x1p-501, 0x1p-900, 0x1p-901, 0.96,
                          1.25,      1.0,  -1.0,     1e308,    -1e308,   4.9e-324, INFINITY,
                          -INFINITY, NAN,  0x1p900,  0x1p901,  3e306,    -3e306};
  std::mt19937_64 rng(20270104);
  for (const Case& c : cases) {
    std::uniform_real_distribution<double> any(-c.range, c.range);
    int differ = 0;
    for (int i = 0; i < 300000 + static_cast<int>(std::size(edges)); ++i) {
      double x = i < static_cast<int>(std::size(edges)) ? edges[i] : any(rng);
      if (i % 5 == 0) x = std::ldexp(x, -static_cast<int>(rng() % 60));
      const double a = c.inlined(x), b = c.function(x);
      if (std::memcmp(&a, &b, sizeof a) != 0 && ++differ <= 3)
        ADD_FAILURE() << c.name << "(" << x << "): " << a << " against " << b;
    }
    EXPECT_EQ(differ, 0) << c.name;
  }
}
#endif
