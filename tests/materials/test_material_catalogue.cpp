// The material catalogue: the table built from catalogues/materials.csv, a fixture table, the
// look-up by designation and casting method, and damaged tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/catalogue_files.h"
#include "material_fixture.h"
#include "materials/material_catalogue.h"
#include "support/codepage.h"

using namespace korvex;

namespace {

const std::string kDir = std::string(KORVEX_TEST_TMP) + "/materials_catalogue";

}  // namespace

TEST(MaterialCatalogue, TheShippedTableReadsWholeAndKeepsItsGroups) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(std::string(KORVEX_BIN_DIR) + "/materials.dbf");
  ASSERT_TRUE(cat.error.empty()) << cat.error;
  ASSERT_GE(cat.rows.size(), 12u);
  bool groups[4] = {};
  for (const auto& m : cat.rows) {
    ASSERT_GE(m.Group, 1);
    ASSERT_LE(m.Group, 3);
    groups[m.Group] = true;
    EXPECT_GT(m.SigmaB, 0) << m.Name;
    EXPECT_GT(m.SigmaT, 0) << m.Name;
  }
  EXPECT_TRUE(groups[1] && groups[2] && groups[3]);
  const MaterialLookup sch = FindMaterial(cat, "сч18");
  ASSERT_TRUE(sch.row) << sch.error;
  EXPECT_EQ(cat.rows[*sch.row].Name, "СЧ18");
  EXPECT_EQ(cat.rows[*sch.row].Group, 3);
  EXPECT_DOUBLE_EQ(cat.rows[*sch.row].VsMax, 2.0);
  const MaterialLookup br = FindMaterial(cat, "БрА9Ж3Л", "в песок");
  ASSERT_TRUE(br.row) << br.error;
  EXPECT_DOUBLE_EQ(cat.rows[*br.row].SigmaB, 392.0);  // ГОСТ 493-79
}

TEST(MaterialCatalogue, LookUpByNameAndCastingMethod) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(test::WriteMaterialFixture(kDir + "/good"));
  ASSERT_TRUE(cat.error.empty()) << cat.error;
  ASSERT_EQ(cat.rows.size(), 4u);
  EXPECT_EQ(cat.rows[0].Casting, "в кокиль");

  // one row of the name: no casting needed; case and blanks do not count
  EXPECT_EQ(FindMaterial(cat, "  бра9ж3л ").row, std::optional<size_t>(2));
  // several rows: the casting method chooses, and without it the methods are listed
  EXPECT_EQ(FindMaterial(cat, "БрО10Ф1", "В ПЕСОК").row, std::optional<size_t>(1));
  MaterialLookup r = FindMaterial(cat, "БрО10Ф1");
  EXPECT_FALSE(r.row);
  EXPECT_NE(r.error.find("\"в кокиль\", \"в песок\""), std::string::npos) << r.error;
  EXPECT_TRUE(r.needsCasting);
  r = FindMaterial(cat, "БрО10Ф1", "центробежное");
  EXPECT_FALSE(r.row);
  EXPECT_FALSE(r.needsCasting);
  EXPECT_NE(r.error.find("центробежное"), std::string::npos) << r.error;
  r = FindMaterial(cat, "Сталь 45");
  EXPECT_FALSE(r.row);
  EXPECT_NE(r.error.find("не найден"), std::string::npos);

  EXPECT_EQ(LocateMaterial(cat, "брО10ф1"), std::optional<size_t>(0));
  EXPECT_FALSE(LocateMaterial(cat, ""));
  EXPECT_FALSE(LocateMaterial(cat, "БрО5Ц5С5"));
}

