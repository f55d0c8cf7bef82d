#pragma once
// A small wheel-rim material catalogue written with the project's dBase writer: one material of
// each group, one of them with two casting methods.

#include <filesystem>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "support/dbfwriter.h"

namespace korvex::test {

inline DbfTableDef MaterialTableDef() {
  DbfTableDef def;
  def.fields = {{"NAME", 'C', 20, 0},   {"CASTING", 'C', 16, 0}, {"GROUP", 'N', 1, 0},
                {"SIGMA_B", 'N', 6, 1}, {"SIGMA_T", 'N', 6, 1},  {"VS_MAX", 'N', 5, 1}};
  auto row = [](const char* name, const char* casting, const char* g, const char* b, const char* t,
                const char* v) {
    return std::vector<std::string>{Utf8ToCp866(name), Utf8ToCp866(casting), g, b, t, v};
  };
  // БрО10Ф1 slides up to 12 m/s, below the 25 m/s of its group's best bronze.
  def.records = {row("БрО10Ф1", "в кокиль", "1", "275.0", "200.0", "12.0"),
                 row("БрО10Ф1", "в песок", "1", "230.0", "140.0", "12.0"),
                 row("БрА9Ж3Л", "в кокиль", "2", "490.0", "230.0", "5.0"),
                 row("СЧ18", "в песок", "3", "180.0", "353.0", "2.0")};
  return def;
}

/// Writes materials.dbf into `dir` (created) and returns its path.
inline std::string WriteMaterialFixture(const std::string& dir, const DbfTableDef& def = MaterialTableDef()) {
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/materials.dbf";
  WriteDbf(path, def);
  return path;
}

}  // namespace korvex::test
