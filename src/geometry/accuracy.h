#pragma once
// Accuracy designations of worm gearing such as "7-C" or "8-7-6-Ba": up to three degrees
// (kinematic accuracy, smoothness, contact), a mating-type letter and a side-clearance
// tolerance letter.

#include <optional>
#include <string_view>

#include "data/calc_state.h"

namespace korvex {

/// The parsed grade, or nothing when the designation is invalid.
std::optional<AccuracyGrade> ParseAccuracy(std::string_view text);

enum class AccuracyTarget { Worm, Wheel };

/// Parses `text` and, when valid, stores the trimmed text and the grade into the worm's
/// (DegreeOfAccuracy_1, AccuracyWorm) or the wheel's pair. Invalid: the state keeps its previous
/// values. Returns whether the designation was valid (the window shows it red otherwise).
bool ApplyAccuracy(CalcState& st, AccuracyTarget target, std::string_view text);

}  // namespace korvex
