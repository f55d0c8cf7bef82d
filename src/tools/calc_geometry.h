#pragma once
// Pieces of `korvex-calc geometry` that the commands running the geometry first reuse.

#include <optional>
#include <string>
#include <vector>

#include "data/calc_state.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "session/calc_session.h"
#include "tools/calc_common.h"

namespace korvex::calc {

/// The JSON object "inputs" of the geometry command (the state's geometry inputs).
JsonSection GeometryInputsJson(const CalcState& st);
/// The JSON object "geometry" of the geometry command (the JSON rows of the geometry's value
/// table, read from the state as the calculation left it and from `r`).
JsonSection GeometryResultJson(const CalcState& st, const GeomResult& r);

/// One --set Section.Key=Value: a key the data-file reader knows and its value.
struct DataFileSet {
  std::string section;  ///< as the reader's table spells it
  std::string key;
  std::string value;
};
/// The --set values checked: the key must be one the reader knows, the value one the reader
/// takes as a value of its kind (a number, an integer, one of its names). Throws UsageError.
std::vector<DataFileSet> ReadDataFileSets(const std::vector<std::string>& sets);
/// A data file that does not exist or cannot be read is a usage error ("Файл не найден: ...").
void CheckDataFile(const std::string& path);
/// The data file read into the session's state as the module reads it, with the --set values
/// put into its keys first (the file itself is not changed).
GeomFields ReadDataFileWithSets(CalcSession& session, const std::string& path,
                                const std::vector<DataFileSet>& sets);
/// The exit status once the output is printed: stopped when there are stop reasons (which go
/// to the error stream), with --check 3 when a verdict is not met, otherwise 0.
int RunExitStatus(CommandContext& ctx, const std::vector<std::string>& stop, bool check,
                  const std::vector<Verdict>& verdicts);
/// The stop reasons on the error stream.
void PrintStopReasons(std::ostream& err, const std::vector<std::string>& stop);
/// The worm-length dialog answered from --b1 and --b2: without them the proposals as the
/// dialog's fields show them, otherwise the typed values; a value outside its range is named in
/// `refused` (with the range when `withRange`).
WormLengthDialog LengthAnswers(std::optional<double> b1, std::optional<double> b2, bool withRange,
                               std::string& refused);
/// Why page 1 does not allow a calculation, one reason per entry.
std::vector<std::string> GeometryIncompleteReasons(const CalcState& st, const GeomFields& f);

}  // namespace korvex::calc