TEST(MaterialCatalogue, MissingOrDamagedTablesGiveAMessageAndNoRows) {
  const MaterialCatalogue missing = LoadMaterialCatalogue(kDir + "/none/materials.dbf");
  EXPECT_TRUE(missing.rows.empty());
  EXPECT_NE(missing.error.find("не найден"), std::string::npos) << missing.error;

  struct Case {
    const char* what;
    DbfTableDef def;
    const char* expected;
  };
  DbfTableDef noField = test::MaterialTableDef();
  noField.fields.pop_back();
  for (auto& r : noField.records) r.pop_back();
  DbfTableDef badGroup = test::MaterialTableDef();
  badGroup.records[2][2] = "4";
  DbfTableDef badNumber = test::MaterialTableDef();
  badNumber.records[3][4] = "";
  DbfTableDef noName = test::MaterialTableDef();
  noName.records[1][0] = "";
  DbfTableDef empty = test::MaterialTableDef();
  empty.records.clear();
  // "#", the separator of the material text, and control characters in a designation or a
  // casting method; a row without casting method among rows of its name.
  DbfTableDef hashName = test::MaterialTableDef();
  hashName.records[2][0] = Utf8ToCp866("БрА#9Ж3Л");
  DbfTableDef hashCasting = test::MaterialTableDef();
  hashCasting.records[3][1] = Utf8ToCp866("в#песок");
  DbfTableDef controlName = test::MaterialTableDef();
  controlName.records[3][0] = Utf8ToCp866(
      "СЧ\x01"
      "18");
  DbfTableDef tabCasting = test::MaterialTableDef();
  tabCasting.records[0][1] = Utf8ToCp866("в\tкокиль");
  DbfTableDef noCasting = test::MaterialTableDef();
  noCasting.records[1][1] = "";
  const Case cases[] = {
      {"a field missing", noField, "нет поля VS_MAX"},
      {"group 4", badGroup, "группа материала"},
      {"empty bending strength", badNumber, "не положительное число"},
      {"no designation", noName, "нет обозначения"},
      {"no records", empty, "ни одного материала"},
      {"# in a designation", hashName, "запись 3 (БрА#9Ж3Л): обозначение или способ отливки содержит «#»"},
      {"# in a casting method", hashCasting, "запись 4 (СЧ18): обозначение или способ отливки содержит «#»"},
      {"a control character in a designation", controlName,
       "запись 4 (СЧ\x01"
       "18): обозначение"},
      {"a tab in a casting method", tabCasting, "запись 1 (БрО10Ф1): обозначение"},
      {"no casting method among rows of a name", noCasting,
       "запись 2 (БрО10Ф1): у материала несколько записей, а у этой нет способа отливки"}};
  int n = 0;
  for (const auto& k : cases) {
    const MaterialCatalogue cat =
        LoadMaterialCatalogue(test::WriteMaterialFixture(kDir + "/bad" + std::to_string(n++), k.def));
    EXPECT_TRUE(cat.rows.empty()) << k.what;
    EXPECT_NE(cat.error.find(k.expected), std::string::npos) << k.what << ": " << cat.error;
    EXPECT_NE(cat.error.find("поврежден"), std::string::npos) << k.what;
  }

  // a file that is no table at all
  std::filesystem::create_directories(kDir + "/garbage");
  std::ofstream(kDir + "/garbage/materials.dbf") << "not a table";
  const MaterialCatalogue garbage = LoadMaterialCatalogue(kDir + "/garbage/materials.dbf");
  EXPECT_TRUE(garbage.rows.empty());
  EXPECT_FALSE(garbage.error.empty());
}

