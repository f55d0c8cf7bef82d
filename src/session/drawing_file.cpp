#include "session/drawing_file.h"

#include "geometry/pair_dxf.h"
#include "support/replace_file.h"

namespace korvex {

void WritePairDrawingDxf(const PairDrawing& d, const std::string& path) {
  ReplaceFileContents(path, PairDrawingDxf(d));
}

}  // namespace korvex
