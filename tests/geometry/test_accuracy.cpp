#include <gtest/gtest.h>

#include <string>

#include "geometry/accuracy.h"

using namespace korvex;

namespace {

struct AccuracyCase {
  const char* text;
  bool valid;
  int kinematic = 0, smoothness = 0, contact = 0;
  char mating = 0, tolerance = 0;
};

const AccuracyCase kCases[] = {
    {"7-C", true, 7, 7, 7, 'C', 'c'},
    {"8-7-6-Ba", true, 8, 7, 6, 'B', 'a'},
    {"8-7-Ba", true, 8, 7, 7, 'B', 'a'},
    {"7C", true, 7, 7, 7, 'C', 'c'},
    {"7 - C", true, 7, 7, 7, 'C', 'c'},
    {"7-c", true, 7, 7, 7, 'C', 'c'},
    {"  7-C  ", true, 7, 7, 7, 'C', 'c'},
    {"7-E", false},  // tolerance type e does not exist
    {"7-Eh", true, 7, 7, 7, 'E', 'h'},
    {"7-H", true, 7, 7, 7, 'H', 'h'},
    {"2-C", false},
    {"13-C", false},
    {"12-C", true, 12, 12, 12, 'C', 'c'},
    {"3-C", true, 3, 3, 3, 'C', 'c'},
    {"8-13-C", false},  // every degree is checked, not only the first
    {"8-7-2-C", false},
    {"7-8", false},       // no letter; the 8 is never a number
    {"C7", false},        // digits after the letter are dropped: no degree
    {"7-\u0421", false},  // Cyrillic С looks like C but is no Latin letter
    {"", false},
    {"   ", false},
    {"-C", false},
    {"7-Xc", false},                    // X is no mating type
    {"7-Cq", false},                    // q is no tolerance type
    {"7-cB", true, 7, 7, 7, 'C', 'b'},  // two letters: case-normalised
    {"7-Cx", true, 7, 7, 7, 'C', 'x'},
    {"7-Dz", true, 7, 7, 7, 'D', 'z'},
    {"7.5-C", false},          // points are skipped: 7.5 reads as 75
    {"99999999999-C", false},  // too long for 32 bits: reads as 0
    // Three letters: the first two as typed, without case normalisation.
    {"7-Cbx", true, 7, 7, 7, 'C', 'b'},
    {"7-cbx", false},
    {"7-CBx", false},
    // A fourth number has no room and is ignored.
    {"8-7-6-5-Ba", true, 8, 7, 6, 'B', 'a'},
    // Digits between the letters end a number at the next minus.
    {"7-C8-", true, 7, 8, 8, 'C', 'c'},
    {"7-8-9 Ba", true, 7, 8, 9, 'B', 'a'},
};

}  // namespace

TEST(Accuracy, DesignationTable) {
  for (const auto& c : kCases) {
    const auto g = ParseAccuracy(c.text);
    ASSERT_EQ(g.has_value(), c.valid) << '"' << c.text << '"';
    if (!g) continue;
    EXPECT_EQ(g->KinematicDegree, c.kinematic) << c.text;
    EXPECT_EQ(g->SmoothnessDegree, c.smoothness) << c.text;
    EXPECT_EQ(g->ContactDegree, c.contact) << c.text;
    EXPECT_EQ(g->MatingType, c.mating) << c.text;
    EXPECT_EQ(g->ClearanceTolerance, c.tolerance) << c.text;
  }
}

TEST(Accuracy, ApplyStoresTrimmedTextAndGradeOfOneTarget) {
  CalcState st;
  st.DegreeOfAccuracy_1 = "7-C";
  st.DegreeOfAccuracy_2 = "7-C";
  st.AccuracyWorm = *ParseAccuracy("7-C");
  st.AccuracyWheel = st.AccuracyWorm;

  // Valid: the text keeps the case typed, only the grade is normalised; the other pair is untouched.
  ASSERT_TRUE(ApplyAccuracy(st, AccuracyTarget::Worm, "  8-7-ba "));
  EXPECT_EQ(st.DegreeOfAccuracy_1, "8-7-ba");
  EXPECT_EQ(st.AccuracyWorm, (AccuracyGrade{8, 7, 7, 'B', 'a'}));
  EXPECT_EQ(st.DegreeOfAccuracy_2, "7-C");
  EXPECT_EQ(st.AccuracyWheel, (AccuracyGrade{7, 7, 7, 'C', 'c'}));

  // Invalid: the state keeps the last valid designation.
  EXPECT_FALSE(ApplyAccuracy(st, AccuracyTarget::Wheel, "13-C"));
  EXPECT_EQ(st.DegreeOfAccuracy_2, "7-C");
  EXPECT_EQ(st.AccuracyWheel, (AccuracyGrade{7, 7, 7, 'C', 'c'}));

  // Corrected to a valid one: stored at once.
  ASSERT_TRUE(ApplyAccuracy(st, AccuracyTarget::Wheel, "9-Dd"));
  EXPECT_EQ(st.DegreeOfAccuracy_2, "9-Dd");
  EXPECT_EQ(st.AccuracyWheel, (AccuracyGrade{9, 9, 9, 'D', 'd'}));
  EXPECT_EQ(st.DegreeOfAccuracy_1, "8-7-ba");
}

TEST(Accuracy, LongTextIsCutToTwoHundredFiftyFiveCharacters) {
  // The E at character 256 would make the tolerance type e (invalid); it is never read.
  const std::string text = "7-C" + std::string(252, '.') + "E";
  CalcState st;
  ASSERT_TRUE(ApplyAccuracy(st, AccuracyTarget::Worm, text));
  EXPECT_EQ(st.AccuracyWorm, (AccuracyGrade{7, 7, 7, 'C', 'c'}));
  EXPECT_EQ(st.DegreeOfAccuracy_1, text.substr(0, 255));
  EXPECT_FALSE(ParseAccuracy("7-C" + std::string(20, '.') + "E").has_value());
  // Past the cut a letter is lost: the designation has none.
  EXPECT_FALSE(ParseAccuracy("7-" + std::string(253, '.') + "C").has_value());
}
