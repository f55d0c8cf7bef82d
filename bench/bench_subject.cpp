// A data file with a subject of many lines: saved (the subject section rewritten whole) and
// read back. Both take time in proportion to the file's size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/calc_state.h"
#include "session/datafile.h"

using namespace korvex;

namespace {

std::string TmpFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("korvex_bench_" + name)).string();
}

/// A state whose subject has `lines` lines of about 11 bytes each.
CalcState WithSubject(int lines) {
  CalcState st;
  PrepareStateForNewRun(st);
  st.SubjectCalc.reserve(static_cast<size_t>(lines) * 13);
  for (int i = 0; i < lines; ++i) {
    if (i > 0) st.SubjectCalc += "\r\n";
    st.SubjectCalc += "Строка " + std::to_string(i % 1000);
  }
  return st;
}

}  // namespace

// Save over a file that already holds a subject of the same size.
static void BM_SubjectSave(benchmark::State& state) {
  const std::string path = TmpFile("subject_save.korvex_dat");
  CalcState st = WithSubject(static_cast<int>(state.range(0)));
  WriteDataFile(st, path);
  for (auto _ : state) WriteDataFile(st, path);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SubjectSave)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_SubjectRead(benchmark::State& state) {
  const std::string path = TmpFile("subject_read.korvex_dat");
  CalcState st = WithSubject(static_cast<int>(state.range(0)));
  WriteDataFile(st, path);
  for (auto _ : state) {
    CalcState back;
    PrepareStateForNewRun(back);
    benchmark::DoNotOptimize(ReadDataFile(back, path));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SubjectRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
