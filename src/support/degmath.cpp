// The degree maths' extended-precision functions, with shortcuts that give the same bits faster.
// This file is compiled with -ffp-contract=off (src/CMakeLists.txt): its double-double paths
// need every product and sum rounded on its own.
#include "support/degmath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The double-double paths (degmath_fused.h) and their choice when the program is loaded need
// GCC's extensions and an ELF platform's indirect functions (KORVEX_DEGMATH_FUSED).
#include "support/degmath_fused.h"

namespace korvex {

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
/// The unit is set to extended precision and rounding to nearest, as the module's extended
/// arithmetic assumes; a host may have changed either.
bool X87Extended() {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return (control & 0x0F00) == 0x0300;
}

/// The x87 unit's own tangent of x, in extended precision, where the unit is set to extended
/// precision and rounding to nearest (the quotient of sinl and cosl depends on both); false
/// otherwise, a host having changed them.
bool X87Tan(long double x, long double& t) {
  if (!X87Extended()) return false;
  // FPTAN replaces x with its tangent and pushes 1.0, which is popped.
  asm("fptan\n\tfstp %%st(0)" : "=t"(t) : "0"(x));
  return true;
}

/// atan(k/128), k = 0..512, each the library's extended arc tangent; made at the first call,
/// so that a constant of another file computed with ArcSin never meets an empty table.
const std::array<long double, 513>& ArcTanSteps() {
  static const std::array<long double, 513> steps = [] {
    std::array<long double, 513> a{};
    for (size_t k = 0; k < a.size(); ++k) a[k] = std::atan(static_cast<long double>(k) / 128);
    return a;
  }();
  return steps;
}

/// The mantissa of an extended value nearer than `margin` units of its last place to the
/// midpoint between two doubles (11 bits lie below double precision at its foot).
bool NearDoubleMidpoint(long double v, unsigned margin) {
  static_assert(sizeof(long double) >= 10, "x87 extended format");
  uint64_t mantissa = 0;
  std::memcpy(&mantissa, &v, sizeof mantissa);
  constexpr unsigned kMidpoint = 0x400;
  return ((static_cast<unsigned>(mantissa) - (kMidpoint - margin)) & 0x7FF) <= 2 * margin;
}

#endif

/// The extended chains as they stand, where the processor does not fuse multiply and add and
/// where a shortcut cannot be sure. Not inlined into the shortcuts: their x87 code would keep
/// the argument in memory, on the shortcut's path too.
__attribute__((noinline)) double DegToRadExtended(double x) {
  return static_cast<double>(x * kDegToRadFactor);
}
__attribute__((noinline)) double RadToDegExtended(double x) {
  return static_cast<double>(x / kDegToRadFactor);
}
__attribute__((noinline)) double ArcSinExtended(double x);
__attribute__((noinline)) double TanExtended(double x);

}  // namespace

namespace {

double ArcSinExtended(double x) {
  constexpr double kHalfPi = 1.5707963267948966;
  if (x >= 1.0) return kHalfPi;
  if (x <= -1.0) return -kHalfPi;
  const long double lx = x;
  const long double t = lx / std::sqrt(1.0L - lx * lx);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // The library's extended arc tangent is the unit's FPATAN, some 55 ns. For |t| <= 4 it is
  // taken here from a table and a short series, some 15 ns:
  //   atan t = atan c + atan r,  c = k/128 nearest to t,  r = (t - c) / (1 + t c),  |r| <= 2^-8,
  //   atan r = r - r^3/3 + r^5/5 - r^7/7 to within r^9/9 < 2^-67 r.
  // atan c is FPATAN's own value (within a unit of extended's last place), r and the series
  // carry a few roundings of extended arithmetic, so the sum lies within 3 units of the last
  // place of atan t, FPATAN's value within 1 (measured over 10^7 arguments: within 1 of each
  // other). Wherever the sum lies farther than 32 such units from the midpoint between two
  // doubles both round to the same double; nearer (about 3 in 100 arguments), for |t| > 4, for
  // results that would round to a subnormal double and with the unit in another precision or
  // rounding, FPATAN's value is taken as it stands.
  const double d = static_cast<double>(t), ad = std::fabs(d);
  if (ad >= 0x1p-500 && ad <= 4.0 && X87Extended()) {
    const int k = static_cast<int>(ad * 128 + 0.5);  // in SSE: the x87 unit's mode stays
    const long double at = std::fabs(t), c = k * (1.0L / 128);
    const long double r = (at - c) / (1.0L + at * c);
    const long double r2 = r * r;
    constexpr long double k3 = 1.0L / 3, k5 = 1.0L / 5, k7 = 1.0L / 7;
    long double y = ArcTanSteps()[static_cast<size_t>(k)] + (r - r * r2 * (k3 - r2 * (k5 - r2 * k7)));
    if (!NearDoubleMidpoint(y, 32)) return static_cast<double>(std::signbit(d) ? -y : y);
  }
#endif
  return static_cast<double>(std::atan(t));
}

double TanExtended(double x) {
  if (x == 0) return x;  // sin(+-0) / cos(0) = +-0
  const long double lx = x;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // The quotient of the library's extended sine and cosine costs some 160 ns; the unit's FPTAN
  // some 20 ns. The two extended values lie within 2 units of their last place of each other
  // (measured over 2*10^7 arguments of this range), so wherever FPTAN's value lies farther than
  // 32 such units from the midpoint between two doubles, both round to the same double. Nearer
  // to a midpoint (about 3 in 100 arguments), and outside the range where FPTAN reduces its
  // argument exactly enough, the quotient is computed as it stands.
  const double ax = std::fabs(x);
  long double t = 0;
  if (ax >= 0x1p-500 && ax <= 1.25 && X87Tan(lx, t)) {
    if (!NearDoubleMidpoint(t, 32)) return static_cast<double>(t);
  }
#endif
  return static_cast<double>(std::sin(lx) / std::cos(lx));
}

}  // namespace

