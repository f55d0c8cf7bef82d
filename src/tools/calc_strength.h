#pragma once
// The chain of calculations that `korvex-calc strength` runs (and the commands after it reuse),
// stage by stage through the calculation session: the geometry as `korvex-calc geometry` runs
// it, then the strength stage. Here only the answers the user would give and the reasons a run
// stopped, for printing.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/calc_state.h"
#include "data/report_value.h"
#include "data/run_mode.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "session/calc_session.h"
#include "strength/strength_calc.h"
#include "tools/calc_common.h"
#include "tools/calc_geometry.h"

namespace korvex::calc {

/// The options every chained command shares with `geometry`.
struct ChainOptions {
  std::string dataFile;
  std::string moduleDir;  ///< with a trailing "/"
  std::optional<double> b1, b2;
  std::optional<std::string> resultFile;
  bool host = false;
  bool json = false;
  bool variables = false;
  bool check = false;             ///< --check: exit 3 when a verdict is not met
  std::vector<DataFileSet> sets;  ///< --set values, put into the data file's keys
};

/// Flags and valued options of `geometry`, for building the command's Options.
const std::vector<std::string>& ChainFlags();
const std::vector<std::string>& ChainValued();
const std::vector<std::string>& ChainRepeatable();
/// Reads and checks the shared options (throws UsageError).
ChainOptions ReadChainOptions(const Options& opt, const std::string& defaultModuleDir);

/// What a chained run has done so far.
struct ChainRun {
  /// A material the data file names with its catalogue row's allowable stresses is checked as
  /// that row, as the strength window checks it.
  ChainRun() { session.RecogniseStoredMaterial(); }
  ChainRun(const ChainRun&) = delete;
  ChainRun& operator=(const ChainRun&) = delete;

  CalcState st;
  RunMode mode;
  CalcSession session{st, mode};  ///< the calculation sequence over st and mode
  GeomFields fields;
  CalcState geomInputs;  ///< the state after the geometry window's ReadInputs
  GeomResult geom;
  bool geomCalculated = false;  ///< the geometry calculation ran (it may still have stopped)
  bool geomDone = false;        ///< the geometry completed (and wrote its result file)
  StrengthResult strength;
  bool strengthDone = false;
  std::vector<Verdict> verdicts;  ///< of every calculation that completed
  std::vector<std::string> stop;  ///< why the chain stopped, for the user
  int exitCode = kExitCompleted;
};

/// The module's start, the data file, the geometry window's ReadInputs and the geometric
/// calculation with the length dialog confirmed as its fields show the proposals (or with --b1
/// and --b2); then the host result file when asked for. False when the chain stops here.
bool RunGeometryStage(ChainRun& run, const ChainOptions& o);

/// The strength stage of the session: the fields read back, the check, in host mode the
/// initial data rewritten into the result file, and stage 2. False when the chain stops here.
bool RunStrengthStage(ChainRun& run);

/// Puts the findings of a calculation that did not complete, or the file error of one that did,
/// into run.stop; false when there was either.
bool StageSucceeded(ChainRun& run, const StageRun& stage);

/// The exit status once the output is printed: stopped when the chain gave reasons, which go to
/// the error stream in every mode; with --check 3 when a verdict is not met.
int ChainExitStatus(CommandContext& ctx, const ChainRun& run, const ChainOptions& o);

/// The JSON object "strength": the JSON rows of the strength's value table.
JsonSection StrengthJson(const CalcState& st, const StrengthResult& r);

/// The document every chained command's --json output begins with: "inputs", "geometry",
/// "findings", "findingsColour", "strengthInputs" (null before the strength stage), "strength"
/// (null for a stage that has not completed), the strength's forces and verdicts. The caller
/// adds its own objects and the outcome.
ContractJson ChainJson(const ChainRun& run, std::string_view command);

/// The listing's conclusion: every verdict in words, then what to change for those not met.
void PrintVerdicts(std::ostream& out, const std::vector<Verdict>& verdicts);

/// The --variables output: one line Name=Value for each report variable, in the report's order
/// (an empty value for a variable the report does not give).
void PrintReportVariables(std::ostream& out, const std::vector<std::string_view>& names,
                          const std::function<std::optional<ReportValue>(std::string_view)>& value);

}  // namespace korvex::calc
