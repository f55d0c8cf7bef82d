// The quotient series by module: the row the diameter-quotient dialog selects for a module.

#include <gtest/gtest.h>

#include <string>

#include "geometry/geometry_inputs.h"
#include "geometry/quotient_series.h"
#include "support/numtext.h"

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
    const std::string named = kQuotientRows[size_t(QuotientRowFor(m))].M;
    EXPECT_NE(("; " + named + ";").find("; " + TidyNumber(FormatFixed(20, 2, m)) + ";"), std::string::npos)
        << m << " in row " << named;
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

}  // namespace
}  // namespace korvex
