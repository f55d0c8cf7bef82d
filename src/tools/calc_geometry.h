#pragma once
// Pieces of `korvex-calc geometry` that the commands running the geometry first reuse.

#include <optional>
#include <string>
#include <vector>

#include "data/calc_state.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"

namespace korvex::calc {

/// The JSON object "inputs" of the geometry command (the state's geometry inputs).
std::string GeometryInputsJson(const CalcState& st);
/// The JSON object "geometry" of the geometry command (the JSON rows of the geometry's value
/// table, read from the state as the calculation left it and from `r`).
std::string GeometryResultJson(const CalcState& st, const GeomResult& r);
/// The worm-length dialog answered from --b1 and --b2: without them the proposals as the
/// dialog's fields show them, otherwise the typed values; a value outside its range is named in
/// `refused` (with the range when `withRange`).
WormLengthDialog LengthAnswers(std::optional<double> b1, std::optional<double> b2, bool withRange,
                               std::string& refused);
/// Why page 1 does not allow a calculation, one reason per entry.
std::vector<std::string> GeometryIncompleteReasons(const CalcState& st, const GeomFields& f);

}  // namespace korvex::calc
