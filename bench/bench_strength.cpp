// Strength calculation and material text figures (nothing asserted).
#include <benchmark/benchmark.h>

#include "materials/material.h"
#include "reference_pair.h"
#include "strength/strength_calc.h"

using namespace korvex;

namespace {

CalcState ReferencePair() {
  CalcState st = korvex::testing::ReferenceStrengthPair();
  st.HRCHB = 280;  // a worm given in HB: the hardness conversion runs too
  return st;
}

void BM_StrengthCalc(benchmark::State& state) {
  CalcState st = ReferencePair();
  for (auto _ : state) {
    StrengthResult r;
    CalcOutcome out = CalcStrength(st, r);
    benchmark::DoNotOptimize(out);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StrengthCalc);

void BM_MaterialTextBuildAndParse(benchmark::State& state) {
  MaterialExchange ex;
  std::string err;
  for (auto _ : state) {
    std::string text =
        BuildMaterialText({.Name = "БрО10Ф1", .Group = 1, .SigmaHd = 200, .SigmaFd = 70, .Hardness = 45});
    bool ok = ParseMaterialText(text, ex, err);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(ex);
  }
}
BENCHMARK(BM_MaterialTextBuildAndParse);

}  // namespace

namespace {
void BM_MaterialTextBuild(benchmark::State& state) {
  for (auto _ : state) {
    std::string text =
        BuildMaterialText({.Name = "БрО10Ф1", .Group = 1, .SigmaHd = 200, .SigmaFd = 70, .Hardness = 45});
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_MaterialTextBuild);

void BM_MaterialTextParse(benchmark::State& state) {
  const std::string text =
      BuildMaterialText({.Name = "БрО10Ф1", .Group = 1, .SigmaHd = 200, .SigmaFd = 70, .Hardness = 45});
  MaterialExchange ex;
  std::string err;
  for (auto _ : state) {
    bool ok = ParseMaterialText(text, ex, err);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(ex);
  }
}
BENCHMARK(BM_MaterialTextParse);
}  // namespace
