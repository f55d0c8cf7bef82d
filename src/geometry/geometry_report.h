#pragma once
// Variables of the geometry report: the inputs as the state holds them and the results of the
// last geometric calculation, each in the form the calculation sheet prints (the report rows of
// the geometry's value table).

#include <optional>
#include <span>
#include <string_view>

#include "data/calc_state.h"
#include "data/report_value.h"
#include "geometry/geometry_calc.h"

namespace korvex {

/// The value of the geometry report variable `name` (exact, case counts), or nothing when the
/// name is not one of the geometry's. Reals are TrimBlank(FormatFixed(8, 3, x)), angles
/// degrees-minutes-seconds text, Z1 and Z2 integers, the flags "  выполнено" / "невыполнено"
/// (translated).
std::optional<ReportValue> GeomReportValue(const CalcState& st, const GeomResult& r, std::string_view name);

/// The names of the geometry report variables in the order of the calculation sheet.
std::span<const std::string_view> GeomReportNames();

}  // namespace korvex
