#pragma once
// The host result file: the inputs and dimensions of the designed pair in the section
// "CalcData", written anew by each completed geometry calculation, followed in host mode by the
// initial data in the layout of the input-data file (so the host can start the module again
// with this file and get the same inputs back).

#include <string_view>

#include "data/calc_state.h"
#include "data/run_mode.h"
#include "geometry/geometry_calc.h"

namespace korvex {

/// Completes a geometry calculation that reached its end: writes the file at
/// mode.ResultFileName anew (nothing of an earlier file kept) with the section "CalcData" (the
/// result-file rows of the geometry's value table, read from the state as the calculation left
/// it and from `r`), in host mode takes `subjectText` (the subject field's text) into
/// st.SubjectCalc and writes the initial data into the same file; then sets mode.ResultsReady and
/// st.CalcStage = 1. The file is replaced in one step; a symbolic link is followed. On a path
/// that cannot be written, and on anything there that is not a writable regular file, it throws
/// WriteError ("Unable to write to %s") and leaves ResultsReady, CalcStage and the file at the
/// path as they were.
void CompleteGeometryRun(CalcState& st, const GeomResult& r, RunMode& mode, std::string_view subjectText);

}  // namespace korvex
