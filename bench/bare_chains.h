#pragma once
// The three calculations as their bare formula chains: plain doubles, the C library's
// trigonometry, no state record, no findings, no strings, no tables read from files and no
// checks beyond what keeps the chain defined. Where the module's formula names its form (the
// arc tangent as the two-argument arc tangent of (x, 1), a cube as a real power), the chain
// takes that form too: the same formulas, without the module's records and checks. They are
// the yardstick the ratio benchmark holds the module's own calculations against; nothing in the
// module calls them.

#include <cmath>
#include <numbers>
#include <span>

namespace korvex::bare {

inline constexpr double kDeg = std::numbers::pi / 180.0;

struct GeometryIn {
  int z1, z2;
  double m, q, alfx, ha, s, c2, rof1, x;
};

struct GeometryOut {
  double u, aw, d1, d2, dw1, v, vw, vb, db, c1, h1, ha1, da1, da2, df1, dam2, ra2, rf2, rf1;
  double b1, b2, p1, pz1, sa1, ha1Chord, dr, alfR, mr, e, fi2, xmin, awMax, lmin;
  bool undercutFree, notPointed;
};

/// The smallest roller of a sorted diameter list not thinner than `design`, else the thickest.
inline double PickRoller(std::span<const double> diameters, double design) {
  if (diameters.empty()) return design;
  for (double d : diameters)
    if (d >= design) return d;
  return diameters.back();
}

/// The geometric calculation, variant by shift coefficient, ZA worm, proposed lengths accepted.
inline GeometryOut Geometry(const GeometryIn& in, std::span<const double> rollers = {}) {
  GeometryOut o{};
  const double m = in.m, q = in.q, x = in.x, ha = in.ha;
  o.u = static_cast<double>(in.z2) / in.z1;
  o.aw = (in.z2 + q + 2 * x) * 0.5 * m;
  o.d1 = q * m;
  o.d2 = m * in.z2;
  o.dw1 = m * (q + 2 * x);
  o.v = std::atan2(in.z1 / q, 1.0) / kDeg;
  o.vw = std::atan2(in.z1 * m / o.dw1, 1.0) / kDeg;
  const double cosV = std::cos(o.v * kDeg), sinV = std::sin(o.v * kDeg);
  const double cosA = std::cos(in.alfx * kDeg), sinA = std::sin(in.alfx * kDeg);
  o.vb = std::acos(cosA * cosV) / kDeg;
  o.db = in.z1 * m / std::tan(o.vb * kDeg);
  o.c1 = o.v > 26.5667 ? 0.2 * cosV : 0.2;
  o.h1 = (2 + o.c1) * m;
  o.ha1 = ha * m;
  o.da1 = 2 * ha * m + o.d1;
  o.da2 = 2 * (ha + x) * m + o.d2;
  o.df1 = m * (q - 2 * (1 + o.c1));
  o.dam2 = 6 * m / (in.z1 + 2.0) + o.da2;
  o.ra2 = 0.5 * o.df1 + o.c1 * m;
  o.rf2 = 0.5 * o.da1 + in.c2 * m;
  o.rf1 = in.rof1 * m;
  const double half = o.dam2 / 2, off = o.aw - o.da1 / 2;
  o.b1 = std::nearbyint(2 * std::sqrt(half * half - off * off + std::numbers::pi * m / 2));
  o.b2 = (in.z1 <= 3 ? 0.75 : 0.67) * o.da1;
  const double tanT = std::tan(in.alfx * kDeg) / cosV;
  const double alfT = std::atan2(tanT, 1.0);
  const double sinT = std::sin(alfT), cosT = std::cos(alfT);
  o.p1 = std::numbers::pi * m;
  o.pz1 = in.z1 * o.p1;
  o.sa1 = cosV * (in.s * m);
  o.ha1Chord = 0.5 * o.sa1 * std::tan(0.5 * std::asin(o.sa1 * sinV * sinV / o.d1)) + ha * m;
  o.dr = PickRoller(rollers, 1.67 * m);
  o.alfR = std::asin(std::sin(20 * kDeg) * cosV);
  o.mr = o.d1 - cosV * (o.p1 - in.s * m) / std::tan(o.alfR) + (1 / std::sin(o.alfR) + 1) * o.dr;
  o.alfR /= kDeg;
  const double d2c = o.d2 * cosT;
  o.e = (std::sqrt(o.da2 * o.da2 - d2c * d2c) - sinT * o.d2 + 2 * m * (ha - x) / sinT) /
        (cosT * 2 * std::numbers::pi * m);
  const double wrap = o.b2 / (o.da1 - 0.5 * m);
  o.fi2 = (wrap >= 1 ? 90.0 : wrap <= -1 ? -90.0 : std::asin(wrap) / kDeg);
  o.xmin = (1 + in.c2) - in.z2 * sinA * sinA / 2;
  o.awMax = (0.55 * in.z2 - 0.64 - 0.024 * in.alfx * kDeg) * m + 0.5 * o.da1;
  o.lmin = 1.2 * o.d1 / cosV;
  o.undercutFree = x > o.xmin;
  o.notPointed = !(o.aw > o.awMax);
  return o;
}

struct StrengthIn {
  double d2, dw1, vw, v, fi2, th, nved, q, m, sigmaHd, sigmaFd;
  int z2, group;
  double alfx = 20;   ///< profile angle, degrees
  int hardness = 45;  ///< HRC, or HB above 100
};

struct StrengthOut {
  double vs, zSigma, ft2, fa1, fr, kv, lc, sigmaH, khSave, zv2, yf2, sigmaF, kfSave;
  int hrc;
  bool contactMet, bendingMet;
};

/// HB to HRC by the nearer row of the usual conversion table (HRC 67..20); HRC as it is.
inline int Hrc(int hardness) {
  static constexpr int hb[] = {700, 685, 670, 655, 643, 630, 617, 605, 592, 580, 565, 553,
                               541, 530, 518, 504, 493, 482, 470, 460, 447, 434, 423, 413,
                               402, 392, 382, 373, 363, 353, 343, 333, 324, 315, 306, 298,
                               290, 285, 276, 269, 262, 255, 250, 243, 236, 230, 225, 220};
  if (hardness <= 100) return hardness;
  if (hardness >= hb[0]) return 67;
  for (int i = 1; i <= 46; ++i)
    if (hb[i] < hardness) return hardness < (hb[i - 1] + hb[i]) / 2.0 ? 67 - i : 68 - i;
  return 20;
}

/// The strength check for a worm of accuracy degree 7, with the forces in the mesh and the verdicts.
inline StrengthOut Strength(const StrengthIn& in) {
  StrengthOut o{};
  const double cosVw = std::cos(in.vw * kDeg), cosV = std::cos(in.v * kDeg);
  o.vs = std::numbers::pi * in.dw1 * in.nved / (6e4 * cosVw);
  o.zSigma = in.group == 3 ? 410 : 380;
  o.hrc = Hrc(in.hardness);
  o.ft2 = 2000 * in.th / in.d2;
  o.fa1 = o.ft2;
  o.fr = o.ft2 * std::tan(in.alfx * kDeg);
  o.lc = 2 * in.fi2 / (85 * cosVw);
  o.kv = o.vs < 3.0 ? 1.0 : o.vs < 7.5 ? 1.1 : 1.2;
  o.sigmaH = o.zSigma * std::sqrt(o.ft2 * o.kv / (in.dw1 * in.d2 * o.lc));
  o.khSave = in.sigmaHd / o.sigmaH;
  o.zv2 = in.z2 / std::exp(3 * std::log(cosV));  // the cube as a real power
  o.yf2 = o.zv2 < 20     ? 2.0
          : o.zv2 <= 37  ? std::exp(-12.297e-3 * o.zv2 + 930.98e-3)
          : o.zv2 <= 150 ? 1.0 / (-47.053e-3 * std::log(o.zv2) - 11.156 / o.zv2 + 1.0961)
                         : 1.25;
  o.sigmaF = o.yf2 * o.ft2 * o.kv / (o.lc * in.q * in.m * in.m);
  o.kfSave = in.sigmaFd / o.sigmaF;
  o.contactMet = o.khSave >= 1;
  o.bendingMet = o.kfSave >= 1;
  return o;
}

struct ThermalIn {
  double vs, dw1, vw, nved, th, u, b1, kpdOp, kt, ssv, t0, gr, gm;
  double lawA, lawB, lawC, lawD, lawE;  ///< ln(nu) = A*T^2 + B*ln T + C/T + D*T + E
  double d2 = 0, alfx = 20;             ///< wheel reference diameter (mm) and profile angle for the forces
};

struct ThermalOut {
  double fpr, v1, kpdZ, kpdM, kpd, pw1, tr, vtr, timeR;
  double rho, ft2, fa1, fr, ft1, fa2, p2, p1, t1;
  int passes;
  bool selfLocking;
};

/// The thermal check of a housing without a fan, group 1 rim on a hardened worm, with the forces
/// and powers of the mesh.
inline ThermalOut Thermal(const ThermalIn& in) {
  ThermalOut o{};
  o.fpr = std::log(-17.044e-3 * std::log(in.vs) - 65.174e-6 / in.vs + 1.0735e-3 * in.vs + 1.0443);
  o.v1 = std::numbers::pi * in.dw1 * in.nved / 6e4;
  const double phi = std::atan2(o.fpr, 1.0) / kDeg;
  const double tanMesh = std::tan((in.vw + phi) * kDeg);
  o.kpdZ = std::tan(in.vw * kDeg) / tanMesh;
  const double divisor = in.kt * in.ssv;
  o.tr = 50;
  o.kpd = in.kpdOp * o.kpdZ;
  double tp = 0;
  do {
    tp = o.tr;
    ++o.passes;
    o.pw1 = in.th * in.nved / (9.55e3 * in.u * o.kpd);
    const double t = o.tr;
    o.vtr = std::exp(in.lawA * t * t + in.lawB * std::log(t) + in.lawC / t + in.lawD * t + in.lawE);
    if (o.vtr < 1) o.vtr = 1;
    o.kpdM = 1 - 0.75 * o.v1 * in.b1 * std::sqrt(o.vtr * o.v1) / (1e6 * o.pw1);
    o.kpd = in.kpdOp * o.kpdZ * o.kpdM;
    o.tr = in.t0 + 1e3 * (1 - o.kpd) * o.pw1 / divisor;
    if (o.tr > 300) o.tr = 300;
  } while (std::fabs(tp - o.tr) >= 1 && o.passes < 100);
  const double wl = 1e3 * (1 - o.kpd) * o.pw1;
  const double qh = 0.5 * in.kt * in.ssv * (90 - in.t0);
  o.timeR = qh >= wl ? -1 : (0.5 * in.gr + 1.67 * in.gm) * (90 - in.t0) / (3.6 * (wl - qh));
  // Forces and powers of the mesh.
  o.rho = phi;
  if (in.d2 > 0) {
    o.ft2 = 2000 * in.th / in.d2;
    o.fa1 = o.ft2;
    o.fr = o.ft2 * std::tan(in.alfx * kDeg);
    o.ft1 = o.ft2 * tanMesh;
    o.fa2 = o.ft1;
  }
  o.p2 = in.th * (in.nved / in.u) / 9.55e3;
  o.p1 = o.p2 / o.kpd;
  o.t1 = in.th / (in.u * o.kpd);
  o.selfLocking = in.vw <= phi;
  return o;
}

}  // namespace korvex::bare
