#include "thermal/thermal_calc.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "strength/strength_calc.h"
#include "support/codepage.h"
#include "support/degmath.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"
#include "thermal/oil_catalogue.h"

namespace korvex {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr double Ten(int n) { return IntPower(10, n); }

/// One row of the friction table: Fpr = ln(A*1e-3*ln Vs + B*1e-6/Vs + C*Vs + D).
struct FrictionRow {
  double A, B, C, D;
};

/// The friction row of a wheel-rim material group and worm hardness, or nullptr for a group
/// outside 1..3. Group 1 (tin bronzes) and 3 (cast irons) distinguish hardened worms (HRC >= 45).
const FrictionRow* FrictionRowFor(int group, int hrc) {
  static const FrictionRow rows[5] = {
      {-17.044, -65.174, 1.0735 * Ten(-3), 1.0443},  // group 1, HRC >= 45
      {-17.714, -83.251, 937.3 * Ten(-6), 1.0542},   // group 1, HRC < 45
      {-26.867, +12.03, 1.65 * Ten(-3), 1.0721},     // group 2
      {-26.511, +25.483, 1.8509 * Ten(-3), 1.0725},  // group 3, HRC >= 45
      {-28.512, -89.937, 3.7338 * Ten(-3), 1.0872},  // group 3, HRC < 45
  };
  switch (group) {
    case 1:
      return hrc >= 45 ? &rows[0] : &rows[1];
    case 2:
      return &rows[2];
    case 3:
      return hrc >= 45 ? &rows[3] : &rows[4];
    default:
      return nullptr;
  }
}

/// A refused run, carried from the failing check to the end of CalcThermal.
struct Refusal {
  Finding why;
};

[[noreturn]] void Refuse(FindingCode code, std::vector<FindingArg> args = {}) {
  throw Refusal{{code, std::move(args)}};
}

void RequirePositive(double x, FindingCode why) {
  if (!(x > 0) || !std::isfinite(x)) Refuse(why);
}

void RequireFinite(double x, const char* what) {
  if (!std::isfinite(x)) Refuse(FindingCode::ThermalNotFinite, {std::string(what)});
}

/// RequireFinite over `values` named by `names`, in their order: the first value that is not
/// finite is refused. A value is finite unless its exponent bits are all ones; the values' tests
/// do not wait on one another (no chain of additions), so one pass tells whether any is to be
/// looked for.
template <size_t N>
void RequireAllFinite(const double (&values)[N], const char* const (&names)[N]) {
  constexpr uint64_t kExponent = 0x7ff0000000000000ull;
  bool anyNotFinite = false;
  for (double v : values) anyNotFinite |= (std::bit_cast<uint64_t>(v) & kExponent) == kExponent;
  if (!anyNotFinite) return;
  for (size_t i = 0; i < N; ++i) RequireFinite(values[i], names[i]);
}

/// The thermal calculation proper: throws Refusal before `out` is written when a check fails.
void Calculate(const CalcState& st, ThermalResult& out, const KnownMeshValues* known);

}  // namespace

double RecommendedVt50(double Vs) {
  if (Vs <= 1) return 450;
  if (Vs <= 2.5) return 300;
  if (Vs <= 5) return 180;
  if (Vs <= 10) return 120;
  if (Vs <= 15) return 80;
  if (Vs <= 25) return 60;
  return 45;
}

double RoundPreferred(double x) {
  const double n = std::trunc(x);
  const double d = x - n;
  if (x < 10) {
    if (d < 0.125) return n;
    if (d < 0.375) return n + 0.25;
    if (d < 0.625) return n + 0.5;
    if (d < 0.875) return n + 0.75;
    return n + 1;
  }
  if (x < 50) {
    if (d < 0.25) return n;
    if (d < 0.75) return n + 0.5;
    return n + 1;
  }
  return d < 0.5 ? n : n + 1;
}

double OilLawViscosity(const CalcState& st, double T) {
  return OilLawViscosity(OilLaw{st.KoefA, st.KoefB, st.KoefC, st.KoefD, st.KoefE}, T);
}

double GeneralLawViscosity(const CalcState& st, double T) {
  // S(T) runs close to 50 at 50 degC and close to 0 at 100 degC.
  const double s =
      -54.338 * Ten(-3) * T * T - 809.74 * std::log(T) + 3.6102 * Ten(3) / T + 19.101 * T + 2.3274 * Ten(3);
  return st.Vt100 + (st.Vt50 - st.Vt100) / 50 * s;
}

