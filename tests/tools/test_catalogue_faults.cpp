// The build-time catalogue tools on a failing disk: each step of writing their output (write,
// flush, sync of the file, close, rename, sync of the folder) made to fail in turn by the
// write-fault shim. The tool exits 1 and names the file; the previous output stays whole (after
// a failed folder sync the new one is in place, whole) and no temporary file is left.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Tool {
  const char* name;
  const char* input;  ///< what the tool reads
};

const Tool kTools[] = {
    {"korvex-mkdbf", "MARK_OIL:C:12;VT_50:N:8:3\r\nИ-Т-Д-100;100,5\r\n"},
    {"korvex-oilfit", "grade;nu40;nu100;note;sources\r\nИ-50А;100;10.78;ГОСТ 20799-88;class 90-110\r\n"},
    {"korvex-mkdic", "# the dictionary source\r\n\"Расчет\"=\"Calculation\"\r\n\"Закрыть\"=\"Close\"\r\n"},
};

const char* const kSteps[] = {"write", "flush", "fsync_file", "close", "rename", "fsync_folder"};

/// Runs the tool on `in` writing `out`, with a fault in `faultDir` when `step` is given; the
/// exit status, and what it printed in `err`.
int RunTool(const Tool& tool, const fs::path& in, const fs::path& out, const fs::path& faultDir,
            const char* step, std::string& err) {
  const fs::path errFile = faultDir.parent_path() / (faultDir.filename().string() + ".err");
  std::string env = "SOURCE_DATE_EPOCH=0 ";
  if (step)
    env += std::string("LD_PRELOAD='") + KORVEX_WRITE_FAULT_SHIM + "' KORVEX_FAULT_DIR='" +
           faultDir.string() + "' KORVEX_FAULT_STEP=" + step + " ASAN_OPTIONS=verify_asan_link_order=0 ";
  const std::string cmd = env + "'" + KORVEX_BIN_DIR + "/" + tool.name + "' '" + in.string() + "' '" +
                          out.string() + "' >/dev/null 2>'" + errFile.string() + "'";
  const int rc = std::system(cmd.c_str());
  err = ReadAll(errFile);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(CatalogueTools, EveryFailingStepOfTheOutputLeavesAWholeFile) {
  const fs::path base = fs::path(KORVEX_TEST_TMP) / "catalogue_faults";
  fs::remove_all(base);
  fs::create_directories(base);
  for (const Tool& tool : kTools) {
    const fs::path in = base / (std::string(tool.name) + ".csv");
    std::ofstream(in, std::ios::binary) << tool.input;
    // What the tool writes when nothing fails.
    const fs::path refDir = base / (std::string(tool.name) + "-reference");
    fs::create_directories(refDir);
    std::string err;
    ASSERT_EQ(RunTool(tool, in, refDir / "out", refDir, nullptr, err), 0) << tool.name << ": " << err;
    const std::string fresh = ReadAll(refDir / "out");
    ASSERT_FALSE(fresh.empty());

    for (const char* step : kSteps) {
      SCOPED_TRACE(std::string(tool.name) + ", " + step + " failing");
      const fs::path dir = base / (std::string(tool.name) + "-" + step);
      fs::create_directories(dir);
      const std::string old = "the previous catalogue\r\n";
      std::ofstream(dir / "out", std::ios::binary) << old;
      EXPECT_EQ(RunTool(tool, in, dir / "out", dir, step, err), 1);
      EXPECT_NE(err.find(std::string("write-fault shim: ") + step), std::string::npos) << err;
      EXPECT_NE(err.find("Unable to write to " + (dir / "out").string()), std::string::npos) << err;
      EXPECT_EQ(ReadAll(dir / "out"), std::string(step) == "fsync_folder" ? fresh : old);
      for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "out") << "left behind: " << e.path();
    }
  }
}

}  // namespace
