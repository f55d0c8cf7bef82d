// The tables of worm type, machining and cooling mode: what a data file stores reads back as the
// same kind, a name or list item the tables do not hold is none, and the texts the state and the
// reports take are those the files and the dictionary know.

#include <gtest/gtest.h>

#include <string>

#include "data/gear_types.h"
#include "support/numtext.h"

namespace korvex {
namespace {

// The result and data files store the worm type as the state's text without its blank; reading
// compares it with the list items without regard to case.
TEST(GearTypes, StoredWormTypeReadsBackAsItsType) {
  const char* const expected[] = {"ZA ", "ZI ", "ZN1", "ZN2", "ZK1", "ZK2", "ZK3"};
  ASSERT_EQ(kWormTypes.size(), std::size(expected));
  for (size_t i = 0; i < kWormTypes.size(); ++i) {
    const WormTypeInfo& w = kWormTypes[i];
    SCOPED_TRACE(std::string(w.Item));
    EXPECT_EQ(w.Text, expected[i]);
    EXPECT_EQ(WormTypeNamed(TrimBlank(w.Text)), w.Type);
    std::string lower(w.Item);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(WormTypeNamed(lower), w.Type);
    EXPECT_EQ(WormTypeOfItem(static_cast<int>(i)), w.Type);
    EXPECT_EQ(FindWormType(w.Type), &w);
  }
}

TEST(GearTypes, NamesAndItemsOutsideTheTablesAreNone) {
  for (const char* name : {"", "ZX", "Z A", "ZA ", " ZA", "ZK4", "ZA1"})
    EXPECT_FALSE(WormTypeNamed(name)) << '"' << name << '"';
  for (const char* name : {"", "TMFREZ", "tmfrez", "точение", "tmToch "})
    EXPECT_FALSE(MachiningNamed(name)) << '"' << name << '"';
  for (const char* name : {"", "thbyartificialcooling", "С искусcтвенным охлаждением", "1"})
    EXPECT_FALSE(CoolingNamed(name)) << '"' << name << '"';

  EXPECT_FALSE(WormTypeOfItem(-1));
  EXPECT_FALSE(WormTypeOfItem(7));
  EXPECT_FALSE(MachiningOfItem(-1));
  EXPECT_FALSE(MachiningOfItem(3));
  EXPECT_FALSE(CoolingOfItem(-1));
  EXPECT_FALSE(CoolingOfItem(2));
  EXPECT_EQ(FindWormType(static_cast<TTypeWorm>(7)), nullptr);
  EXPECT_EQ(FindMachining(static_cast<TTypeMach>(3)), nullptr);
}

TEST(GearTypes, MachiningAndCoolingNamesAndTexts) {
  struct Case {
    TTypeMach type;
    const char* name;
    const char* text;
  };
  for (const Case& c :
       {Case{TTypeMach::tmToch, "tmToch", "точение"}, Case{TTypeMach::tmFrez, "tmFrez", "фрезерование"},
        Case{TTypeMach::tmShlif, "tmShlif", "шлифование"}}) {
    EXPECT_EQ(MachiningNamed(c.name), c.type);
    EXPECT_EQ(MachiningOfItem(static_cast<int>(c.type)), c.type);
    EXPECT_EQ(FindMachining(c.type)->Text, c.text);
  }

  // The texts carry a Latin "c" in "искусcтвенн..." as the dictionary holds them; the list item
  // of the fan mode begins with a Latin "C", its state text with a Cyrillic "С".
  const CoolingInfo& without = CoolingOf(TTypeCooling::thWithoutArtificialCooling);
  const CoolingInfo& fan = CoolingOf(TTypeCooling::thByArtificialCooling);
  EXPECT_EQ(CoolingNamed("thWithoutArtificialCooling"), TTypeCooling::thWithoutArtificialCooling);
  EXPECT_EQ(CoolingNamed("thByArtificialCooling"), TTypeCooling::thByArtificialCooling);
  EXPECT_EQ(without.Text,
            "Без искус"
            "c"
            "твенного охлаждения");
  EXPECT_EQ(without.Item, without.Text);
  EXPECT_EQ(fan.Text,
            "\xD0\xA1 искус"
            "c"
            "твенным охлаждением");
  EXPECT_EQ(fan.Item,
            "C искус"
            "c"
            "твенным охлаждением");
}

}  // namespace
}  // namespace korvex
