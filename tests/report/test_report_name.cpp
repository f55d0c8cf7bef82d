#include <gtest/gtest.h>

#include "report/report_name.h"

using namespace korvex;

TEST(ReportName, CalculationAndPair) {
  struct Case {
    int z1, z2;
    double m;
    const char* name;
  };
  const Case cases[] = {
      {2, 40, 5, "Геометрия 2-40-5"},
      {1, 31, 6.3, "Геометрия 1-31-6.3"},
      {4, 50, 12.5, "Геометрия 4-50-12.5"},
      {1, 0, 2, "Геометрия"},  // no wheel yet: no pair in the name
  };
  for (const Case& c : cases) {
    CalcState st;
    st.Z1 = c.z1;
    st.Z2 = c.z2;
    st.M = c.m;
    EXPECT_EQ(ProposedReportName("Геометрия", st), c.name);
  }
}
