#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/dbffile.h"
#include "support/dbfwriter.h"
#include "support/dictionary.h"
#include "support/profile_file.h"

using namespace korvex;

namespace {

std::string TmpFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("korvex_bench_" + name)).string();
}

/// A roller-like catalogue of `rows` sorted diameters.
std::string RollerTable(int rows) {
  const std::string path = TmpFile("rollers" + std::to_string(rows) + ".dbf");
  DbfTableDef def;
  def.fields = {{"DIAM", 'N', 8, 3}, {"NOTE", 'C', 20, 0}};
  for (int i = 1; i <= rows; ++i) {
    char d[16];
    std::snprintf(d, sizeof d, "%.3f", 0.1 * i);
    def.records.push_back({d, "roller"});
  }
  WriteDbf(path, def);
  return path;
}

}  // namespace

// The geometry calculation opens the roller table, locates a diameter and closes it again.
static void BM_DbfOpenLocateClose(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string path = RollerTable(rows);
  for (auto _ : state) {
    dbffile t;
    OpenTable(t, path);
    benchmark::DoNotOptimize(LocateFloat(t, "DIAM", false, 0.1 * rows * 0.9));
    CloseTable(t);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_DbfOpenLocateClose)->Arg(60)->Arg(1000)->Arg(10000);

// The oil dialog reads every field of every record once.
static void BM_DbfReadAll(benchmark::State& state) {
  const std::string path = RollerTable(200);
  for (auto _ : state) {
    dbffile t;
    OpenTable(t, path);
    double sum = 0;
    for (int32_t r = 1; r <= static_cast<int32_t>(t.RecordCount()); ++r) {
      GoToRecord(t, r);
      sum += FieldFloat(t, "DIAM");
      benchmark::DoNotOptimize(FieldText(t, "NOTE"));
    }
    benchmark::DoNotOptimize(sum);
    CloseTable(t);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_DbfReadAll);

// A data file of four sections, about 60 keys: read all, change one, write it back.
static void BM_ProfileReadWrite(benchmark::State& state) {
  const std::string path = TmpFile("data.korvex_dat");
  {
    ProfileFile p(path);
    for (const char* s : {"SubjectCalc", "IniData", "IniStrengthData", "IniResourceData"})
      for (int k = 0; k < 15; ++k) p.WriteString(s, "Key" + std::to_string(k), "12.345");
    p.Flush();
  }
  int i = 0;
  for (auto _ : state) {
    ProfileFile p(path);
    for (const std::string& k : p.ReadSection("IniData"))
      benchmark::DoNotOptimize(p.ReadString("IniData", k, ""));
    p.WriteString("IniData", "Key3", std::to_string(i++));
    p.Flush();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ProfileReadWrite);

// Every text of a window passes through TranslateText on each show.
static void BM_TranslateText(benchmark::State& state) {
  const std::string path = TmpFile("PelvanPlus.Dic");
  {
    std::ofstream f(path, std::ios::binary);
    for (int i = 0; i < 3000; ++i) f << "\"\xD2\xE5\xEA\xF1\xF2 " << i << "\"=\"Text " << i << "\"\r\n";
  }
  LoadDictionary(path);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TranslateText("ТЕКСТ " + std::to_string(i++ % 6000)));
  ReleaseDictionary();
  std::filesystem::remove(path);
}
BENCHMARK(BM_TranslateText);
