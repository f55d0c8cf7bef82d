#include "geometry/geometry_calc.h"

#include <cmath>

namespace korvex {

std::optional<WormLengthAnswer> AcceptProposedLengths(const WormLengthProposal& p) {
  return WormLengthAnswer{p.B1, p.B2};
}

bool GeometryInputsComplete(const CalcState& st) {
  auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  return st.Z1 > 0 && st.Z2 > 0 && positive(st.M) && positive(st.Q) && positive(st.Ha) && positive(st.S);
}

// The calculation itself follows in the next change; until then nothing is computed.
GeomResult CalcGeometry(CalcState&, const WormLengthDialog&, const GeomResult& previous,
                        const AccuracyEdits*) {
  GeomResult r = previous;
  r.Completed = false;
  return r;
}

}  // namespace korvex
