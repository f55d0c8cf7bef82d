#pragma once
// The drawing of the pair written to its DXF file.

#include <string>

#include "geometry/pair_drawing.h"

namespace korvex {

/// Writes PairDrawingDxf(d) to `path` in one step (a temporary file beside it, then renamed over
/// it). Throws WriteError ("Unable to write to %s") when the file cannot be written; the old file
/// then stays as it was.
void WritePairDrawingDxf(const PairDrawing& d, const std::string& path);

}  // namespace korvex
