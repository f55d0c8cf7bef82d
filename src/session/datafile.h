#pragma once
// The input-data file (*.korvex_dat): the initial data of the geometry, strength and thermal
// calculations in the sections "SubjectCalc", "IniData", "IniStrengthData" and
// "IniResourceData" of a profile file (Windows-1251 on disk). The writer also puts the initial
// data into the host result file; sections it does not know are left as they stand.

#include <string>
#include <string_view>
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
/// recalculated. FieldLoading is set during the run and cleared on every exit. A file that exists
/// but cannot be read whole (not a regular file, beyond 64 MiB, refused by the system) raises
/// ReadError ("Cannot open file %s") and leaves the state as it was.
GeomFields ReadDataFile(CalcState& st, const std::string& path);
/// ReadError when the file at `path` exists and cannot be read whole; a missing file passes.
void CheckDataFileReadable(const std::string& path);
GeomFields ReadDataSections(CalcState& st, const ProfileFile& file);

/// How the reader takes the value of a key.
enum class DataKeyKind : unsigned char {
  Text,     ///< as it stands
  Integer,  ///< a decimal integer; anything else gives the key's default
  Real,     ///< a number (a comma accepted); anything else gives 0
  Name,     ///< one of the key's names; anything else gives the key's fallback
};

/// One key of the data file that the reader knows.
struct DataKey {
  std::string_view section;  ///< "IniData", ...
  std::string_view key;      ///< "M", ...
  DataKeyKind kind;
  /// For Name keys: the names the reader takes (as the writer spells them).
  std::vector<std::string_view> names = {};
  /// For Name keys: the reader compares the names without regard to letter case.
  bool namesNoCase = false;
};

/// The key the reader knows under `section` and `key` (both without regard to letter case; in
/// "SubjectCalc" every key "S<n>" is a text line), or nullptr.
const DataKey* FindDataKey(std::string_view section, std::string_view key);
/// Every key of the sections "IniData", "IniStrengthData" and "IniResourceData", in file order.
const std::vector<DataKey>& DataKeys();
/// True when the reader takes `value` as a value of the key's kind rather than falling back to
/// its default (a number that reads as a number, a name of the key's names).
bool DataValueReadable(const DataKey& key, std::string_view value);

/// Subject text split into lines (CRLF, LF or CR ends a line). A final line end opens an empty
/// last line, so that the lines joined with CRLF give the text again; the empty text has no
/// line.
std::vector<std::string> SubjectLines(const std::string& text);

}  // namespace korvex
