#include "support/degmath.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace korvex {

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
/// The x87 unit's own tangent of x, in extended precision, where the unit is set to extended
/// precision and rounding to nearest (the quotient of sinl and cosl depends on both); false
/// otherwise, a host having changed them.
bool X87Tan(long double x, long double& t) {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  if ((control & 0x0F00) != 0x0300) return false;
  // FPTAN replaces x with its tangent and pushes 1.0, which is popped.
  asm("fptan\n\tfstp %%st(0)" : "=t"(t) : "0"(x));
  return true;
}
#endif

}  // namespace

double Tan(double x) {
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
    static_assert(sizeof(long double) >= 10, "x87 extended format");
    uint64_t mantissa = 0;  // the 64-bit significand: the 11 bits below double precision at its foot
    std::memcpy(&mantissa, &t, sizeof mantissa);
    const int below = static_cast<int>(mantissa & 0x7FF);
    constexpr int kMidpoint = 0x400, kMargin = 32;
    if (std::abs(below - kMidpoint) > kMargin) return static_cast<double>(t);
  }
#endif
  return static_cast<double>(std::sin(lx) / std::cos(lx));
}

}  // namespace korvex
