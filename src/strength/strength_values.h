#pragma once
// The values of the strength check: the geometry and strength inputs as the state holds them and
// every result, each with its report variable, description, unit and formats, and its place in
// the report, the listing and the JSON of korvex-calc.

#include <span>
#include <vector>

#include "data/calc_state.h"
#include "data/value_table.h"
#include "data/verdict.h"
#include "strength/strength_calc.h"

namespace korvex {

using StrengthValueRow = ValueRow<StrengthResult>;

/// Sections of the listing.
enum StrengthListingSection : int {
  kStrengthListingInputs = 0,    ///< the strength inputs
  kStrengthListingGeometry = 1,  ///< what the check takes from the geometry
  kStrengthListingResults = 2,
  kStrengthListingForces = 3,  ///< the forces in the mesh
};

/// Every value of the strength check, one row each.
std::span<const StrengthValueRow> StrengthValues();

/// The verdicts of a completed strength check, in words (through the dictionary): contact
/// strength ("ContactStrength") and bending strength ("BendingStrength"), each met when its
/// safety ratio is at least 1, with what to change when it is not.
/// Then, when the checks were made (strength_calc.h: SpeedChecked, PeakChecked), the sliding speed
/// within the catalogue material's limit ("SlidingSpeed") and the stresses under the peak load
/// ("PeakContact", "PeakBending"); a check not made has no verdict.
std::vector<Verdict> StrengthVerdicts(const StrengthResult& r);
/// The two verdicts under the design load alone.
std::vector<Verdict> DesignLoadVerdicts(const StrengthResult& r);

}  // namespace korvex
