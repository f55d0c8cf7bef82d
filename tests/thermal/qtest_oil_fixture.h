#pragma once
// A small oil catalogue for the window tests, written into a folder that acts as the module's
// directory. Coefficients are those of real catalogue oils, so the viscosity law is sensible.

#include <filesystem>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "support/dbfwriter.h"

namespace korvex::testing {

struct FixtureOil {
  std::string mark, vt50, vt100, note, a, b, c, d, e;
};

// И-Т-Д-320 (VT_50 177.4) and ТАп-15В twice (the second with other viscosities), a grade longer
// than 25 characters and И-40А.
inline const std::vector<FixtureOil>& FixtureOils() {
  static const std::vector<FixtureOil> oils = {
      {"И-40А", "42.4", "8.34", "ГОСТ 20799-88", "26.796099770989", "-2.576878790485", "-28.042563657174",
       "-6.345897087488", "14.635624236822"},
      {"ТАп-15В", "108.6", "16.00", "первое", "34.767983705904", "-3.024709001845", "-33.447805663997",
       "-8.204478389710", "17.509880702313"},
      {"И-Т-Д-320", "177.4", "23.07", "ГОСТ 17479.4-87", "40.587967738192", "-3.123584271565",
       "-34.836234729750", "-10.468271905720", "18.513329340066"},
      {"ТАп-15В", "105.1", "16.00", "второе", "35.160882853863", "-2.920514524884", "-32.354695489058",
       "-8.823784036875", "17.077107735909"},
      {"Масло трансмиссионное особое", "155.4", "20.50", "длинное имя", "38.424289404491", "-3.173561281857",
       "-35.259632991709", "-9.251085111389", "18.529502883477"},
  };
  return oils;
}

/// Writes gear_b17.DBF with the fixture oils into `dir` (created) and returns `dir` + "/".
inline std::string WriteOilFixture(const std::string& dir) {
  std::filesystem::create_directories(dir);
  DbfTableDef def;
  def.fields = {{"MARK_OIL", 'C', 30, 0},  {"VT_50", 'N', 8, 1},      {"VT_100", 'N', 8, 2},
                {"NOTE", 'C', 20, 0},      {"KOEF_A_T", 'N', 20, 12}, {"KOEF_B_T", 'N', 20, 12},
                {"KOEF_C_T", 'N', 20, 12}, {"KOEF_D_T", 'N', 20, 12}, {"KOEF_E_T", 'N', 20, 12}};
  for (const FixtureOil& o : FixtureOils())
    def.records.push_back(
        {Utf8ToCp866(o.mark), o.vt50, o.vt100, Utf8ToCp866(o.note), o.a, o.b, o.c, o.d, o.e});
  WriteDbf(dir + "/gear_b17.DBF", def);
  return dir + "/";
}

}  // namespace korvex::testing
