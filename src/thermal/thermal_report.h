#pragma once
// Report variables of the thermal calculation sheet: inputs from the state as the window last
// stored them, results as the last thermal run left them.

#include <optional>
#include <string_view>
#include <vector>

#include "data/calc_state.h"
#include "data/report_value.h"
#include "thermal/thermal_calc.h"

namespace korvex {

/// The value of the variable `name` (exact, case counts), or nothing when it is not a variable
/// of the thermal report. Numbers are FormatFixed(8, d, x) without blanks (d per variable),
/// Alfx is in degrees, minutes and seconds.
std::optional<ReportValue> ThermalReportValue(const CalcState& st, const ThermalResult& r,
                                              std::string_view name);

/// The variable names in the order of the report.
const std::vector<std::string_view>& ThermalReportNames();

}  // namespace korvex
