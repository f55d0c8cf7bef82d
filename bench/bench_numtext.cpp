#include <benchmark/benchmark.h>

#include "support/numtext.h"

using namespace korvex;

// A report page shows a few hundred numbers, each through FormatFixed and TidyNumber.
static void BM_FormatFixedTidy(benchmark::State& state) {
  double x = 12.3456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TidyNumber(FormatFixed(20, 3, x)));
    x += 0.001;
  }
}
BENCHMARK(BM_FormatFixedTidy);

static void BM_TextToFloat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TextToFloat(" 1234,5678e-2"));
}
BENCHMARK(BM_TextToFloat);

static void BM_DegToDmsText(benchmark::State& state) {
  double x = 11.30993247;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DegToDmsText(x));
    x += 1e-4;
  }
}
BENCHMARK(BM_DegToDmsText);
