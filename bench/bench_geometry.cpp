// Geometric calculation: the formulas alone (no roller table beside the "module"), and with the
// installed roller table opened, searched and closed as each calculation does.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "reference_pair.h"

namespace {

using namespace korvex;

CalcState ReferenceState(const std::string& dir) {
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  st.DllDir = dir;
  return st;
}

void RunCalc(benchmark::State& state, const std::string& dir) {
  CalcState st = ReferenceState(dir);
  const WormLengthDialog dialog = AcceptProposedLengths;
  GeomResult r;
  for (auto _ : state) {
    r = CalcGeometry(st, dialog, r);
    benchmark::DoNotOptimize(r.Mr);
  }
  if (!r.Outcome.Completed()) state.SkipWithError("the calculation did not complete");
}

// Empty DllDir: the table is not looked for, so only the formulas and the findings are timed.
void BM_GeometryCalc(benchmark::State& state) { RunCalc(state, ""); }
BENCHMARK(BM_GeometryCalc);

void BM_GeometryCalcWithRollerTable(benchmark::State& state) {
  const std::string dir = std::string(KORVEX_BIN_DIR) + "/";
  if (!std::filesystem::exists(dir + kRollerTableName)) {
    state.SkipWithError("roller table not built");
    return;
  }
  RunCalc(state, dir);
}
BENCHMARK(BM_GeometryCalcWithRollerTable);

}  // namespace
