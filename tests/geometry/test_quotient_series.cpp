// The quotient series by module: the row the diameter-quotient dialog selects for a module.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "geometry/geometry_inputs.h"
#include "geometry/quotient_series.h"

namespace korvex {
namespace {

// Every standard module of the module list lands in the row that names it; 18 (between the
// rows of 16 and 20) is served by the row of 20, and a module beyond every row by the last.
TEST(QuotientSeries, RowForModule) {
  struct Case {
    double module;
    int row;
  };
  for (const Case& c :
       {Case{1, 0}, Case{1.25, 0}, Case{1.6, 1}, Case{2, 2}, Case{3.15, 2}, Case{10, 2}, Case{12.5, 3},
        Case{16, 4}, Case{18, 5}, Case{20, 5}, Case{25, 6}, Case{0, 0}, Case{1000, 6}, Case{5000, 6}})
    EXPECT_EQ(QuotientRowFor(c.module), c.row) << c.module;

  for (double m : kModuleSeries) {
    const TQuotientRow& row = kQuotientRows[size_t(QuotientRowFor(m))];
    EXPECT_NE(std::find(row.Modules.begin(), row.Modules.end(), m), row.Modules.end())
        << m << " in row " << RowModulesText(row);
  }
}

// The dialog's grid shows each row as the series is written: the modules, and the quotients with
// those of the second preference in parentheses.
TEST(QuotientSeries, RowTexts) {
  const char* const texts[][2] = {
      {"1; 1.25", "10; 12.5; 16; 20; 25"},
      {"1.6", "10; (11.2); 12.5; (14); 16; (18); 20; 25"},
      {"2; 2.5; 3.15; 4; 5; 6.3; 8; 10", "8; (9); 10; (11.2); 12.5; (14); 16; (18); 20; 25"},
      {"12.5", "8; (9); 10; (11.2); 12.5; (14); 16; (18); 20"},
      {"16", "8; (9); 10; 12.5; 16; 20"},
      {"20", "8; (9); 10; 12.5; 16"},
      {"25", "10; 12.5; 16"},
  };
  ASSERT_EQ(std::size(texts), kQuotientRows.size());
  for (size_t r = 0; r < kQuotientRows.size(); ++r) {
    EXPECT_EQ(RowModulesText(kQuotientRows[r]), texts[r][0]) << r;
    EXPECT_EQ(RowQuotientsText(kQuotientRows[r]), texts[r][1]) << r;
  }
}

// The module list shows the series as it is written, three significant figures, and each text
// reads back as its module; the empty item closes the list and reads as no module.
TEST(ModuleSeries, ListTextsAndTheirReading) {
  const char* const texts[] = {"1.00", "1.25", "1.60", "2.00", "2.50", "3.15", "4.00", "5.00",
                               "6.30", "8.00", "10.0", "12.5", "16.0", "20.0", "25.0", ""};
  ASSERT_EQ(std::size(texts), kModuleItemCount);
  for (size_t item = 0; item < kModuleItemCount; ++item) {
    EXPECT_EQ(ModuleItemText(item), texts[item]) << item;
    EXPECT_EQ(ModuleFromText(texts[item]), ModuleOfItem(item)) << texts[item];
    EXPECT_EQ(ModuleItemFor(ModuleOfItem(item)), static_cast<int>(item)) << item;
  }
  EXPECT_EQ(ModuleItemText(kDefaultModuleItem), "2.00");
  EXPECT_EQ(ModuleFromText("3,15"), 3.15) << "a comma is read as the point";
  EXPECT_EQ(ModuleFromText("пять"), 0.0);
  EXPECT_EQ(ModuleItemFor(3.14), -1);
}

// The module's texts by style: the data file keeps two decimals, or as many up to six as the
// module needs to read back the same, and rounds a longer one to six; the short text drops
// trailing zeros at three decimals.
TEST(ModuleSeries, TextStyles) {
  struct Case {
    double m;
    const char* list;
    const char* file;
    const char* shortText;
  };
  for (const Case& c :
       {Case{5, "5.00", "5.00", "5"}, Case{3.15, "3.15", "3.15", "3.15"}, Case{10, "10.0", "10.00", "10"},
        Case{0.315, "0.32", "0.315", "0.315"}, Case{1.125, "1.13", "1.125", "1.125"},
        Case{2.1234567, "2.12", "2.123457", "2.123"}, Case{0, "0.00", "0.00", "0"}}) {
    EXPECT_EQ(ModuleText(c.m, ModuleTextStyle::List), c.list) << c.m;
    EXPECT_EQ(ModuleText(c.m, ModuleTextStyle::DataFile), c.file) << c.m;
    EXPECT_EQ(ModuleText(c.m, ModuleTextStyle::Short), c.shortText) << c.m;
  }
}

}  // namespace
}  // namespace korvex
