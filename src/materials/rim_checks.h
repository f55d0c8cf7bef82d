#pragma once
// The checks of the wheel rim beside the strength check under the design load: the allowable
// stresses of a catalogue material at the pair's sliding speed with the life factors of the
// required life and duty cycle, the sliding-speed limit of the material, and the stresses under
// the peak load against the limits of the material's group (allowable_stress.h has the laws and
// their sources). The session applies them to every strength run; the design search to each pair.

#include <optional>
#include <string>

#include "data/calc_state.h"
#include "materials/allowable_stress.h"
#include "materials/material_catalogue.h"
#include "strength/strength_calc.h"

namespace korvex {

/// The duty cycle of the state: the steps of DutySteps when given, otherwise the mode DutyMode.
/// False with a Russian message when the steps do not read or the mode is outside 0..5.
bool DutyCycleOf(const CalcState& st, DutyCycle& duty, std::string& error);

/// What the checks take besides the strength result.
struct RimCheckInputs {
  const RimMaterial* material = nullptr;  ///< the catalogue material, when the allowables are its
  double LifeHours = 0;                   ///< 0: not given
  DutyCycle Duty;
  double WheelSpeed = 0;  ///< n2, rev/min
  double PeakRatio = 0;   ///< 0: not given
  int WormHrc = 0;
};

/// The wheel speed n2 = NVed/U the life counts its cycles at, rev/min (0 without a ratio).
inline double RimWheelSpeed(const CalcState& st) { return st.U > 0 ? st.NVed / st.U : 0; }

/// The inputs of the state (life, duty cycle, peak ratio, wheel speed NVed/U, Hrc of HRCHB) for a
/// material of the catalogue or none. False with the message when the duty cycle does not read.
bool RimCheckInputsOf(const CalcState& st, const RimMaterial* material, RimCheckInputs& in,
                      std::string& error);

/// The allowable stresses of the catalogue material at the sliding speed `vs` with the life
/// factors of `in` (as the strength check then uses them).
AllowableStresses CatalogueAllowables(const RimCheckInputs& in, double vs);

/// Adds the checks to a completed strength result: the life figures (applied to the allowables
/// only when they are the catalogue's), the sliding-speed limit and the peak load (checked only
/// with a catalogue material; the peak stresses are given whenever a ratio is).
void AddRimChecks(StrengthResult& r, const RimCheckInputs& in);
/// The same with the life factors of `in` worked out already (LifeFactorsFor with the group of
/// the material, 1 without one).
void AddRimChecks(StrengthResult& r, const RimCheckInputs& in, const LifeFactors& life);

}  // namespace korvex
