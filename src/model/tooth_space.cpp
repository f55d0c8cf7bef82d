#include "model/tooth_space.h"

#include <algorithm>
#include <cmath>

namespace korvex::model {

namespace {

constexpr double kPi = 3.14159265358979323846;
/// Samples of a flank's height before the extreme is narrowed down.
constexpr int kSamples = 48;

/// The least value of f on [a, b]: the best of the samples, then golden-section search between
/// its neighbours (f is smooth on the flank; at an end of the flank the search ends there).
template <class F>
double Least(F f, double a, double b) {
  if (!(b - a > 1e-12)) return f(b);
  int best = 0;
  double fb = 1e300;
  for (int i = 0; i <= kSamples; ++i) {
    const double v = f(a + (b - a) * i / kSamples);
    if (v < fb) {
      fb = v;
      best = i;
    }
  }
  double lo = a + (b - a) * std::max(0, best - 1) / kSamples;
  double hi = a + (b - a) * std::min(kSamples, best + 1) / kSamples;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  while (hi - lo > 1e-11) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2);
    }
  }
  return std::min({fb, f1, f2, f(a), f(b)});
}

}  // namespace

ToothSpace::ToothSpace(const ModelInputs& s, double allowance, double rMin) {
  p_ = s.Pz1 / (2 * kPi);
  r1_ = s.D1 / 2;
  h1_ = s.S * s.M / 2 + allowance;
  tanAlfa_ = std::tan(s.Alfx * kPi / 180);
  aw_ = s.Aw;
  r2_ = p_ * s.Z2 / s.Z1;
  rTip_ = s.Rf2;
  rMin_ = rMin;
}

double ToothSpace::RootRadius(double z) const { return aw_ - std::sqrt(rTip_ * rTip_ - z * z); }

double ToothSpace::Angle(double z, double rho, double xw, int flank, int side) const {
  // The flank point in the plane z: xw from the worm's axis towards the wheel, at the worm's
  // polar angle u; its axial place on the straight axial profile.
  const double r = std::hypot(xw, z);
  const double u = std::atan2(-z, xw);
  const double a = p_ * u + flank * (h1_ - (r - r1_) * tanAlfa_);
  const double y = aw_ - xw;
  // Where the rack has slid by r2*phi2 and the wheel turned by phi2, the point lies on the
  // circle rho on the near (side -1) or the far (side +1) side of the wheel's Y axis.
  const double w = side * std::sqrt(std::max(0.0, rho * rho - y * y));
  const double phi2 = (a - w) / r2_;
  return std::atan2(y, w) - phi2;
}

bool ToothSpace::Bounds(double z, double rho, double& lo, double& hi) const {
  const double xTip = std::sqrt(std::max(0.0, rTip_ * rTip_ - z * z));
  const double xMin = std::sqrt(std::max(0.0, rMin_ * rMin_ - z * z));
  const double xa = std::max(xMin, aw_ - rho), xb = xTip;
  if (xa > xb + 1e-12) return false;
  lo = 1e300;
  hi = -1e300;
  for (int flank : {-1, 1})
    for (int side : {-1, 1}) {
      lo = std::min(lo, Least([&](double x) { return Angle(z, rho, x, flank, side); }, std::min(xa, xb), xb));
      hi = std::max(hi,
                    -Least([&](double x) { return -Angle(z, rho, x, flank, side); }, std::min(xa, xb), xb));
    }
  return true;
}

}  // namespace korvex::model
