#include "thermal/worm_stiffness.h"

#include <cmath>
#include <numbers>

namespace korvex {

double WormDeflectionLimit(double m, int wormHrc) {
  return (wormHrc >= kHardenedWormHrc ? kDeflectionShareHardened : kDeflectionShareSoft) * m;
}

double WormReducedInertia(double df1, double da1) {
  return std::numbers::pi * std::pow(df1, 4) / 64 * (0.375 + 0.625 * da1 / df1);
}

WormStiffnessResult WormShaftStiffness(double span, double df1, double da1, double ft1, double fr, double m,
                                       int wormHrc) {
  WormStiffnessResult w;
  w.Span = span;
  if (!(span > 0) || !(df1 > 0) || !(da1 > 0) || !(m > 0) || !(ft1 >= 0) || !(fr >= 0)) return w;
  w.Jpr = WormReducedInertia(df1, da1);
  w.Deflection = std::pow(span, 3) * std::hypot(ft1, fr) / (48 * kWormSteelModulus * w.Jpr);
  w.Limit = WormDeflectionLimit(m, wormHrc);
  w.valid = std::isfinite(w.Jpr) && std::isfinite(w.Deflection) && std::isfinite(w.Limit);
  return w;
}

}  // namespace korvex
