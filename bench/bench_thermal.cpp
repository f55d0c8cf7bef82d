// Thermal calculation and oil catalogue figures (nothing asserted).
#include <benchmark/benchmark.h>

#include <cmath>

#include "data/catalogue_files.h"
#include "reference_pair.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"

using namespace korvex;

namespace {

const std::string kCatalogue = std::string(KORVEX_BIN_DIR) + "/gear_b17.DBF";

/// Module 8, Z1 = 2, q = 10, Z2 = 40, Aw = 200 mm; tin bronze on a hardened worm.
CalcState ReferencePair() {
  CalcState st = korvex::testing::ReferenceThermalPair();
  st.D2 = 320;
  st.Aw = 200;
  return st;
}

void BM_ThermalSetUpWithCatalogue(benchmark::State& state) {
  CalcState st = ReferencePair();
  for (auto _ : state) {
    st.DVent = 0;  // first set-up: defaults and the walk over the catalogue
    ThermalSetup s = SetUpThermal(st, ReadOilCatalogueRecords(kCatalogue));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ThermalSetUpWithCatalogue);

void BM_ThermalCalc(benchmark::State& state) {
  CalcState st = ReferencePair();
  const ThermalSetup s = SetUpThermal(st, ReadOilCatalogueRecords(kCatalogue));
  st.Type_Cooling = static_cast<TTypeCooling>(state.range(0));
  for (auto _ : state) {
    ThermalResult r = s.result;
    CalcThermal(st, r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ThermalCalc)->Arg(0)->Arg(1);

void BM_LoadOilCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    OilTable t = LoadCatalogue(kCatalogue);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_LoadOilCatalogue);

}  // namespace
