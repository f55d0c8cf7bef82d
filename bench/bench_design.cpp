// Design search figures (nothing asserted): the whole search of the reference request — torque
// 500 N*m on the wheel, worm at 1500 rev/min, ratio 20, group 1 with 200 and 70 MPa, 45 HRC,
// ZA, 7-C, no fan — catalogues read included, and full evaluations of single pairs (geometry,
// strength and thermal through the calculation sequence) per second on one core.
#include <benchmark/benchmark.h>

#include "search/design_search.h"

using namespace korvex;

namespace {

DesignInputs ReferenceRequest() {
  DesignInputs in;
  in.torque = 500;
  in.speed = 1500;
  in.ratio = 20;
  in.material = {1, 200, 70, 0, ""};
  in.hardness = 45;
  return in;
}

void BM_DesignSearchWhole(benchmark::State& state) {
  const DesignInputs in = ReferenceRequest();
  size_t evaluated = 0;
  for (auto _ : state) {
    const DesignAnswer a = RunDesignSearch(in, KORVEX_BIN_DIR);
    evaluated = a.evaluated;
    benchmark::DoNotOptimize(a);
  }
  state.counters["pairs"] = static_cast<double>(evaluated);
}
BENCHMARK(BM_DesignSearchWhole)->Unit(benchmark::kMillisecond);

void BM_DesignEvaluation(benchmark::State& state) {
  const DesignContext ctx = PrepareDesignContext(ReferenceRequest(), KORVEX_BIN_DIR);
  const std::vector<DesignPoint> space = DesignSpace(ctx.inputs, ctx.series.values);
  size_t i = 0;
  for (auto _ : state) {
    DesignCandidate c = EvaluateDesignPoint(ctx, space[i]);
    benchmark::DoNotOptimize(c);
    if (++i == space.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DesignEvaluation);

/// Only the pairs that pass: every one runs all three calculations to their end.
void BM_DesignEvaluationFeasible(benchmark::State& state) {
  const DesignContext ctx = PrepareDesignContext(ReferenceRequest(), KORVEX_BIN_DIR);
  std::vector<DesignPoint> feasible;
  for (const DesignPoint& p : DesignSpace(ctx.inputs, ctx.series.values))
    if (!EvaluateDesignPoint(ctx, p).reject) feasible.push_back(p);
  size_t i = 0;
  for (auto _ : state) {
    DesignCandidate c = EvaluateDesignPoint(ctx, feasible[i]);  // a fresh state each time
    benchmark::DoNotOptimize(c);
    if (++i == feasible.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DesignEvaluationFeasible);

}  // namespace
