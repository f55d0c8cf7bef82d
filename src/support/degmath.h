#pragma once
// Degree-based trigonometry, powers, minimum and maximum used by every calculation.
// Angles are decimal degrees except where a name says radians; every result is a double, each
// rounded to double before it is returned (steps inside one function may be wider). The short
// ones are defined here, inline, since the calculations call them dozens of times per run; the
// degree conversions, the tangent and the arc sine in degmath.cpp, with shortcuts that give the
// same bits.

#include <cmath>

namespace korvex {

constexpr long double kDegToRadFactor = 0.017453292519943295769L;  ///< pi / 180, extended

/// radians -> degrees: x / kDegToRadFactor in extended precision, rounded to double
double RadToDeg(double x);
/// degrees -> radians: x * kDegToRadFactor in extended precision, rounded to double
double DegToRad(double x);
inline double MaxFloat(double a, double b) { return a >= b ? a : b; }
inline double MinFloat(double a, double b) { return a <= b ? a : b; }
inline int MinInt(int a, int b) { return a <= b ? a : b; }

/// base^n by repeated multiplication (n > 0) or division (n < 0), each step rounded to double,
/// so IntPower(10, -3) == 1.0 / 10 / 10 / 10. IntPower(x, 0) == 1 for any x, 0 included.
/// A power with a fixed exponent is a constant of the same value, worked out by the compiler.
constexpr double IntPower(double base, int n) {
  double r = 1.0;
  if (n > 0) {
    for (int i = 0; i < n; ++i) r *= base;
  } else if (n < 0) {
    // n may be INT_MIN: count in a wider type.
    for (long long i = 0; i < -static_cast<long long>(n); ++i) r /= base;
  }
  return r;
}
/// Power(base, 3), the bits of the extended exp(3 * ln(base)) rounded to double.
double CubeAsPower(double base);
/// exp(exponent * ln(base)); base must be > 0 (the callers guarantee it).
inline double Power(double base, double exponent) {
  if (exponent == 3) return CubeAsPower(base);
  return static_cast<double>(
      std::exp(static_cast<long double>(exponent) * std::log(static_cast<long double>(base))));
}

/// sin x / cos x in extended precision, rounded to double; x in radians.
double Tan(double x);
/// radians; x >= 1 gives pi/2 and x <= -1 gives -pi/2 exactly, otherwise the extended
/// arctan(x / sqrt(1 - x^2)) rounded to double
double ArcSin(double x);
/// pi/2 - ArcSin(x), radians, clamped like ArcSin
inline double ArcCos(double x) { return 1.5707963267948966 - ArcSin(x); }

inline double CosDeg(double x) { return std::cos(DegToRad(x)); }
inline double SinDeg(double x) { return std::sin(DegToRad(x)); }
inline double TanDeg(double x) { return Tan(DegToRad(x)); }
/// degrees, clamped to +-90
inline double ArcSinDeg(double x) { return RadToDeg(ArcSin(x)); }
/// degrees, clamped to 0..180
inline double ArcCosDeg(double x) { return RadToDeg(ArcCos(x)); }
/// degrees, atan2(x, 1)
inline double ArcTanDeg(double x) { return RadToDeg(std::atan2(x, 1.0)); }

}  // namespace korvex
