#pragma once
// The values of the geometric calculation: the inputs as the state holds them and every result,
// each with its report variable, description, unit and formats, and its place in the report,
// the listing and the JSON of korvex-calc and the host result file.

#include <span>

#include "data/calc_state.h"
#include "data/value_table.h"
#include "geometry/geometry_calc.h"

namespace korvex {

using GeomValueRow = ValueRow<GeomResult>;

/// Sections of the listing.
enum GeomListingSection : int {
  kGeomListingResults = 0,  ///< the results of the calculation
  kGeomListingInputs = 1,   ///< the initial data, as the sheet names them
};

/// Every value of the geometry, one row each. The shared results are read from the state, the
/// others from the result record; after a completed calculation both hold the same values.
std::span<const GeomValueRow> GeomValues();

}  // namespace korvex
