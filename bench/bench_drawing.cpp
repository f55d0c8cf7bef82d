// The drawing of the reference pair: the model built from the results, and written as DXF text
// (what korvex-calc drawing and the report window's "Чертеж в DXF" do besides the file write).

#include <benchmark/benchmark.h>

#include "geometry/geometry_calc.h"
#include "geometry/pair_drawing.h"
#include "geometry/pair_dxf.h"
#include "reference_pair.h"

namespace {

using namespace korvex;

struct Reference {
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  GeomResult r = CalcGeometry(st, AcceptProposedLengths);
};

void BM_PairDrawing(benchmark::State& state) {
  Reference ref;
  for (auto _ : state) benchmark::DoNotOptimize(BuildPairDrawing(ref.st, ref.r).Shapes.size());
}
BENCHMARK(BM_PairDrawing);

void BM_PairDrawingDxf(benchmark::State& state) {
  Reference ref;
  const PairDrawing d = BuildPairDrawing(ref.st, ref.r);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = PairDrawingDxf(d).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PairDrawingDxf);

}  // namespace
