#pragma once
// The file name the report window proposes for a calculation sheet.

#include <string>
#include <string_view>

#include "data/calc_state.h"

namespace korvex {

/// The calculation's word and the pair, "Геометрия 2-40-5" (Z1-Z2-module, the module in its
/// shortest text). Without a pair (no tooth count yet) only the word.
std::string ProposedReportName(std::string_view calculation, const CalcState& st);

}  // namespace korvex
