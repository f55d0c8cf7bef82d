// korvex-calc design end to end, as a user runs it: the reference request — 500 N*m on the
// wheel, worm at 1500 rev/min, ratio 20, group 1 with 200 and 70 MPa, 45 HRC, ZA, 7-C, no fan —
// writes the data file of its first pair, and `korvex-calc thermal` on that file gives the
// values the search reported, to the last digit of the JSON.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace {

const std::string kCalc = std::string(KORVEX_BIN_DIR) + "/korvex-calc";

/// Runs korvex-calc with `args`; standard output into `out`, the exit status returned.
int RunCalc(const std::string& args, std::string& out) {
  const std::string cmd = "\"" + kCalc + "\" " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  out.clear();
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int rc = pclose(p);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

/// The number of "key": in `json` at or after `from` (the first occurrence), as a double.
double NumberAfter(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

std::string StringAfter(const std::string& json, const std::string& key, size_t from = 0) {
  std::smatch m;
  const std::string tail = json.substr(std::min(from, json.size()));
  if (!std::regex_search(tail, m, std::regex("\"" + key + "\": \"([^\"]*)\""))) return "?";
  return m[1];
}

TEST(DesignCommand, TheFirstPairsDataFileGivesTheSameValuesFromTheThermalCommand) {
  const std::string file = std::string(KORVEX_TEST_TMP) + "/design_first.korvex_dat";
  std::filesystem::remove(file);
  std::string design;
  ASSERT_EQ(
      RunCalc(
          "design --torque 500 --speed 1500 --ratio 20 --group 1 --sigma-h 200 --sigma-f 70 --hardness 45 "
          "--worm-type ZA --accuracy 7-C --top 3 --json --module-dir \"" KORVEX_BIN_DIR "\" "
          "--write-datafile \"" +
              file + "\"",
          design),
      0);
  const size_t first = design.find("\"rank\": 1,");
  ASSERT_NE(first, std::string::npos) << design;
  ASSERT_TRUE(std::filesystem::exists(file));

  std::string thermal;
  ASSERT_EQ(RunCalc("thermal \"" + file + "\" --json --module-dir \"" KORVEX_BIN_DIR "\"", thermal), 0)
      << thermal;
  const size_t geometry = thermal.find("\"geometry\":");
  const size_t strength = thermal.find("\"strength\":");
  const size_t heat = thermal.find("\"thermal\":");
  ASSERT_NE(geometry, std::string::npos);
  ASSERT_NE(strength, std::string::npos);
  ASSERT_NE(heat, std::string::npos);

  // The pair itself, then each calculation's values.
  for (const char* key : {"M", "Q", "Z1", "Z2"})
    EXPECT_EQ(NumberAfter(design, key, first), NumberAfter(thermal, key)) << key;
  for (const char* key : {"Aw", "X", "U", "B1", "B2"})
    EXPECT_EQ(NumberAfter(design, key, first), NumberAfter(thermal, key, geometry)) << key;
  for (const char* key : {"Vs", "Sigma_H", "KHSave", "Sigma_F", "KFSave"})
    EXPECT_EQ(NumberAfter(design, key, first), NumberAfter(thermal, key, strength)) << key;
  for (const char* key : {"Kpd", "Tr"})
    EXPECT_EQ(NumberAfter(design, key, first), NumberAfter(thermal, key, heat)) << key;
  EXPECT_EQ(StringAfter(design, "Oil", first), StringAfter(thermal, "Mark_Oil"));
  EXPECT_LE(NumberAfter(design, "Tr", first), 90);
  EXPECT_GE(NumberAfter(design, "KHSave", first), 1);
  EXPECT_GE(NumberAfter(design, "KFSave", first), 1);

  // The units of the search are those the other commands give the same values: each member of
  // the design's "units" has the unit of the member of that name (or of that quantity) in the
  // thermal command's "units", and no member it carries goes without one.
  const auto units = [](const std::string& json) {
    std::multimap<std::string, std::string> out;
    const size_t at = json.rfind("\"units\":");
    std::string tail = at == std::string::npos ? "" : json.substr(at + 8);
    const std::regex pair("\"(\\w+)\": \"([^\"]*)\"");
    for (std::sregex_iterator i(tail.begin(), tail.end(), pair), e; i != e; ++i)
      out.emplace((*i)[1], (*i)[2]);
    return out;
  };
  const auto designUnits = units(design), thermalUnits = units(thermal);
  const std::map<std::string, std::string> sameQuantity = {{"Power", "P2"}, {"VsMax", "Vs"}};
  for (const char* member : {"Th", "Power", "NVed", "Aw", "M", "B1", "B2", "Vs", "Sigma_Hd", "Sigma_Fd",
                             "Sigma_H", "Sigma_F", "Tr", "VsMax"}) {
    ASSERT_EQ(designUnits.count(member), 1u) << member;
    const std::string unit = designUnits.find(member)->second;
    EXPECT_FALSE(unit.empty()) << member;
    const std::string other = sameQuantity.count(member) ? sameQuantity.at(member) : member;
    const auto [b, e] = thermalUnits.equal_range(other);
    ASSERT_NE(b, e) << other << " in the thermal command's units";
    for (auto i = b; i != e; ++i) EXPECT_EQ(unit, i->second) << member << " against " << other;
  }
  EXPECT_EQ(designUnits.find("RatioTolerance")->second, "%");
}

}  // namespace
