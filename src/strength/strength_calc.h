#pragma once
// Strength check of the worm-wheel rim under the design (maximum) load: sliding speed, contact
// and bending stresses of the wheel teeth and their safety ratios against the allowable stresses
// of the rim material. Reads the geometry results and the strength inputs of the state.

#include <optional>

#include "data/calc_outcome.h"
#include "data/calc_state.h"

namespace korvex {

/// Worm flank hardness as HRC. Values up to 100 are taken as HRC already; larger values are HB
/// and are converted with the HRC-HB table (HRC 67..20), halfway values going to the harder row.
int HardnessToHrc(int hrchb);
/// The same conversion walked row by row over the table, as HardnessToHrc answered before it
/// took its answers from a table made of this walk (kept for the test that compares the two).
int HardnessToHrcByWalk(int hrchb);

/// Results of one strength run; all zero before the first run.
struct StrengthResult {
  double Vs = 0;       ///< sliding speed in the mesh, m/s
  double ZSigma = 0;   ///< material factor of the contact stress formula (380 or 410)
  double Ft2 = 0;      ///< tangential force on the wheel, N
  double Fa1 = 0;      ///< axial force on the worm, N (equal to Ft2)
  double Fr = 0;       ///< radial force on the worm and on the wheel, N
  double Kv = 0;       ///< load factor from the worm accuracy degree and Vs
  double Lc = 0;       ///< contact length factor
  double Sigma_H = 0;  ///< contact stress of the wheel teeth, MPa
  double KHSave = 0;   ///< contact safety ratio Sigma_Hd / Sigma_H
  double Zv2 = 0;      ///< equivalent number of wheel teeth
  double YF2 = 0;      ///< form factor of the wheel teeth
  double Sigma_F = 0;  ///< bending stress of the wheel teeth, MPa
  double KFSave = 0;   ///< bending safety ratio Sigma_Fd / Sigma_F

  // --- the checks beside the design load, added by the session (materials/rim_checks.h); a
  // check that was not made keeps its flag false and its verdict is absent ---
  /// The allowable stresses are the catalogue material's at this sliding speed (with the life
  /// factors when a life is given); false: the typed ones, used as typed.
  bool AllowablesFromCatalogue = false;
  double Cv = 0;              ///< speed factor of a catalogue tin bronze (group 1), else 0
  bool LifeGiven = false;     ///< a life was given: NHE, NFE, KHL, KFL hold its figures
  double LifeHours = 0;       ///< Lh, h
  double NHE = 0;             ///< equivalent contact load cycles of a wheel tooth
  double NFE = 0;             ///< equivalent bending load cycles of a wheel tooth
  double KHL = 1;             ///< contact life factor
  double KFL = 1;             ///< bending life factor
  bool SpeedChecked = false;  ///< the catalogue material's sliding-speed limit was checked
  double VsMax = 0;           ///< that limit, m/s
  bool PeakGiven = false;     ///< a peak ratio was given: SigmaHmax and SigmaFmax hold it
  bool PeakChecked = false;   ///< and the catalogue material gave the limits
  double PeakRatio = 0;       ///< Tpk/T
  double SigmaHmax = 0;       ///< contact stress under the peak load, MPa
  double SigmaFmax = 0;       ///< bending stress under the peak load, MPa
  double SigmaHmaxLimit = 0;  ///< [σ]Hmax, MPa
  double SigmaFmaxLimit = 0;  ///< [σ]Fmax, MPa
};

/// The inputs the calculate button needs: Th, NVed, Sigma_Hd, Sigma_Fd and HRCHB all positive.
/// Returns nothing when complete, otherwise the finding that names the first missing input.
std::optional<Finding> StrengthDataMissing(const CalcState& st);
inline bool StrengthDataComplete(const CalcState& st) { return !StrengthDataMissing(st).has_value(); }

/// Sliding speed in the mesh, m/s, from the working diameter dw1 in mm, the worm speed in
/// rev/min and the lead angle vw on the working cylinder in degrees.
double MeshSlidingSpeed(double dw1, double nved, double vw);

/// Load factor Kv for the worm's first (kinematic) accuracy degree and the sliding speed, m/s.
/// Degrees 3..5 take the row of degree 6 (a more accurate worm never has a larger dynamic load);
/// other degrees outside 6..9 have no load factor: returns false with the finding that says why.
bool LoadFactor(int degree, double vs, double& kv, Finding& why);

/// Tangential force on the wheel, N, from the torque on the wheel in N*m and its pitch diameter
/// d2 in mm: Ft2 = 2*T2/d2.
double WheelTangentialForce(double th, double d2);
/// Radial force on worm and wheel, N: Fr = Ft2 * tg(alpha) with the axial profile angle in
/// degrees (friction neglected, as the usual force scheme of a worm pair does).
double MeshRadialForce(double ft2, double alfx);

/// Values a run of many calculations works out once for the inputs they come from, each taken
/// only while its inputs are the state's, bit for bit (otherwise it is worked out anew).
struct KnownMeshValues {
  /// The tangent of the axial profile angle `alfx`, TanDeg(alfx).
  bool tanKnown = false;
  double alfx = 0, tanAlfx = 0;
  /// The sliding speed of the working diameter `dw1`, the worm speed `nved` and the lead angle
  /// `vw`, as MeshSlidingSpeed gives it (the strength check's Vs).
  bool vsKnown = false;
  double dw1 = 0, nved = 0, vw = 0, vs = 0;

