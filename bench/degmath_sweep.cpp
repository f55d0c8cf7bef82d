// korvex_degmath_sweep: the shortcuts of Tan, ArcSin, DegToRad and RadToDeg against the
// extended-precision chains they stand in for, over 10^7 arguments of each range the
// calculations use (two ranges for the first three, and any magnitude for the conversions), as
// the functions take them and as the geometry takes them inlined (degmath_fused.h), and the
// chains against 113-bit values: the bits must agree everywhere, and the chains' own errors must
// stay inside the bounds the shortcuts' guards assume (2^-61 of the value for the tangent,
// 2^-60.3 for the arc sine, 2^-64 for the conversions). Also sin and cos against sincos, which
// the compiler calls for the two of one argument. Prints the figures; exits 1 on a difference or
// an error beyond its bound.
//   build/bench/korvex_degmath_sweep [ARGUMENTS_PER_RANGE]
//   build/bench/korvex_degmath_sweep --tables    (prints the step tables of degmath_fused.h)
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "support/degmath.h"
#include "support/degmath_fused.h"

namespace {

using namespace korvex;

double TanChain(double x) {
  const long double lx = x;
  return static_cast<double>(std::sin(lx) / std::cos(lx));
}

long double TanChainExtended(double x) {
  const long double lx = x;
  return std::sin(lx) / std::cos(lx);
}

double ArcSinChain(double x) {
  if (x >= 1.0) return 1.5707963267948966;
  if (x <= -1.0) return -1.5707963267948966;
  const long double lx = x;
  return static_cast<double>(std::atan(lx / std::sqrt(1.0L - lx * lx)));
}

long double ArcSinChainExtended(double x) {
  const long double lx = x;
  return std::atan(lx / std::sqrt(1.0L - lx * lx));
}

double DegToRadChain(double x) { return static_cast<double>(x * kDegToRadFactor); }
long double DegToRadChainExtended(double x) { return x * kDegToRadFactor; }
double RadToDegChain(double x) { return static_cast<double>(x / kDegToRadFactor); }
long double RadToDegChainExtended(double x) { return x / kDegToRadFactor; }
__float128 TimesFactor(__float128 x) { return x * static_cast<__float128>(kDegToRadFactor); }
__float128 OverFactor(__float128 x) { return x / static_cast<__float128>(kDegToRadFactor); }

void PrintPair(__float128 v, const char* sep) {
  const double hi = static_cast<double>(v), lo = static_cast<double>(v - hi);
  std::printf("%a, %a%s", hi, lo, sep);
}

void PrintTables() {
  std::printf("asin(k/64), sqrt(1 - (k/64)^2):\n");
  for (int k = 0; k <= 62; ++k) {
    const __float128 c = static_cast<__float128>(k) / 64;
    std::printf("    {");
    PrintPair(asinq(c), ", ");
    PrintPair(sqrtq(1 - c * c), "},\n");
  }
  std::printf("tan(k/64):\n");
  for (int k = 0; k <= 80; ++k) {
    std::printf("    {");
    PrintPair(tanq(static_cast<__float128>(k) / 64), "},\n");
  }
  std::printf("1 / kDegToRadFactor: ");
  PrintPair(1 / static_cast<__float128>(kDegToRadFactor), "\n");
}

struct Tally {
  long arguments = 0, differ = 0;
  double worstChainError = 0;  ///< of the extended chain against the 113-bit value, relatively
};

/// Runs `n` arguments drawn by `draw` through `fast` and `chain`, and the chain's extended value
/// against `exact`.
Tally Sweep(long n, const std::function<double(std::mt19937_64&)>& draw, double (*fast)(double),
            double (*chain)(double), long double (*chainExtended)(double), __float128 (*exact)(__float128),
            const char* what) {
  std::mt19937_64 rng(20270101);
  Tally t;
  for (long i = 0; i < n; ++i) {
    const double x = draw(rng);
    ++t.arguments;
    const double a = fast(x), b = chain(x);
    if (std::memcmp(&a, &b, sizeof a) != 0 && ++t.differ <= 5)
      std::printf("  %s(%a): %a, the chain %a\n", what, x, a, b);
    const __float128 e = exact(x);
    if (e != 0) {
      const double err = std::fabs(static_cast<double>((static_cast<__float128>(chainExtended(x)) - e) / e));
      if (err > t.worstChainError) t.worstChainError = err;
    }
  }
  return t;
}

#if KORVEX_DEGMATH_FUSED
// The shortcuts as the geometry takes them, inlined after one check (degmath_fused.h).
__attribute__((target("fma"), noinline)) double InlineTan(double x) { return fused::Tan(x); }
__attribute__((target("fma"), noinline)) double InlineArcSin(double x) { return fused::ArcSin(x); }
__attribute__((target("fma"), noinline)) double InlineDegToRad(double x) { return fused::DegToRad(x); }
__attribute__((target("fma"), noinline)) double InlineRadToDeg(double x) { return fused::RadToDeg(x); }
__attribute__((target("fma"), noinline)) double InlineArcSinDeg(double x) { return fused::ArcSinDeg(x); }
double ArcSinDegChain(double x) { return RadToDegChain(ArcSinChain(x)); }
long double ArcSinDegChainExtended(double x) { return RadToDegChainExtended(ArcSinChain(x)); }
__float128 ArcSinDegExact(__float128 x) { return OverFactor(asinq(x)); }
#endif

/// sin and cos of one argument against sincos: the geometry takes them through sincos (the
/// compiler merges the two calls) and must get sin's and cos's bits.
long SinCosDiffer(long n) {
  std::mt19937_64 rng(20270102);
  std::uniform_real_distribution<double> radians(-3.2, 3.2);
  long differ = 0;
  double (*volatile sinOf)(double) = std::sin;
  double (*volatile cosOf)(double) = std::cos;
  for (long i = 0; i < n; ++i) {
    const double x = radians(rng);
    double s = 0, c = 0;
    sincos(x, &s, &c);
    const double s1 = sinOf(x), c1 = cosOf(x);
    if (std::memcmp(&s, &s1, sizeof s) != 0 || std::memcmp(&c, &c1, sizeof c) != 0) ++differ;
  }
  return differ;
}

/// A double of any magnitude from 2^-1000 to the largest, either sign.
double AnyMagnitude(std::mt19937_64& r) {
  const double mantissa = std::uniform_real_distribution<double>(1, 2)(r);
  const int exponent = std::uniform_int_distribution<int>(-1000, 1023)(r);
  return (r() & 1 ? -1 : 1) * std::ldexp(mantissa, exponent);
}

bool Report(const char* what, const Tally& t, double bound) {
  const bool ok = t.differ == 0 && t.worstChainError < bound;
  std::printf("%-44s %10ld arguments, %ld differ; chain within 2^%.1f (bound 2^%.1f)%s\n", what, t.arguments,
              t.differ, std::log2(t.worstChainError), std::log2(bound), ok ? "" : "  FAILED");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--tables") {
    PrintTables();
    return 0;
  }
  const long n = argc > 1 ? std::atol(argv[1]) : 10000000;
  const double kTanBound = std::exp2(-61.0), kArcSinBound = std::exp2(-60.3);
  bool ok = true;
  // Tangents of angles up to 71.6 degrees: any value, and angles typed in degrees to 4 decimals.
  std::uniform_real_distribution<double> tanRange(-1.25, 1.25), degrees(0, 71.6);
  ok &= Report(
      "Tan, |x| <= 1.25",
      Sweep(
          n, [&](std::mt19937_64& r) { return tanRange(r); }, Tan, TanChain, TanChainExtended, tanq, "Tan"),
      kTanBound);
  ok &= Report("Tan, degrees to 4 decimals",
               Sweep(
                   n, [&](std::mt19937_64& r) { return DegToRad(std::round(degrees(r) * 1e4) / 1e4); }, Tan,
                   TanChain, TanChainExtended, tanq, "Tan"),
               kTanBound);
  // Arc sines of quotients up to 0.96, any value, and sines of angles typed in degrees.
  std::uniform_real_distribution<double> sinRange(-0.96, 0.96), angles(0, 73.7);
  ok &= Report("ArcSin, |x| <= 0.96",
               Sweep(
                   n, [&](std::mt19937_64& r) { return sinRange(r); }, ArcSin, ArcSinChain,
                   ArcSinChainExtended, asinq, "ArcSin"),
               kArcSinBound);
  ok &= Report("ArcSin, sines of degrees to 4 decimals",
               Sweep(
                   n, [&](std::mt19937_64& r) { return SinDeg(std::round(angles(r) * 1e4) / 1e4); }, ArcSin,
                   ArcSinChain, ArcSinChainExtended, asinq, "ArcSin"),
               kArcSinBound);
  // The degree conversions: angles up to 360 degrees, any and typed to 4 decimals, and the
  // radians the arc functions return. The extended product and quotient round once more than
  // the exact value, so the chain lies within half a unit of extended's last place, 2^-64.
  const double kConversionBound = std::exp2(-64.0) * (1 + 1e-12);
  std::uniform_real_distribution<double> anyDegrees(-360, 360), radians(-3.2, 3.2);
  ok &= Report("DegToRad, |x| <= 360",
               Sweep(
                   n, [&](std::mt19937_64& r) { return anyDegrees(r); }, DegToRad, DegToRadChain,
                   DegToRadChainExtended, TimesFactor, "DegToRad"),
               kConversionBound);
  ok &= Report("DegToRad, degrees to 4 decimals",
               Sweep(
                   n, [&](std::mt19937_64& r) { return std::round(anyDegrees(r) * 1e4) / 1e4; }, DegToRad,
                   DegToRadChain, DegToRadChainExtended, TimesFactor, "DegToRad"),
               kConversionBound);
  ok &= Report("RadToDeg, |x| <= 3.2",
               Sweep(
                   n, [&](std::mt19937_64& r) { return radians(r); }, RadToDeg, RadToDegChain,
                   RadToDegChainExtended, OverFactor, "RadToDeg"),
               kConversionBound);
  // Any magnitude: above 2^900 the conversions take no range test (the product of the quotient
  // conversion overflows near the top). The chains' error is not looked at here.
  const double kAnyBound = 1;
  ok &=
      Report("DegToRad, any magnitude",
             Sweep(n, AnyMagnitude, DegToRad, DegToRadChain, DegToRadChainExtended, TimesFactor, "DegToRad"),
             kAnyBound);
  ok &= Report("RadToDeg, any magnitude",
               Sweep(n, AnyMagnitude, RadToDeg, RadToDegChain, RadToDegChainExtended, OverFactor, "RadToDeg"),
               kAnyBound);
#if KORVEX_DEGMATH_FUSED
  if (fused::Ready()) {
    ok &= Report("inlined Tan, |x| <= 1.25",
                 Sweep(
                     n, [&](std::mt19937_64& r) { return tanRange(r); }, InlineTan, TanChain,
                     TanChainExtended, tanq, "Tan"),
                 kTanBound);
    ok &= Report("inlined ArcSin, |x| <= 0.96",
                 Sweep(
                     n, [&](std::mt19937_64& r) { return sinRange(r); }, InlineArcSin, ArcSinChain,
                     ArcSinChainExtended, asinq, "ArcSin"),
                 kArcSinBound);
    ok &= Report(
        "inlined ArcSinDeg, |x| <= 1.01",
        Sweep(
            n, [&](std::mt19937_64& r) { return std::uniform_real_distribution<double>(-1.01, 1.01)(r); },
            InlineArcSinDeg, ArcSinDegChain, ArcSinDegChainExtended, ArcSinDegExact, "ArcSinDeg"),
        kAnyBound);
    ok &= Report(
        "inlined DegToRad, any magnitude",
        Sweep(n, AnyMagnitude, InlineDegToRad, DegToRadChain, DegToRadChainExtended, TimesFactor, "DegToRad"),
        kAnyBound);
    ok &= Report(
        "inlined RadToDeg, any magnitude",
        Sweep(n, AnyMagnitude, InlineRadToDeg, RadToDegChain, RadToDegChainExtended, OverFactor, "RadToDeg"),
        kAnyBound);
  } else {
    std::printf("the inlined shortcuts cannot be taken here (no fused multiply-add or other modes)\n");
  }
#endif
  const long sinCosDiffer = SinCosDiffer(n);
  std::printf("%-44s %10ld arguments, %ld differ%s\n", "sin, cos against sincos", n, sinCosDiffer,
              sinCosDiffer == 0 ? "" : "  FAILED");
  ok &= sinCosDiffer == 0;
  return ok ? 0 : 1;
}
