#pragma once
// Report variables of the strength calculation sheet: inputs from the state as the window last
// stored them, results as the last strength run left them.

#include <optional>
#include <string_view>
#include <vector>

#include "data/calc_state.h"
#include "data/report_value.h"
#include "strength/strength_calc.h"

namespace korvex {

/// The value of the variable `name` (exact, case counts), or nothing when it is not a variable
/// of the strength report. Numbers are FormatFixed(8, 3, x) without blanks, Alfx is in degrees,
/// minutes and seconds.
std::optional<ReportValue> StrengthReportValue(const CalcState& st, const StrengthResult& r,
                                               std::string_view name);

/// The variable names in the order of the report.
const std::vector<std::string_view>& StrengthReportNames();

}  // namespace korvex