// Every row of the shipped catalogue as its source gives it (the sources are those named in the
// header of catalogues/materials.csv): a slip of the pen in the table source is seen here.
// σв, σт in MPa, the largest sliding speed in m/s (one per grade, the [VS] of the header).
TEST(MaterialCatalogue, TheShippedRowsAreThoseOfTheirSources) {
  struct Row {
    const char* name;
    const char* casting;
    int group;
    double sigmaB, sigmaT, vsMax;
  };
  const Row rows[] = {
      // Дунаев П. Ф., Леликов О. П., table of worm-wheel rim materials (σв and σт)
      {"БрО10Н1Ф1", "центробежное", 1, 285, 165, 25},
      {"БрО10Ф1", "в кокиль", 1, 275, 200, 12},
      {"БрО10Ф1", "в песок", 1, 230, 140, 12},
      // σв: ГОСТ 613-79, reference table (chill 176, sand 147); σт: the handbook
      {"БрО5Ц5С5", "в кокиль", 1, 176, 90, 8},
      {"БрО5Ц5С5", "в песок", 1, 147, 80, 8},
      // the handbook, then σв of ГОСТ 493-79 (chill 587) with the handbook's σт
      {"БрА10Ж4Н4Л", "центробежное", 2, 700, 460, 5},
      {"БрА10Ж4Н4Л", "в кокиль", 2, 587, 430, 5},
      // the handbook, then σв of ГОСТ 493-79 (chill 490, sand 392) with the handbook's σт
      {"БрА9Ж3Л", "центробежное", 2, 530, 245, 5},
      {"БрА9Ж3Л", "в кокиль", 2, 490, 230, 5},
      {"БрА9Ж3Л", "в песок", 2, 392, 195, 5},
      // the handbook
      {"БрА10Ж3Мц1,5", "в кокиль", 2, 550, 360, 5},
      {"БрА10Ж3Мц1,5", "в песок", 2, 450, 300, 5},
      {"ЛЦ23А6Ж3Мц2", "центробежное", 2, 500, 330, 4},
      {"ЛЦ23А6Ж3Мц2", "в кокиль", 2, 450, 295, 4},
      {"ЛЦ23А6Ж3Мц2", "в песок", 2, 400, 260, 4},
      // ГОСТ 1412-85: σв the number of the grade; bending strength 32, 36, 40 kgf/mm2 of
      // ГОСТ 1412-79 times 9.80665 (313.8, 353.0, 392.3)
      {"СЧ15", "в песок", 3, 150, 314, 2},
      {"СЧ18", "в песок", 3, 180, 353, 2},
      {"СЧ20", "в песок", 3, 200, 392, 2},
  };
  const MaterialCatalogue cat = LoadMaterialCatalogue(std::string(KORVEX_BIN_DIR) + "/materials.dbf");
  ASSERT_TRUE(cat.error.empty()) << cat.error;
  ASSERT_EQ(cat.rows.size(), std::size(rows));
  for (size_t i = 0; i < cat.rows.size(); ++i) {
    const RimMaterial& m = cat.rows[i];
    const Row& want = rows[i];
    SCOPED_TRACE(std::string(want.name) + " " + want.casting);
    EXPECT_EQ(m.Name, want.name);
    EXPECT_EQ(m.Casting, want.casting);
    EXPECT_EQ(m.Group, want.group);
    EXPECT_EQ(m.SigmaB, want.sigmaB);
    EXPECT_EQ(m.SigmaT, want.sigmaT);
    EXPECT_EQ(m.VsMax, want.vsMax);
  }
}

// A record marked deleted ("*") is no material; a strength of zero (or an empty field) makes
// the table damaged, whichever of the three it is; the first positive values are taken.
TEST(MaterialCatalogue, DeletedRecordsAreSkippedAndZeroStrengthsRefused) {
  {
    DbfTableDef def = test::MaterialTableDef();
    const std::string path = test::WriteMaterialFixture(kDir + "/deleted", def);
    // The dBase writer marks no record deleted: the mark is set in the bytes of record 2.
    std::string bytes;
    {
      std::ifstream f(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    const size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    const size_t length = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
    ASSERT_EQ(bytes[header + length], ' ');
    bytes[header + length] = '*';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const MaterialCatalogue cat = LoadMaterialCatalogue(path);
    ASSERT_TRUE(cat.error.empty()) << cat.error;
    ASSERT_EQ(cat.rows.size(), 3u);
    EXPECT_EQ(cat.rows[0].Casting, "в кокиль");
    EXPECT_EQ(cat.rows[1].Name, "БрА9Ж3Л");  // the sand-cast БрО10Ф1 is gone
    const MaterialLookup one = FindMaterial(cat, "БрО10Ф1");
    EXPECT_EQ(one.row, std::optional<size_t>(0)) << "a single casting method is left";
  }
  struct Case {
    size_t field;
    const char* value;
    bool damaged;
  };
  // fields 3 SIGMA_B, 4 SIGMA_T, 5 VS_MAX
  const Case cases[] = {{3, "0.0", true},  {4, "0.0", true},  {5, "0.0", true}, {4, "-1.0", true},
                        {3, "0.1", false}, {4, "0.1", false}, {5, "0.1", false}};
  int n = 0;
  for (const Case& c : cases) {
    DbfTableDef def = test::MaterialTableDef();
    def.records[2][c.field] = c.value;
    const MaterialCatalogue cat =
        LoadMaterialCatalogue(test::WriteMaterialFixture(kDir + "/zero" + std::to_string(n++), def));
    EXPECT_EQ(cat.error.empty(), !c.damaged) << c.field << " = " << c.value << ": " << cat.error;
    EXPECT_EQ(cat.rows.size(), c.damaged ? 0u : 4u) << c.field << " = " << c.value;
    if (c.damaged) {
      EXPECT_NE(cat.error.find("запись 3 (БрА9Ж3Л)"), std::string::npos) << cat.error;
    }
  }
}
