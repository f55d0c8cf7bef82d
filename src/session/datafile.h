#pragma once
// The input-data file (*.korvex_dat): the initial data of the geometry, strength and thermal
// calculations in the sections "SubjectCalc", "IniData", "IniStrengthData" and
// "IniResourceData" of a profile file (Windows-1251 on disk). The writer also puts the initial
// data into the host result file; sections it does not know are left as they stand.

#include <string>
#include <vector>

#include "data/calc_state.h"
#include "geometry/geometry_inputs.h"

namespace korvex {

class ProfileFile;

/// Writes the initial data of the state into the file at `path` (created if missing). Only the
/// subject section is rewritten whole; other keys are replaced where they stand. The subject
/// lines are those of st.SubjectCalc; a window shows that text in its subject field afterwards. FieldLoading
/// is set during the run and cleared on every exit. Throws WriteError ("Unable to write to %s") when the file
/// cannot be written.
void WriteDataFile(CalcState& st, const std::string& path);
/// The same into a profile file the caller holds and flushes.
void WriteDataSections(CalcState& st, ProfileFile& file);

/// Reads the file at `path` into the state and returns what the geometry window's fields then
/// hold. A missing file reads as a file without keys: every value takes its default. Values
/// that do not convert read as 0 (reals) or their default (integers); numbers go through the
/// limits and decimals of the fields they are put into. VariantPending is cleared; nothing is
/// recalculated. FieldLoading is set during the run and cleared on every exit.
GeomFields ReadDataFile(CalcState& st, const std::string& path);
GeomFields ReadDataSections(CalcState& st, const ProfileFile& file);

/// Subject text split into lines (CRLF, LF or CR ends a line). A final line end opens an empty
/// last line, so that the lines joined with CRLF give the text again; the empty text has no
/// line.
std::vector<std::string> SubjectLines(const std::string& text);

}  // namespace korvex