  /// Sets the tangent for `angle` unless it is known for it already.
  void KnowTangent(double angle);
  /// The tangent of `angle`: the known one or TanDeg(angle).
  double TanOf(double angle) const;
  /// The sliding speed of the state's mesh: the known one or MeshSlidingSpeed.
  double SlidingSpeedOf(double dw1In, double nvedIn, double vwIn) const;
};

/// A strength condition is met when its safety ratio is at least this.
inline constexpr double kRequiredSafety = 1.0;
/// Contact strength met: KHSave = [sigma_H]/sigma_H >= 1.
inline bool ContactStrengthMet(const StrengthResult& r) { return r.KHSave >= kRequiredSafety; }
/// Bending strength met: KFSave = [sigma_F]/sigma_F >= 1.
inline bool BendingStrengthMet(const StrengthResult& r) { return r.KFSave >= kRequiredSafety; }
/// The sliding speed within the catalogue material's limit (when checked).
inline bool SlidingSpeedMet(const StrengthResult& r) { return r.Vs <= r.VsMax; }
/// The stresses under the peak load within their limits (when checked).
inline bool PeakContactMet(const StrengthResult& r) { return r.SigmaHmax <= r.SigmaHmaxLimit; }
inline bool PeakBendingMet(const StrengthResult& r) { return r.SigmaFmax <= r.SigmaFmaxLimit; }

/// Form factor YF2 of the wheel teeth from the equivalent number of teeth Zv2.
double FormFactor(double zv2);

/// The strength calculation on the state as the window's fields left it: Hrc from HRCHB, then
/// Vs, ZSigma, Ft2, Lc, Kv, Sigma_H, KHSave, Zv2, YF2, Sigma_F, KFSave. On completion stores Hrc
/// into the state and the results into `result`. A run that cannot be calculated (incomplete
/// inputs, a load factor not defined for the worm's accuracy degree, a zero divisor, the root of
/// a negative number, any value that is not finite) is Stopped with the finding that says why
/// and changes nothing. Writing files, the report and the calculation stage are the caller's.
/// MeshRadialForce with the tangent of the profile angle taken from `known` when it is known there.
double MeshRadialForce(double ft2, double alfx, const KnownMeshValues* known);

/// `known`, when given, hands over the tangent of the profile angle.
CalcOutcome CalcStrength(CalcState& st, StrengthResult& result, const KnownMeshValues* known = nullptr);

}  // namespace korvex
