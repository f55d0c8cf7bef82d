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

  for (std::string_view item : kModuleItems) {
    if (item.empty()) continue;
    const double m = TextToFloat(item);
    const std::string named = kQuotientRows[size_t(QuotientRowFor(m))].M;
    EXPECT_NE(("; " + named + ";").find("; " + TidyNumber(FormatFixed(20, 2, m)) + ";"), std::string::npos)
        << item << " in row " << named;
  }
}

}  // namespace
}  // namespace korvex
