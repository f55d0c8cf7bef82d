// korvex-oilfit run as the build runs it: the reviewed oil list in, the catalogue source out.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_bytes.h"

namespace {

const std::string kTool = std::string(KORVEX_BIN_DIR) + "/korvex-oilfit";

std::string Tmp(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/oilfit_" + name; }

/// Writes the oil list, runs the tool, returns its exit status and leaves its output in `out`.
int RunTool(const std::string& csv, std::string& out) {
  const std::string in = Tmp("in.csv"), res = Tmp("out.csv");
  korvex::testing::WriteBytes(in, csv);
  std::filesystem::remove(res);
  const std::string cmd = "\"" + kTool + "\" \"" + in + "\" \"" + res + "\" >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  out = korvex::testing::ReadBytes(res);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

const char* const kHeader = "# comment\r\ngrade;nu40;nu100;note;sources\r\n";

TEST(OilFit, WritesTheCatalogueSourceWithTheWaltherViscosityAt50) {
  std::string out;
  ASSERT_EQ(RunTool(std::string(kHeader) + "И-50А;100;10,78;ГОСТ 20799-88;class 90-110; VI 90\r\n", out), 0);
  // Walther through 100 mm2/s at 40 degC and 10.78 at 100 degC gives 60.5 at 50 degC.
  EXPECT_NE(out.find("MARK_OIL:C:25;VT_50:N:8:1;VT_100:N:8:2;NOTE:C:20;KOEF_A_T:N:20:12"), std::string::npos);
  EXPECT_NE(out.find("\nИ-50А;60.5;10.78;ГОСТ 20799-88;"), std::string::npos) << out;
}

TEST(OilFit, RefusesAnOilListItCannotFit) {
  const char* const bad[] = {
      "И-50А;100;10.78;ГОСТ 20799-88;\n",        // no source named
      "И-50А;10;10.78;ГОСТ 20799-88;source\n",   // nu100 not below nu40
      "И-50А;сто;10.78;ГОСТ 20799-88;source\n",  // not a number
      "И-50А;100;0;ГОСТ 20799-88;source\n",      // not positive
      "",                                        // no oils
  };
  for (const char* rows : bad) {
    std::string out;
    EXPECT_EQ(RunTool(std::string(kHeader) + rows, out), 1) << rows;
  }
  std::string out;
  EXPECT_EQ(RunTool("MARK_OIL;VT_50\nИ-50А;60\n", out), 1);  // not an oil list
}

// The fit of the catalogue's law is held to 2 % of the Walther viscosity over 20..150 degC: a
// thick oil of 1000 and 30 mm2/s fits within 1.6 %, one of 5000 and 50 mm2/s only within 2.2 %.
TEST(OilFit, TheLawMustFitWithinTwoPercent) {
  std::string out;
  EXPECT_EQ(RunTool(std::string(kHeader) + "Вязкое;1000;30;проба;source\n", out), 0);
  EXPECT_NE(out.find("\nВязкое;441.4;30.00;"), std::string::npos) << out;
  EXPECT_EQ(RunTool(std::string(kHeader) + "Вязкое;5000;50;проба;source\n", out), 1);
  EXPECT_EQ(out, "") << "nothing written";
}

}  // namespace
