#include "strength/strength_calc.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "support/degmath.h"

namespace korvex {

namespace {

struct HardnessRow {
  int hrc;
  int hb;
};

// Hardness conversion HRC <-> HB (Rockwell C against Brinell), HRC 67 down to 20 in steps of 1.
constexpr std::array<HardnessRow, 48> kHardness = {{
    {67, 700}, {66, 685}, {65, 670}, {64, 655}, {63, 643}, {62, 630}, {61, 617}, {60, 605},
    {59, 592}, {58, 580}, {57, 565}, {56, 553}, {55, 541}, {54, 530}, {53, 518}, {52, 504},
    {51, 493}, {50, 482}, {49, 470}, {48, 460}, {47, 447}, {46, 434}, {45, 423}, {44, 413},
    {43, 402}, {42, 392}, {41, 382}, {40, 373}, {39, 363}, {38, 353}, {37, 343}, {36, 333},
    {35, 324}, {34, 315}, {33, 306}, {32, 298}, {31, 290}, {30, 285}, {29, 276}, {28, 269},
    {27, 262}, {26, 255}, {25, 250}, {24, 243}, {23, 236}, {22, 230}, {21, 225}, {20, 220},
}};

// Load factor Kv by worm accuracy degree 6..9 (rows) and sliding speed band (columns):
// Vs < 1.5, 1.5..3, 3..7.5, 7.5..12, 12..18, >= 18 m/s; lower bounds inclusive.
constexpr std::array<double, 5> kKvSpeedBounds = {1.5, 3.0, 7.5, 12.0, 18.0};
constexpr std::array<std::array<double, 6>, 4> kKv = {{
    {1.0, 1.0, 1.0, 1.1, 1.3, 1.4},
    {1.0, 1.0, 1.1, 1.2, 1.2, 1.2},
    {1.0, 1.15, 1.3, 1.3, 1.3, 1.3},
    {1.25, 1.25, 1.25, 1.25, 1.25, 1.25},
}};

bool Finite(double x) { return std::isfinite(x); }

CalcOutcome Refuse(FindingCode why) { return StoppedWith(why); }

}  // namespace

namespace {

/// The walk over the conversion table: the first row below the hardness and the one above it,
/// the nearer of the two by the midpoint between them.
constexpr int WalkHardnessTable(int hrchb) {
  if (hrchb <= 100) return hrchb;  // already HRC
  if (hrchb >= kHardness[0].hb) return kHardness[0].hrc;
  for (size_t i = 1; i <= 46; ++i) {  // rows 2..47
    if (kHardness[i].hb < hrchb) {
      const double mid = (static_cast<double>(kHardness[i - 1].hb) + kHardness[i].hb) / 2.0;
      return hrchb < mid ? kHardness[i].hrc : kHardness[i - 1].hrc;
    }
  }
  return kHardness[47].hrc;
}

/// The walk's answer for every Brinell hardness 101..699, made by the compiler.
constexpr std::array<signed char, 599> kHrcOfHb = [] {
  std::array<signed char, 599> a{};
  for (int hb = 101; hb < 700; ++hb)
    a[static_cast<size_t>(hb - 101)] = static_cast<signed char>(WalkHardnessTable(hb));
  return a;
}();

}  // namespace

int HardnessToHrc(int hrchb) {
  if (hrchb > 100 && hrchb < 700) return kHrcOfHb[static_cast<size_t>(hrchb - 101)];
  return WalkHardnessTable(hrchb);
}

int HardnessToHrcByWalk(int hrchb) { return WalkHardnessTable(hrchb); }

std::optional<Finding> StrengthDataMissing(const CalcState& st) {
  if (!(st.Th > 0)) return Finding{FindingCode::StrengthThMissing, {}};
  if (!(st.NVed > 0)) return Finding{FindingCode::StrengthNVedMissing, {}};
  if (!(st.Sigma_Hd > 0)) return Finding{FindingCode::StrengthSigmaHdMissing, {}};
  if (!(st.Sigma_Fd > 0)) return Finding{FindingCode::StrengthSigmaFdMissing, {}};
  if (!(st.HRCHB > 0)) return Finding{FindingCode::StrengthHrchbMissing, {}};
  return std::nullopt;
}

namespace {

/// The sliding speed from the cosine of the working lead angle (computed once by the caller).
double SlidingSpeedFromCos(double dw1, double nved, double cosVw) {
  // 6 * 10^4 = 60 s/min * 1000 mm/m
  return std::numbers::pi * dw1 * nved / (6 * IntPower(10, 4) * cosVw);
}

}  // namespace

double MeshSlidingSpeed(double dw1, double nved, double vw) {
  return SlidingSpeedFromCos(dw1, nved, CosDeg(vw));
}

bool LoadFactor(int degree, double vs, double& kv, Finding& why) {
  if (degree >= 3 && degree <= 5) degree = 6;  // safe side: a finer worm has no larger dynamic load
  if (degree < 6 || degree > 9) {
    if (degree >= 10 && degree <= 12)
      why = {FindingCode::StrengthKvDegreeAbove9, {}};
    else
      why = {FindingCode::StrengthKvDegreeUnset, {}};
    return false;
  }
  if (!Finite(vs)) {
    why = {FindingCode::StrengthKvSpeedUndefined, {}};
    return false;
  }
  size_t band = 0;
  while (band < kKvSpeedBounds.size() && vs >= kKvSpeedBounds[band]) ++band;
  kv = kKv[static_cast<size_t>(degree - 6)][band];
  return true;
}

// Forces in the mesh of a worm pair (the usual scheme of the Russian handbooks, e.g. Иванов М. Н.,
// «Детали машин», chapter on worm gears; Дунаев П. Ф., Леликов О. П., «Конструирование узлов и
// деталей машин»): the tangential force on the wheel Ft2 = 2*T2/d2 equals the axial force on
// the worm Fa1, and the radial force is Fr = Ft2*tg(alpha) on worm and wheel alike. With the
// profile angle in the axial section (alpha_x) this is the exact frictionless radial force,
// since tg(alpha_x) = tg(alpha_n)/cos(gamma).
double WheelTangentialForce(double th, double d2) { return 2000 * th / d2; }  // N*m -> N*mm

double MeshRadialForce(double ft2, double alfx) { return ft2 * TanDeg(alfx); }

namespace {

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

}  // namespace

void KnownMeshValues::KnowTangent(double angle) {
  if (tanKnown && SameBits(alfx, angle)) return;
  alfx = angle;
  tanAlfx = TanDeg(angle);
  tanKnown = true;
}

double KnownMeshValues::TanOf(double angle) const {
  return tanKnown && SameBits(alfx, angle) ? tanAlfx : TanDeg(angle);
}

double MeshRadialForce(double ft2, double alfx, const KnownMeshValues* known) {
  return ft2 * (known ? known->TanOf(alfx) : TanDeg(alfx));
}

double KnownMeshValues::SlidingSpeedOf(double dw1In, double nvedIn, double vwIn) const {
  return vsKnown && SameBits(dw1, dw1In) && SameBits(nved, nvedIn) && SameBits(vw, vwIn)
             ? vs
             : MeshSlidingSpeed(dw1In, nvedIn, vwIn);
}

double FormFactor(double zv2) {
  const double milli = IntPower(10, -3);
  if (zv2 < 20) return 2.0;
  if (zv2 <= 37) return std::exp(-12.297 * milli * zv2 + 930.98 * milli);
  if (zv2 <= 150) return 1.0 / (-47.053 * milli * std::log(zv2) - 11.156 / zv2 + 1.0961);
  return 1.25;
}

CalcOutcome CalcStrength(CalcState& st, StrengthResult& result, const KnownMeshValues* known) {
  if (std::optional<Finding> missing = StrengthDataMissing(st)) {
    CalcOutcome out;
    out.status = CalcStatus::Stopped;
    out.findings.push_back(std::move(*missing));
    return out;
  }

  StrengthResult r;
  const int hrc = HardnessToHrc(st.HRCHB);

  const double cosVw = CosDeg(st.Vw);
  r.Vs = SlidingSpeedFromCos(st.Dw1, st.NVed, cosVw);
  if (!Finite(r.Vs) || !(st.Dw1 > 0)) return Refuse(FindingCode::StrengthSlidingSpeedUndefined);

  r.ZSigma = st.Mater_Group == 3 ? 410 : 380;

  // Tangential force on the wheel, N: 2 * torque [N*m] * 1000 / D2 [mm]; the axial force on
  // the worm is the same force, the radial force follows from the profile angle.
  if (!(st.D2 > 0)) return Refuse(FindingCode::StrengthD2Missing);
  r.Ft2 = WheelTangentialForce(st.Th, st.D2);
  if (!Finite(r.Ft2)) return Refuse(FindingCode::StrengthFt2Undefined);
  r.Fa1 = r.Ft2;
  r.Fr = MeshRadialForce(r.Ft2, st.Alfx, known);

  // Contact length factor; the half wrap angle Fi2 enters in degrees.
  r.Lc = 2 * st.Fi2 / (85 * cosVw);
  if (!Finite(r.Lc) || r.Lc == 0) return Refuse(FindingCode::StrengthFi2Zero);

  Finding kvWhy;
  if (!LoadFactor(st.AccuracyWorm.KinematicDegree, r.Vs, r.Kv, kvWhy)) return Refuse(kvWhy.code);

  // Contact stress, MPa.
  const double radicand = r.Ft2 * r.Kv / (st.Dw1 * st.D2 * r.Lc);
  if (radicand < 0) return Refuse(FindingCode::StrengthContactRootNegative);
  if (!Finite(radicand)) return Refuse(FindingCode::StrengthContactProductZero);
  r.Sigma_H = r.ZSigma * std::sqrt(radicand);
  if (!Finite(r.Sigma_H) || r.Sigma_H == 0) return Refuse(FindingCode::StrengthContactStressZero);
  r.KHSave = st.Sigma_Hd / r.Sigma_H;
  if (!Finite(r.KHSave)) return Refuse(FindingCode::StrengthKHSaveUndefined);

  // Equivalent number of wheel teeth; the cube is a real power, defined for cos V > 0 only.
  const double cosV = CosDeg(st.V);
  if (!(cosV > 0)) return Refuse(FindingCode::StrengthZv2AngleInvalid);
  r.Zv2 = st.Z2 / Power(cosV, 3);
  r.YF2 = FormFactor(r.Zv2);
  if (!Finite(r.Zv2) || !Finite(r.YF2)) return Refuse(FindingCode::StrengthYF2Undefined);

  // Bending stress of the wheel teeth, MPa. Lc*Q*M is the total length of the contact lines in
  // mm (the length the contact stress above spreads the force over); dividing the force by it
  // gives a load per unit length, N/mm, and the bending stress at the tooth root needs the
  // module once more: sigma_F = YF2*Ft2*Kv / (Lc*Q*M^2). The handbook form
  // 0.7*YF2*Ft2*K/(b2*m) agrees with it within 15 % over the usual pairs (see the method page).
  const double bendDivisor = r.Lc * st.Q * st.M * st.M;
  if (!Finite(bendDivisor) || bendDivisor == 0) return Refuse(FindingCode::StrengthBendDivisorZero);
  r.Sigma_F = r.YF2 * r.Ft2 * r.Kv / bendDivisor;
  if (!Finite(r.Sigma_F) || r.Sigma_F == 0) return Refuse(FindingCode::StrengthBendStressZero);
  r.KFSave = st.Sigma_Fd / r.Sigma_F;
  if (!Finite(r.KFSave)) return Refuse(FindingCode::StrengthKFSaveUndefined);

  // Every other value was checked where it was computed; the radial force (a profile angle
  // near 90 degrees) is the one that can still be infinite.
  if (!Finite(r.Fr)) return Refuse(FindingCode::StrengthNotFinite);

  st.Hrc = hrc;
  result = r;
  return CalcOutcome{.status = CalcStatus::Completed, .findings = {}};
}

}  // namespace korvex
