#include <gtest/gtest.h>

#include "reference_pair.h"
#include "strength/strength_values.h"
#include "value_table_checks.h"

using namespace korvex;

TEST(StrengthValues, TableIsWellFormedAndAgreesWithTheSheet) {
  korvex::testing::ExpectWellFormed(StrengthValues());
  korvex::testing::ExpectTemplateAgrees(StrengthValues(), "Korvex_ST.frf", {"SubjectCalc"});
  CalcState st = korvex::testing::ReferenceStrengthPair();
  const StrengthOutcome out = CalcStrength(st);
  ASSERT_TRUE(out.ok) << out.message;
  korvex::testing::ExpectReadingsSuitFormats(StrengthValues(), st, out.result);
}
