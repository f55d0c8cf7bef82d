#pragma once
// Degree-based trigonometry, powers, minimum and maximum used by every calculation.
// Angles are decimal degrees except where a name says radians; every result is a double.

namespace korvex {

constexpr long double kDegToRadFactor = 0.017453292519943295769L;  ///< pi / 180, extended

double RadToDeg(double x);  ///< radians -> degrees
double DegToRad(double x);  ///< degrees -> radians
double MaxFloat(double a, double b);
double MinFloat(double a, double b);
int MinInt(int a, int b);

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
/// exp(exponent * ln(base)); base must be > 0 (the callers guarantee it).
double Power(double base, double exponent);

double Tan(double x);     ///< sin x / cos x, x in radians
double ArcSin(double x);  ///< radians; x >= 1 gives pi/2 and x <= -1 gives -pi/2 exactly
double ArcCos(double x);  ///< pi/2 - ArcSin(x), radians, clamped like ArcSin

double CosDeg(double x);
double SinDeg(double x);
double TanDeg(double x);
double ArcSinDeg(double x);  ///< degrees, clamped to +-90
double ArcCosDeg(double x);  ///< degrees, clamped to 0..180
double ArcTanDeg(double x);  ///< degrees, atan2(x, 1)

}  // namespace korvex
