#include "support/degmath.h"

#include <cmath>

namespace korvex {

double RadToDeg(double x) { return static_cast<double>(x / kDegToRadFactor); }
double DegToRad(double x) { return static_cast<double>(x * kDegToRadFactor); }
double MaxFloat(double a, double b) { return a >= b ? a : b; }
double MinFloat(double a, double b) { return a <= b ? a : b; }
int MinInt(int a, int b) { return a <= b ? a : b; }

double Power(double base, double exponent) {
  return static_cast<double>(
      std::exp(static_cast<long double>(exponent) * std::log(static_cast<long double>(base))));
}

double Tan(double x) {
  const long double lx = x;
  return static_cast<double>(std::sin(lx) / std::cos(lx));
}

double ArcSin(double x) {
  constexpr double kHalfPi = 1.5707963267948966;
  if (x >= 1.0) return kHalfPi;
  if (x <= -1.0) return -kHalfPi;
  const long double lx = x;
  return static_cast<double>(std::atan(lx / std::sqrt(1.0L - lx * lx)));
}

double ArcCos(double x) { return 1.5707963267948966 - ArcSin(x); }

double CosDeg(double x) { return std::cos(DegToRad(x)); }
double SinDeg(double x) { return std::sin(DegToRad(x)); }
double TanDeg(double x) { return Tan(DegToRad(x)); }
double ArcSinDeg(double x) { return RadToDeg(ArcSin(x)); }
double ArcCosDeg(double x) { return RadToDeg(ArcCos(x)); }
double ArcTanDeg(double x) { return RadToDeg(std::atan2(x, 1.0)); }

}  // namespace korvex
