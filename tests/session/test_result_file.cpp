#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "session/datafile.h"
#include "session/result_file.h"
#include "support/codepage.h"
#include "support/errors.h"

using namespace korvex;

namespace {

std::string TmpPath(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/" + name; }

using korvex::testing::ReadBytes;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      if (!cur.empty()) lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The expected file without its comment lines.
std::vector<std::string> ExpectedLines(const std::string& name) {
  std::vector<std::string> lines =
      SplitLines(ReadBytes(std::string(KORVEX_FIXTURES_DIR) + "/result_file/" + name));
  lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == '#'; }),
              lines.end());
  return lines;
}

std::vector<std::string> SectionNames(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const auto& l : lines)
    if (l.front() == '[') names.push_back(l);
  return names;
}

// The reference pair entered on page 1 and calculated with the lengths confirmed as proposed,
// without a roller table.
struct ReferenceRun {
  CalcState st;
  GeomResult r;
  GeomFields fields;

  explicit ReferenceRun(int z2 = 40) {
    PrepareStateForNewRun(st);
    st.DllDir = TmpPath("no-rollers") + "/";
    fields = NewCalculationFields();
    fields.Z1 = 2;
    fields.Z2 = z2;
    fields.ModuleText = "5.00";
    fields.ModuleItem = 7;
    fields.SubjectText = "Редуктор\r\nстрока 2";
    EXPECT_TRUE(ApplyGeomFields(st, fields).InputComplete);
    r = CalcGeometry(st, [](const WormLengthProposal& p) {
      return std::optional<WormLengthAnswer>(
          WormLengthAnswer{FieldValueAsShown(kLimitsB, p.B1), FieldValueAsShown(kLimitsB, p.B2)});
    });
    EXPECT_TRUE(r.Outcome.Completed());
  }
};

}  // namespace

// Plain run: the file holds the section CalcData only, key by key as the host reads it.
TEST(ResultFile, ReferenceExampleLineByLine) {
  ReferenceRun run;
  RunMode mode{TmpPath("reference.tas"), false, false};
  CompleteGeometryRun(run.st, run.r, mode, run.fields.SubjectText);
  EXPECT_TRUE(mode.ResultsReady);
  EXPECT_EQ(run.st.CalcStage, 1);

  const std::string bytes = ReadBytes(mode.ResultFileName);
  EXPECT_NE(bytes.find("TypeMach=\xF2\xEE\xF7\xE5\xED\xE8\xE5\r\n"), std::string::npos)
      << "the machining text is Windows-1251 on disk";
  const std::vector<std::string> expected = ExpectedLines("reference_calcdata.txt");
  const std::vector<std::string> actual = SplitLines(Cp1251ToUtf8(bytes));
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

// Host mode: CalcData first, then the initial data; the module is 5.000 under CalcData and 5.00
// under IniData, the clearance key C there and C2 here; the subject text comes from the field.
TEST(ResultFile, HostModeAddsTheInitialData) {
  ReferenceRun run;
  RunMode mode{TmpPath("host.tas"), true, false};
  CompleteGeometryRun(run.st, run.r, mode, run.fields.SubjectText);
  EXPECT_EQ(run.st.SubjectCalc, "Редуктор\r\nстрока 2");
  const std::vector<std::string> lines = SplitLines(Cp1251ToUtf8(ReadBytes(mode.ResultFileName)));
  EXPECT_EQ(SectionNames(lines), (std::vector<std::string>{"[CalcData]", "[SubjectCalc]", "[IniData]",
                                                           "[IniStrengthData]", "[IniResourceData]"}));
  for (const char* line : {"M=5.000", "M=5.00", "C=0.200", "C2=0.200", "S1=Редуктор", "S2=строка 2"}) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }

  // The host starts the module again with this file and gets the same inputs back.
  CalcState again;
  PrepareStateForNewRun(again);
  GeomFields f = ReadDataFile(again, mode.ResultFileName);
  ApplyGeomFields(again, f);
  EXPECT_EQ(again.Z2, 40);
  EXPECT_EQ(again.M, 5);
  EXPECT_EQ(again.SubjectCalc, run.st.SubjectCalc);
}

// Each completed calculation deletes the file first: nothing of an earlier one remains.
TEST(ResultFile, SecondCalculationReplacesTheFile) {
  const std::string path = TmpPath("twice.tas");
  {
    std::ofstream old(path, std::ios::binary | std::ios::trunc);
    old << "[CalcData]\r\nOldKey=1\r\n[Other]\r\nA=1\r\n";
  }
  ReferenceRun first;
  RunMode mode{path, false, false};
  CompleteGeometryRun(first.st, first.r, mode, "");
  ReferenceRun second(41);
  CompleteGeometryRun(second.st, second.r, mode, "");
  const std::vector<std::string> lines = SplitLines(Cp1251ToUtf8(ReadBytes(path)));
  EXPECT_EQ(SectionNames(lines), std::vector<std::string>{"[CalcData]"});
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Z2=41"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OldKey=1"), 0);
}

// A path that cannot be written: "Unable to write to %s", the flags stay as they were.
TEST(ResultFile, UnwritablePathLeavesFlags) {
  ReferenceRun run;
  run.st.CalcStage = 0;
  const std::string path = TmpPath("no-such-dir/korvexw.tas");
  for (bool host : {false, true}) {
    RunMode mode{path, host, false};
    try {
      CompleteGeometryRun(run.st, run.r, mode, "new subject");
      FAIL() << "no error raised";
    } catch (const WriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_FALSE(mode.ResultsReady);
    EXPECT_EQ(run.st.CalcStage, 0);
    EXPECT_FALSE(run.st.FieldLoading);
    EXPECT_EQ(run.st.SubjectCalc, "");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}