double CubeAsPower(double base) {
  const long double lb = base;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // The library's extended exp and ln cost some 60 ns; two extended products some 3 ns. For a
  // base within 0.5..1 (the cosines the calculations raise to the third power) the product
  // lies within 2 units of extended's last place of the cube, exp(3 ln b) within a few more
  // (the error of ln b grows by 3 |ln b| < 2.1 in the exponential; measured over 10^7
  // arguments: within 5 of each other). Wherever the product lies farther than 32 such units
  // from the midpoint between two doubles, both round to the same double; nearer (about 3 in
  // 100 arguments) and for other bases, exp(3 ln b) is computed as it stands.
  if (base >= 0.5 && base <= 1 && X87Extended()) {
    const long double cube = lb * lb * lb;
    if (!NearDoubleMidpoint(cube, 32)) return static_cast<double>(cube);
  }
#endif
  return static_cast<double>(std::exp(3.0L * std::log(lb)));
}

#if KORVEX_DEGMATH_FUSED
// Where the processor fuses multiply and add, the four functions below take the double-double
// paths first (chosen once, when the program is loaded): ArcSin some 12 ns against 24 for the
// extended table path and 65 for the extended chain (one call after another: 29 against 67),
// Tan some 14 against 21 for FPTAN, the degree conversions one fused product against a round
// trip through the x87 unit (some 2 ns against 6 one after another).
namespace {

__attribute__((target("fma"))) double ArcSinFused(double x) {
  double quick = 0;
  if (fused::ModesHold() && fused::QuickArcSin(x, quick)) return quick;
  return ArcSinExtended(x);
}

__attribute__((target("fma"))) double TanFused(double x) {
  double quick = 0;
  if (fused::ModesHold() && fused::QuickTan(x, quick)) return quick;
  return TanExtended(x);
}

__attribute__((target("fma"))) double DegToRadFused(double x) {
  double quick = 0;
  if (fused::ModesHold() && fused::QuickDegToRad(x, quick)) return quick;
  return DegToRadExtended(x);
}

__attribute__((target("fma"))) double RadToDegFused(double x) {
  double quick = 0;
  if (fused::ModesHold() && fused::QuickRadToDeg(x, quick)) return quick;
  return RadToDegExtended(x);
}

using Unary = double (*)(double);
Unary Pick(Unary fused, Unary extended) {
  __builtin_cpu_init();  // resolvers run before the constructors that would do it
  return __builtin_cpu_supports("fma") ? fused : extended;
}

}  // namespace

extern "C" {
static Unary korvex_pick_arcsin() { return Pick(ArcSinFused, ArcSinExtended); }
static Unary korvex_pick_tan() { return Pick(TanFused, TanExtended); }
static Unary korvex_pick_deg_to_rad() { return Pick(DegToRadFused, DegToRadExtended); }
static Unary korvex_pick_rad_to_deg() { return Pick(RadToDegFused, RadToDegExtended); }
}

double ArcSin(double x) __attribute__((ifunc("korvex_pick_arcsin")));
double Tan(double x) __attribute__((ifunc("korvex_pick_tan")));
double DegToRad(double x) __attribute__((ifunc("korvex_pick_deg_to_rad")));
double RadToDeg(double x) __attribute__((ifunc("korvex_pick_rad_to_deg")));
#else
double ArcSin(double x) { return ArcSinExtended(x); }
double Tan(double x) { return TanExtended(x); }
double DegToRad(double x) { return DegToRadExtended(x); }
double RadToDeg(double x) { return RadToDegExtended(x); }
#endif

}  // namespace korvex
