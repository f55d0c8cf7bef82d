// The material catalogue: the table built from catalogues/materials.csv, a fixture table, the
// look-up by designation and casting method, and damaged tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "material_fixture.h"
#include "materials/material_catalogue.h"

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
  const Case cases[] = {{"a field missing", noField, "нет поля VS_MAX"},
                        {"group 4", badGroup, "группа материала"},
                        {"empty bending strength", badNumber, "не положительное число"},
                        {"no designation", noName, "нет обозначения"},
                        {"no records", empty, "ни одного материала"}};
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