bool UsesOilLaw(const CalcState& st) { return st.Vt50 == st.rVt50 && st.Vt100 == st.rVt100; }

double OilViscosity(const CalcState& st, double T) {
  return UsesOilLaw(st) ? OilLawViscosity(st, T) : GeneralLawViscosity(st, T);
}

namespace {

/// The set-up over the records of an oil catalogue, whichever way they are held: `count`
/// records, `vt50(i)` the viscosity at 50 degC of record i (0-based) and `record(i)` the whole
/// record. A look-up in the file reads only the viscosity of each record and the whole of the
/// one it takes; the design search hands over the records it read once.
template <class Vt50, class Record>
ThermalSetup SetUpOver(CalcState& st, size_t count, Vt50 vt50, Record record, const KnownMeshValues* known) {
  FieldLoadingGuard loading(st);
  ThermalSetup setup;
  setup.result.Vs =
      known ? known->SlidingSpeedOf(st.Dw1, st.NVed, st.Vw) : MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw);
  setup.result.RecVt50 = RecommendedVt50(setup.result.Vs);
  st.RecVt50 = setup.result.RecVt50;

  if (st.DVent == 0) {
    setup.defaults = true;
    st.DVent = RoundPreferred(0.7 * st.D2);
    st.Ssv = 25 * std::pow(Ten(-3) * st.Aw, 2);
    st.SVent = 0.3 * st.Ssv;
    st.Kt = 13.1;
    st.T0 = 20;
    st.Kpd_Op = 0.99;
    // The oil nearest the recommended viscosity; of equally near oils the first one wins.
    // Without a readable catalogue (or without records) no oil is defined: an empty grade with
    // zero viscosities and coefficients.
    size_t best = count;
    double bestDiff = 5000;
    for (size_t i = 0; i < count; ++i) {
      const double diff = std::fabs(vt50(i) - st.RecVt50);
      if (diff < bestDiff) {
        bestDiff = diff;
        best = i;
      }
    }
    const auto take = [&st](const OilRecord& chosen) {
      st.Vt50 = chosen.VT_50;
      st.Vt100 = chosen.VT_100;
      st.rVt50 = st.Vt50;
      st.rVt100 = st.Vt100;
      st.Mark_Oil = chosen.MARK_OIL;
      TakeOilCoefficients(st, chosen);
    };
    if (best < count)
      take(record(best));
    else
      take(OilRecord{});
  } else {
    // The coefficients of the oil the data were made with; the last matching record wins.
    for (size_t i = 0; i < count; ++i) {
      const OilRecord& oil = record(i);
      if (oil.MARK_OIL == st.Mark_Oil && oil.VT_50 == st.rVt50 && oil.VT_100 == st.rVt100)
        TakeOilCoefficients(st, oil);
    }
  }
  return setup;
}

}  // namespace

ThermalSetup SetUpThermal(CalcState& st, const OilCatalogueRecords& catalogue, const KnownMeshValues* known) {
  const std::vector<OilRecord>& records = catalogue.records;
  ThermalSetup setup = SetUpOver(
      st, records.size(), [&](size_t i) { return records[i].VT_50; },
      [&](size_t i) -> const OilRecord& { return records[i]; }, known);
  setup.error = catalogue.error;
  return setup;
}

std::string TypeCoolingText(TTypeCooling mode) { return TranslateText(CoolingOf(mode).Text); }

CalcOutcome CalcThermal(const CalcState& st, ThermalResult& out, const KnownMeshValues* known) {
  CalcOutcome outcome;
  try {
    Calculate(st, out, known);
  } catch (Refusal& refused) {
    outcome.status = CalcStatus::Stopped;
    outcome.findings.push_back(std::move(refused.why));
    return outcome;
  }
  outcome.status = CalcStatus::Completed;
  return outcome;
}

