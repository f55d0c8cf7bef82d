// Rim material catalogue and the picker's answer (nothing asserted): what the picker does
// before its dialog shows, and what `korvex-calc --material` does.
#include <benchmark/benchmark.h>

#include "data/catalogue_files.h"
#include "materials/material_catalogue.h"
#include "materials/material_pick.h"

using namespace korvex;

namespace {

const std::string kCatalogue = std::string(KORVEX_BIN_DIR) + "/" + kMaterialCatalogueFile;

void BM_MaterialCatalogueLoad(benchmark::State& state) {
  for (auto _ : state) {
    MaterialCatalogue c = LoadMaterialCatalogue(kCatalogue);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_MaterialCatalogueLoad);

/// The text handed over read back, every row's allowable stresses at the reference pair's
/// sliding speed, and the text of one row.
void BM_PickerAnswer(benchmark::State& state) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(kCatalogue);
  const std::string handed =
      BuildMaterialText({.Name = "БрА9Ж3Л", .Group = 2, .SigmaHd = 200, .SigmaFd = 70, .Hardness = 450});
  for (auto _ : state) {
    const PickRequest r = ReadPickRequest(handed, 4.004760561103524);
    double sum = 0;
    for (const RimMaterial& m : cat.rows) sum += AllowableForRequest(m, r).SigmaHd;
    std::string text = AcceptedRowText(cat.rows[RequestedRow(cat, r).value_or(0)], r);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PickerAnswer);

}  // namespace
