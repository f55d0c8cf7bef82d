#pragma once
// The values of the thermal check: the inputs of the earlier calculations and the thermal data
// as the state holds them and every result, each with its report variable, description, unit
// and formats, and its place in the report, the listing and the JSON of korvex-calc.

#include <span>

#include "data/calc_state.h"
#include "report/value_table.h"
#include "thermal/thermal_calc.h"

namespace korvex {

using ThermalValueRow = ValueRow<ThermalResult>;

/// Sections of the listing.
enum ThermalListingSection : int {
  kThermalListingInputs = 0,  ///< the thermal data
  kThermalListingResults = 1,
};

/// Every value of the thermal check, one row each.
std::span<const ThermalValueRow> ThermalValues();

}  // namespace korvex
