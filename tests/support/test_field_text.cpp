// The readings of a field's text by kind: what a real field and a count accept and what they
// give for a text that is no value of their kind.

#include <gtest/gtest.h>

#include "support/field_text.h"

namespace korvex {
namespace {

TEST(FieldText, RealAndCountReadings) {
  struct Case {
    const char* text;
    bool real;
    double realValue;
    bool count;
    int countValue;
  };
  const Case cases[] = {
      {"41", true, 41, true, 41},
      {"  -3", true, -3, true, -3},
      {"12,5", true, 12.5, false, 0},  // the comma is the point of a real field only
      {"41.0", true, 41, false, 0},    // a count has no decimals
      {"$1F", false, 0, true, 31},     // a count may be written in hexadecimal
      {"1e400", false, 0, false, 0},   // too large for a double: no value, never infinity
      {"2147483648", true, 2147483648.0, false, 0},
      {"7 ", false, 0, false, 0},  // nothing may follow the number
      {"", false, 0, false, 0},
      {"пять", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    double x = -1;
    int n = -1;
    EXPECT_EQ(RealFromText(c.text, x), c.real) << c.text;
    EXPECT_EQ(x, c.realValue) << c.text;
    EXPECT_EQ(RealFromText(c.text), c.realValue) << c.text;
    EXPECT_EQ(CountFromText(c.text, n), c.count) << c.text;
    EXPECT_EQ(n, c.countValue) << c.text;
  }
}

}  // namespace
}  // namespace korvex