namespace {

void Calculate(const CalcState& st, ThermalResult& out, const KnownMeshValues* known) {
  const bool fan = st.Type_Cooling == TTypeCooling::thByArtificialCooling;
  ThermalResult r = out;

  const FrictionRow* fr = FrictionRowFor(st.Mater_Group, st.Hrc);
  if (!fr) Refuse(FindingCode::ThermalMaterialGroupUnknown, {static_cast<long long>(st.Mater_Group)});
  if (!(r.Vs > 0) || !std::isfinite(r.Vs)) Refuse(FindingCode::ThermalVsNotPositive);
  RequirePositive(st.Th, FindingCode::ThermalThNotPositive);
  RequirePositive(st.NVed, FindingCode::ThermalNVedNotPositive);
  RequirePositive(st.U, FindingCode::ThermalUNotPositive);
  RequirePositive(st.Vw, FindingCode::ThermalVwNotPositive);
  RequirePositive(st.Kpd_Op, FindingCode::ThermalKpdOpNotPositive);
  RequirePositive(st.Kt, FindingCode::ThermalKtNotPositive);
  RequirePositive(st.Ssv, FindingCode::ThermalSsvNotPositive);
  // Without an oil (no catalogue at the first set-up) the viscosity law is meaningless.
  RequirePositive(st.Vt50, FindingCode::ThermalVt50NotPositive);
  RequirePositive(st.Vt100, FindingCode::ThermalVt100NotPositive);

  // Reduced friction coefficient of the mesh from the sliding speed.
  const double arg = fr->A * Ten(-3) * std::log(r.Vs) + fr->B * Ten(-6) / r.Vs + fr->C * r.Vs + fr->D;
  if (!(arg > 0)) Refuse(FindingCode::ThermalFrictionUndefined, {r.Vs});
  r.Fpr = std::log(arg);
  r.V1 = kPi * st.Dw1 * st.NVed / (6 * Ten(4));
  if (fan) {
    // The fan sits on the worm shaft.
    r.VVent = kPi * st.DVent * st.NVed / (6 * Ten(4));
    const double w = 0.1 * std::sqrt(IntPower(r.VVent, 3));
    r.KtVent = 2.25 * w + 10.5;
  }
  const double phi = ArcTanDeg(r.Fpr);
  if (!(st.Vw + phi < 90) || !(st.Vw + phi > 0)) Refuse(FindingCode::ThermalMeshAngle90);
  const double tanMeshAngle = TanDeg(st.Vw + phi);  // also gives the worm's tangential force
  r.KpdZ = TanDeg(st.Vw) / tanMeshAngle;
  RequireFinite(r.KpdZ, "KpdZ");

  const double divisor = fan ? (st.Ssv - st.SVent) * st.Kt + st.SVent * r.KtVent : st.Kt * st.Ssv;
  if (!(divisor > 0)) Refuse(FindingCode::ThermalCoolingInconsistent);

  // The viscosity law does not change during the iteration: which one, and its coefficients,
  // are taken once (OilViscosity).
  const bool oilLaw = UsesOilLaw(st);
  const OilLaw law{st.KoefA, st.KoefB, st.KoefC, st.KoefD, st.KoefE};
  r.Tr = 50;
  r.KpdV = 1;
  r.Kpd = st.Kpd_Op * r.KpdZ;
  r.passes = 0;
  double tp = 0;
  do {
    tp = r.Tr;
    ++r.passes;
    if (!(r.Kpd > 0)) Refuse(FindingCode::ThermalKpdNotPositive, {r.Kpd});
    if (!(r.Tr > 0)) Refuse(FindingCode::ThermalOilTemperatureRange, {r.Tr});
    r.Pw1 = st.Th * st.NVed / (9.55 * Ten(3) * st.U * r.Kpd);
    r.Vtr = oilLaw ? OilLawViscosity(law, r.Tr) : GeneralLawViscosity(st, r.Tr);
    if (r.Tr > 110 && r.Vtr > st.Vt100) {
      r.Vtr = GeneralLawViscosity(st, r.Tr);
      if (r.Vtr > 50) r.Vtr = 1;
    }
    r.Vtr = MaxFloat(r.Vtr, 1);
    r.KpdM = 1 - 0.75 * r.V1 * st.B1 * std::sqrt(r.Vtr * r.V1) / (Ten(6) * r.Pw1);
    r.KpdV = fan ? 1 - 45 * IntPower(Ten(-3) * st.DVent, 5) * IntPower(st.NVed / 1500, 3) / r.Pw1 : 1;
    r.Kpd = st.Kpd_Op * r.KpdZ * r.KpdM * r.KpdV;
    r.Tr = st.T0 + Ten(3) * (1 - r.Kpd) * r.Pw1 / divisor;
    RequireFinite(r.Tr, "Tr");
    r.Tr = MinFloat(r.Tr, 300);
  } while (std::fabs(tp - r.Tr) >= 1 && r.passes < kThermalMaxPasses);

  // Warm-up time: the loss power against what the housing alone sheds at 90 degC (half the
  // overtemperature on average), even with a fan fitted.
  const double wl = Ten(3) * (1 - r.Kpd) * r.Pw1;
  const double qh = 0.5 * st.Kt * st.Ssv * (kThermalTmax - st.T0);
  const double heatCapacity = 0.5 * st.Gr + 1.67 * st.Gm;
  r.TimeR = qh >= wl ? -1 : heatCapacity * (kThermalTmax - st.T0) / (3.6 * (wl - qh));
  // The times the sheet states. The balance above takes half the overtemperature on average, so
  // it gives a time also where the steady temperature of that cooling, T0 + Wl/(K*A), stays
  // below 90 degC and the oil never gets there: such a time is "never". With a fan the same
  // balance runs with the fan's heat transfer, (Ssv - SVent)*Kt + SVent*KtVent, the divisor of
  // the steady temperature; it is reached exactly when Tr exceeds 90 degC.
  const double overLimit = kThermalTmax - st.T0;
  if (!(overLimit > 0)) {
    r.TimeRNoFan = 0;  // the air is at the limit already
    r.TimeRFan = fan ? 0 : -1;
  } else {
    r.TimeRNoFan = wl > st.Kt * st.Ssv * overLimit ? r.TimeR : -1;
    r.TimeRFan = fan && wl > divisor * overLimit
                     ? heatCapacity * overLimit / (3.6 * (wl - 0.5 * divisor * overLimit))
                     : -1;
  }

  static constexpr const char* kResultNames[] = {"Fpr",  "V1",    "VVent",      "KtVent",  "KpdZ",
                                                 "KpdM", "KpdV",  "Kpd",        "Pw1",     "Tr",
                                                 "Vtr",  "TimeR", "TimeRNoFan", "TimeRFan"};
  const double results[] = {r.Fpr, r.V1,  r.VVent, r.KtVent, r.KpdZ,  r.KpdM,       r.KpdV,
                            r.Kpd, r.Pw1, r.Tr,    r.Vtr,    r.TimeR, r.TimeRNoFan, r.TimeRFan};
  RequireAllFinite(results, kResultNames);

  // Forces and powers of the mesh (Иванов М. Н., «Детали машин», worm gears: forces in the
  // mesh, efficiency and self-locking). The wheel's tangential force and the radial force are
  // those of the strength check; the worm's tangential force follows from the wheel's through
  // the lead angle and the friction angle, Ft1 = Ft2*tg(gamma_w + rho'), and equals the axial
  // force on the wheel. The torque and power on the worm shaft carry every loss of the unit
  // (its efficiency Kpd as the iteration ended), the wheel's power is T2*n2/9550 with
  // n2 = n1/u. The pair is self-locking when gamma_w <= rho'.
  r.Rho = phi;
  if (st.D2 > 0) {  // the geometry's; without it (no geometry yet) the forces stay 0
    r.Ft2 = WheelTangentialForce(st.Th, st.D2);
    r.Fa1 = r.Ft2;
    r.Fr = MeshRadialForce(r.Ft2, st.Alfx, known);
    r.Ft1 = r.Ft2 * tanMeshAngle;
    r.Fa2 = r.Ft1;
  }
  r.P2 = st.Th * (st.NVed / st.U) / (9.55 * Ten(3));
  r.P1 = r.P2 / r.Kpd;
  r.T1 = st.Th / (st.U * r.Kpd);
  r.SelfLocking = st.Vw <= phi;
  static constexpr const char* kForceNames[] = {"Ft2", "Fr", "Ft1", "T1", "P1", "P2"};
  const double forces[] = {r.Ft2, r.Fr, r.Ft1, r.T1, r.P1, r.P2};
  RequireAllFinite(forces, kForceNames);
  out = r;
}

}  // namespace

}  // namespace korvex
