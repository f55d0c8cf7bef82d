// The drawings of the reference pair: the model built from the results, and written as DXF text
// (what korvex-calc drawing and the report window's "Чертеж в DXF" do besides the file write);
// the three sheet drawings; and the picture of two pairs no sheet holds as drawn at 1:1, whose
// larger scales the drawing must pass over cheaply: the reference pair a hundred times as
// large, and hostile sizes (a wheel circle of 1e274 mm beside a section 86 m across) that
// must be refused.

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

// 0 the pair, 1 the worm, 2 the wheel
void BM_SheetDrawing(benchmark::State& state) {
  Reference ref;
  const DrawingSheet sheet = DrawingSheet(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(BuildSheetDrawing(ref.st, ref.r, sheet).Shapes.size());
}
BENCHMARK(BM_SheetDrawing)->Arg(0)->Arg(1)->Arg(2);

void BM_PairDrawingHundredfold(benchmark::State& state) {
  Reference ref;
  for (double* v : {&ref.st.Aw, &ref.st.D1, &ref.st.B1, &ref.st.B2, &ref.st.D2, &ref.st.M, &ref.r.Da1,
                    &ref.r.Da2, &ref.r.Dam2, &ref.r.Df1, &ref.r.Df2, &ref.r.Ra2, &ref.r.Rf2, &ref.r.P1})
    *v *= 100;
  for (auto _ : state) benchmark::DoNotOptimize(BuildPairDrawing(ref.st, ref.r).Shapes.size());
  const PairDrawing d = BuildPairDrawing(ref.st, ref.r);
  state.counters["paper_w_mm"] = d.PaperWidth;
  state.counters["paper_h_mm"] = d.PaperHeight;
}
BENCHMARK(BM_PairDrawingHundredfold);

void BM_PairDrawingHostileSizes(benchmark::State& state) {
  CalcState st;
  GeomResult r;
  st.Aw = 800, st.D1 = 7.00157e12, st.B1 = 600, st.B2 = 225.903, st.D2 = 125000;
  r.Da1 = 86262.2, r.Da2 = 1300.54, r.Dam2 = 86262.2, r.Df1 = 1299.12, r.Df2 = 1.22e274;
  r.Ra2 = 8.31362e-183, r.Rf2 = 160, r.P1 = 78.5, r.C1 = 5;
  st.M = 21.7334, st.S = 4.98576e-254, st.Ha = 2.17334e105, st.Alfx = 20, st.Z1 = 4, st.Z2 = 49;
  st.TypeWormText = "ZA";
  for (auto _ : state) benchmark::DoNotOptimize(BuildPairDrawing(st, r).Message.size());
}
BENCHMARK(BM_PairDrawingHostileSizes);

}  // namespace
