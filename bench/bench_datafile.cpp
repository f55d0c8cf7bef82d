// Input-data file write plus read, and one korvex-calc geometry process from start to exit.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/calc_state.h"
#include "geometry/geometry_inputs.h"
#include "session/datafile.h"

extern char** environ;

namespace {

std::string BenchDir() {
  auto dir = std::filesystem::temp_directory_path() / ("korvex-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The reference pair with a subject text and the strength and thermal data filled in.
korvex::CalcState FilledState() {
  using namespace korvex;
  CalcState st;
  PrepareStateForNewRun(st);
  GeomFields f = NewCalculationFields();
  f.Z1 = 2;
  f.Z2 = 40;
  f.ModuleText = "5.00";
  ApplyGeomFields(st, f);
  st.SubjectCalc = "Редуктор червячный РЧУ-125\r\nпривод ленточного конвейера\r\nвариант 2";
  st.Mater_Gears = "БрО10Ф1";
  st.Th = 500;
  st.NVed = 1450;
  st.Mark_Oil = "И-40А";
  st.DVent = 160;
  return st;
}

void BM_DataFileWriteRead(benchmark::State& state) {
  const std::string path = BenchDir() + "/bench.korvex_dat";
  korvex::CalcState st = FilledState();
  for (auto _ : state) {
    std::filesystem::remove(path);
    korvex::WriteDataFile(st, path);
    korvex::CalcState rd;
    korvex::PrepareStateForNewRun(rd);
    korvex::GeomFields f = korvex::ReadDataFile(rd, path);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_DataFileWriteRead)->Unit(benchmark::kMicrosecond);

void BM_KorvexCalcGeometryProcess(benchmark::State& state) {
  const std::string dir = BenchDir();
  const std::string data = dir + "/calc.korvex_dat";
  korvex::CalcState st = FilledState();
  korvex::WriteDataFile(st, data);
  const std::string program = std::string(KORVEX_BIN_DIR) + "/korvex-calc";
  std::string a0 = program, a1 = "geometry", a2 = data;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("korvex-calc cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("korvex-calc did not complete the calculation");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_KorvexCalcGeometryProcess)->Unit(benchmark::kMillisecond);

}  // namespace
