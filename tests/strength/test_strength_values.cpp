#include <gtest/gtest.h>

#include "reference_pair.h"
#include "strength/strength_values.h"
#include "value_table_checks.h"

using namespace korvex;

TEST(StrengthValues, TableIsWellFormedAndAgreesWithTheSheet) {
  korvex::testing::ExpectWellFormed(StrengthValues());
  korvex::testing::ExpectTemplateAgrees(StrengthValues(), "Korvex_ST.frf", {"SubjectCalc"});
  CalcState st = korvex::testing::ReferenceStrengthPair();
  StrengthResult result;
  ASSERT_TRUE(CalcStrength(st, result).Completed());
  korvex::testing::ExpectReadingsSuitFormats(StrengthValues(), st, result);
}
