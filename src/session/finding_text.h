#pragma once
// The words of the calculations' findings: each code's Russian text, passed through the
// interface dictionary and then given its arguments. The windows, the reports and korvex-calc
// show a finding only through these functions.

#include <string>
#include <vector>

#include "data/calc_outcome.h"

namespace korvex {

/// Text colour of the course-of-calculation list.
enum class CourseColour { Black, Red };

/// The finding's text: its pattern translated by the dictionary, then each "%s" in turn
/// replaced by an argument (a real number with the decimals of its code, a whole number, a text).
std::string FindingText(const Finding& f);
/// The texts of every finding, in order.
std::vector<std::string> FindingLines(const CalcOutcome& o);
/// Red when a finding is a warning or a stop reason ("all in norm" alone, or none, is black).
CourseColour OutcomeColour(const CalcOutcome& o);

}  // namespace korvex
