#pragma once
// The values of the thermal check: the inputs of the earlier calculations and the thermal data
// as the state holds them and every result, each with its report variable, description, unit
// and formats, and its place in the report, the listing and the JSON of korvex-calc.

#include <span>
#include <vector>

#include "data/calc_state.h"
#include "data/value_table.h"
#include "data/verdict.h"
#include "thermal/thermal_calc.h"

namespace korvex {

using ThermalValueRow = ValueRow<ThermalResult>;

/// Sections of the listing.
enum ThermalListingSection : int {
  kThermalListingInputs = 0,  ///< the thermal data
  kThermalListingResults = 1,
  kThermalListingForces = 2,  ///< forces, torques and powers on the shafts
};

/// Every value of the thermal check, one row each.
std::span<const ThermalValueRow> ThermalValues();

/// The verdict of a completed thermal check, in words (through the dictionary): the oil
/// temperature within its limit of 90 degC ("OilTemperature"), with what to change when it is
/// not (a fan when there is none, otherwise a larger cooling surface or water cooling).
std::vector<Verdict> ThermalVerdicts(const CalcState& st, const ThermalResult& r);

}  // namespace korvex
