#pragma once
// Thermal check of a worm gear unit: sliding speed and recommended oil viscosity, the default
// thermal data with the oil taken from the catalogue, the mesh efficiency, the steady oil
// temperature without or with a fan on the worm, the oil viscosity at that temperature and the
// warm-up time to 90 degC. Plain functions over the calculation state; no window.

#include <string>
#include <vector>

#include "data/calc_outcome.h"
#include "data/calc_state.h"
#include "strength/strength_calc.h"
#include "thermal/oil_catalogue.h"

namespace korvex {

/// File name of the oil catalogue in the module's directory.
/// Limit oil temperature of the warm-up time, degC.
inline constexpr double kThermalTmax = 90;
/// Upper bound on the passes of the temperature iteration; the last temperature stands.
inline constexpr int kThermalMaxPasses = 1000;

/// Results of the thermal window, valid after CalcThermal.
struct ThermalResult {
  double Vs = 0;       ///< sliding speed in the mesh, m/s
  double RecVt50 = 0;  ///< recommended oil viscosity at 50 degC, mm2/s
  double Fpr = 0;      ///< reduced friction coefficient of the mesh
  double V1 = 0;       ///< peripheral speed of the worm on Dw1, m/s
  double VVent = 0;    ///< air speed at the fan blade tips, m/s (with a fan only)
  double KtVent = 0;   ///< heat-transfer coefficient of the blown surface, W/(m2*degC)
  double KpdZ = 0;     ///< efficiency of the meshing
  double KpdM = 0;     ///< factor of the oil churning losses
  double KpdV = 0;     ///< factor of the power taken by the fan
  double Kpd = 0;      ///< efficiency of the gear unit
  double Pw1 = 0;      ///< power on the worm, kW
  double Tr = 0;       ///< steady oil temperature, degC (at most 300)
  double Vtr = 0;      ///< oil viscosity at Tr, mm2/s (at least 1)
  double TimeR = 0;    ///< warm-up time from T0 to 90 degC, h; -1 when 90 degC is never reached
  /// The warm-up times the sheet states, h, each -1 when 90 degC is never reached with that
  /// cooling (its steady oil temperature stays at or below 90 degC): the housing without a fan
  /// (TimeR, also when a fan is fitted), and with a fan fitted the same balance with the fan's
  /// heat transfer (-1 without a fan).
  double TimeRNoFan = -1;
  double TimeRFan = -1;
  int passes = 0;  ///< passes of the temperature iteration

  // --- forces and powers (the mesh with the friction of this sliding speed); the forces need
  // the wheel's pitch diameter D2 and stay 0 without it ---
  double Rho = 0;            ///< reduced friction angle rho' = arctg(Fpr), degrees
  double Ft2 = 0;            ///< tangential force on the wheel, N (as the strength check has it)
  double Fa1 = 0;            ///< axial force on the worm, N (= Ft2)
  double Fr = 0;             ///< radial force on worm and wheel, N
  double Ft1 = 0;            ///< tangential force on the worm, N: Ft2 * tg(Vw + rho')
  double Fa2 = 0;            ///< axial force on the wheel, N (= Ft1)
  double T1 = 0;             ///< torque on the worm shaft, N*m: T2 / (U * Kpd)
  double P1 = 0;             ///< power on the worm shaft, kW: P2 / Kpd
  double P2 = 0;             ///< power on the wheel shaft, kW: T2 * n2 / 9550
  bool SelfLocking = false;  ///< the lead angle Vw does not exceed the friction angle rho'

  // --- stiffness of the worm shaft (worm_stiffness.h), added by the session with the
  // geometry's diameters; not checked without them ---
  bool StiffnessChecked = false;
  double WormSpan = 0;             ///< span between the worm's bearings used, mm
  bool WormSpanProposed = false;   ///< the span is the proposal (no span given)
  double WormDeflection = 0;       ///< f, mm
  double WormDeflectionLimit = 0;  ///< [f], mm
};

/// The worm shaft deflects no more than allowed (when checked).
inline bool WormStiffnessMet(const ThermalResult& r) { return r.WormDeflection <= r.WormDeflectionLimit; }

/// The oil temperature stays within the limit: Tr <= 90 degC.
inline bool OilTemperatureMet(const ThermalResult& r) { return r.Tr <= kThermalTmax; }

/// Recommended kinematic viscosity of the oil at 50 degC for a sliding speed, mm2/s (bands
/// 1, 2.5, 5, 10, 15, 25 m/s, each inclusive at its upper end).
double RecommendedVt50(double Vs);
/// Nearest preferred fan diameter: quarters below 10, halves below 50, whole numbers above.
double RoundPreferred(double x);

/// Viscosity of the catalogue oil at T degC: exp(A*T^2 + B*ln T + C/T + D*T + E), mm2/s.
double OilLawViscosity(const CalcState& st, double T);
/// General law through Vt50 and Vt100, for an oil whose viscosities were edited, mm2/s.
double GeneralLawViscosity(const CalcState& st, double T);
/// True while Vt50 and Vt100 are exactly the catalogue values rVt50 and rVt100.
bool UsesOilLaw(const CalcState& st);
/// Viscosity at T by the oil law or the general law, whichever applies.
double OilViscosity(const CalcState& st, double T);

/// The state part of the thermal window's show step: the sliding speed and RecVt50; when DVent
/// is 0 the default thermal data (fan diameter, surfaces, Kt 13.1, T0 20, bearing efficiency
/// 0.99) and the catalogue oil nearest RecVt50; otherwise the coefficients of the oil named
/// Mark_Oil with the reference viscosities rVt50/rVt100. FieldLoading is set while it runs and
/// cleared on every exit.
struct ThermalSetup {
  ThermalResult result;   ///< Vs and RecVt50 filled in
  bool defaults = false;  ///< the defaults were applied (DVent was 0)
  std::string error;      ///< "I/O error 103" when the catalogue could not be read, else empty
};

/// The set-up over the oil catalogue handed in (the session reads it from the module's directory
/// at the start of each thermal stage).
/// `known`, when given, hands over the sliding speed of the state's mesh.
ThermalSetup SetUpThermal(CalcState& st, const OilCatalogueRecords& catalogue,
                          const KnownMeshValues* known = nullptr);

/// What filling the thermal window's 3-decimal fields and reading them back does to the state:
/// every numeric thermal input rounded to 3 decimals, the mode text set from the mode (see
/// thermal_inputs.h, where it is defined beside the window's copy of its fields).
void PassThermalInputsThroughFields(CalcState& st);
/// The mode text of the state ("Без искусcтвенного охлаждения" / "С искусcтвенным
/// охлаждением", translated by the dictionary).
std::string TypeCoolingText(TTypeCooling mode);

/// The thermal calculation over the state; res.Vs must hold the sliding speed of the show step
/// (SetUpThermal). Stopped, with the finding that says why, when the material group is not
/// 1..3, no oil viscosity is given, or an input would make a result infinite or not a number;
/// `res` is not changed then. Completed: `res` holds the results.
/// `known`, when given, hands over the tangent of the profile angle.
CalcOutcome CalcThermal(const CalcState& st, ThermalResult& res, const KnownMeshValues* known = nullptr);

}  // namespace korvex
