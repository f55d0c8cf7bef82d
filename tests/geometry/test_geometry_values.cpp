#include <gtest/gtest.h>

#include "geometry/geometry_calc.h"
#include "geometry/geometry_values.h"
#include "reference_pair.h"
#include "value_table_checks.h"

using namespace korvex;

namespace {

GeomResult Calculate(CalcState& st) { return CalcGeometry(st, AcceptProposedLengths); }

}  // namespace

TEST(GeometryValues, TableIsWellFormedAndAgreesWithTheSheet) {
  korvex::testing::ExpectWellFormed(GeomValues());
  korvex::testing::ExpectTemplateAgrees(GeomValues(), "Korvex_GM.frf",
                                        {"SubjectCalc", "CourseCalc", "SchemeScale"});
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  const GeomResult r = Calculate(st);
  ASSERT_TRUE(r.Outcome.Completed());
  korvex::testing::ExpectReadingsSuitFormats(GeomValues(), st, r);
}

// The rows read the shared results and the inputs from the state and the result file writes
// them from the same rows: after a completed calculation the state and the record must agree,
// in both variants and with lengths typed in the dialog.
TEST(GeometryValues, StateAndRecordAgreeAfterACompletedRun) {
  struct Case {
    const char* what;
    TVariantCalc variant;
    double given;  // X or Aw
    bool typed;
  };
  for (const Case& c : {Case{"by shift", TVariantCalc::vcX, 0.25, false},
                        Case{"by centre distance", TVariantCalc::vcAw, 126.3, false},
                        Case{"lengths typed", TVariantCalc::vcX, -0.4, true}}) {
    SCOPED_TRACE(c.what);
    CalcState st = korvex::testing::ReferenceGeometryInputs();
    st.VariantCalc = c.variant;
    (c.variant == TVariantCalc::vcX ? st.X : st.Aw) = c.given;
    st.DegreeOfAccuracy_1 = "7-C";
    st.TypeMachining = "точение";
    const GeomResult r =
        c.typed ? CalcGeometry(
                      st,
                      [](const WormLengthProposal& p) {
                        return std::optional<WormLengthAnswer>(WormLengthAnswer{p.B1 + 3.3, p.B2 - 0.25});
                      })
                : Calculate(st);
    ASSERT_TRUE(r.Outcome.Completed());
    EXPECT_EQ(st.Z1, r.Z1);
    EXPECT_EQ(st.Z2, r.Z2);
    for (auto [s, m] : {std::pair{&CalcState::M, &GeomResult::M},
                        {&CalcState::Q, &GeomResult::Q},
                        {&CalcState::Alfx, &GeomResult::Alfx},
                        {&CalcState::Ha, &GeomResult::Ha},
                        {&CalcState::S, &GeomResult::S},
                        {&CalcState::C2, &GeomResult::C2},
                        {&CalcState::Rof1, &GeomResult::Rof1},
                        {&CalcState::X, &GeomResult::X},
                        {&CalcState::Aw, &GeomResult::Aw},
                        {&CalcState::U, &GeomResult::U},
                        {&CalcState::D1, &GeomResult::D1},
                        {&CalcState::D2, &GeomResult::D2},
                        {&CalcState::Dw1, &GeomResult::Dw1},
                        {&CalcState::V, &GeomResult::V},
                        {&CalcState::Vw, &GeomResult::Vw},
                        {&CalcState::B1, &GeomResult::B1},
                        {&CalcState::B2, &GeomResult::B2},
                        {&CalcState::Fi2, &GeomResult::Fi2}})
      EXPECT_EQ(st.*s, r.*m);
    EXPECT_EQ(st.TypeWormText, r.TypeWormText);
    EXPECT_EQ(st.TypeMachining, r.TypeMachining);
    EXPECT_EQ(st.DegreeOfAccuracy_1, r.DegreeOfAccuracy_1);
    EXPECT_EQ(st.DegreeOfAccuracy_2, r.DegreeOfAccuracy_2);
  }
}
