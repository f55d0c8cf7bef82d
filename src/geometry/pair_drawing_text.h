#pragma once
// A drawing as plain text, one shape a line, to hand it to another program of the module (the
// PDF writer, which needs the window toolkit that korvex-calc does without) and read it back
// there exactly: every number in its shortest form that reads back as the same double.

#include <optional>
#include <string>
#include <string_view>

#include "geometry/pair_drawing.h"

namespace korvex {

std::string PairDrawingText(const PairDrawing& d);
/// The drawing of PairDrawingText; nothing for a text that is not one.
std::optional<PairDrawing> ReadPairDrawingText(std::string_view text);

}  // namespace korvex
