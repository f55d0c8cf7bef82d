// The JSON pieces of korvex-calc: numbers that read back as the same double, the layout of the
// versioned document, and the repeatable options.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "support/codepage.h"
#include "tools/calc_common.h"

using namespace korvex;
using namespace korvex::calc;

TEST(CalcJson, NumbersAreTheShortestTextThatReadsBack) {
  struct Case {
    double x;
    const char* text;  ///< nullptr: only the round trip is checked
  } cases[] = {
      {0.2, "0.2"},
      {61.205, "61.205"},  // a field's 3 decimals, formerly 61.204999999999998
      {0.1 + 0.2, "0.30000000000000004"},
      {5000, "5000"},
      {-0.0, "0"},
      {3.6961534413344e-05, "3.6961534413344e-05"},
      {1.0 / 3, nullptr},
      {DBL_MAX, nullptr},
      {DBL_MIN, nullptr},
      {std::numeric_limits<double>::denorm_min(), nullptr},
      {-1819.8511713310118, "-1819.8511713310118"},
  };
  for (const Case& c : cases) {
    const std::string t = JsonNumber(c.x);
    EXPECT_EQ(std::strtod(t.c_str(), nullptr), c.x) << t;
    if (c.text) {
      EXPECT_EQ(t, c.text);
    }
  }
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(std::nan("")), "null");
}

TEST(CalcJson, DocumentLayoutAndUnits) {
  ContractJson doc("strength");
  JsonSection inputs;
  inputs.Number("M", 5, "мм").String("TypeWorm", "ZA").Int("Z1", 2);
  doc.Section("inputs", inputs);
  doc.Section("strength", JsonSection{}, false);
  doc.Forces().Number("Ft2", 5000, "Н");
  doc.Verdicts({{"ContactStrength", false, "", ""}});
  doc.Outcome(false, {"причина"});
  EXPECT_EQ(doc.Str(),
            "{\n"
            "  \"format\": \"korvex-calc/3\",\n"
            "  \"command\": \"strength\",\n"
            "  \"completed\": false,\n"
            "  \"reason\": [\"причина\"],\n"
            "  \"inputs\": {\n"
            "    \"M\": 5,\n"
            "    \"TypeWorm\": \"ZA\",\n"
            "    \"Z1\": 2\n"
            "  },\n"
            "  \"strength\": null,\n"
            "  \"verdicts\": {\n"
            "    \"ContactStrength\": false\n"
            "  },\n"
            "  \"forces\": {\n"
            "    \"Ft2\": 5000\n"
            "  },\n"
            "  \"units\": {\n"
            "    \"inputs\": {\n"
            "      \"M\": \"mm\",\n"
            "      \"Z1\": \"\"\n"
            "    },\n"
            "    \"forces\": {\n"
            "      \"Ft2\": \"N\"\n"
            "    }\n"
            "  }\n"
            "}");
}

TEST(CalcJson, UnitsAreSiSymbols) {
  // Every unit the value tables and the commands write, as the JSON gives it.
  const std::pair<const char*, const char*> cases[] = {
      {"мм", "mm"},
      {"Н", "N"},
      {"Н*м", "N·m"},
      {"Н·м", "N·m"},
      {"МПа", "MPa"},
      {"м/с", "m/s"},
      {"об/мин", "rev/min"},
      {"кВт", "kW"},
      {"кг", "kg"},
      {"м²", "m²"},
      {"мм²/с", "mm²/s"},
      {"Вт/(м²·°C)", "W/(m²·°C)"},
      {"ч", "h"},
      {"°C", "°C"},
      {"°", "°"},
      {"HRC", "HRC"},
      {"%", "%"},
      {"", ""},
  };
  for (const auto& [sheet, si] : cases) EXPECT_EQ(SiUnit(sheet), si) << sheet;
}

TEST(CalcJson, RepeatableOptionKeepsEveryValueInOrder) {
  const Options opt({"f.korvex_dat", "--set", "IniData.Z2=41", "--json", "--set", "IniData.M=5"}, {"--json"},
                    {"--module-dir"}, {"--set"});
  EXPECT_TRUE(opt.Has("--set"));
  EXPECT_EQ(opt.Values("--set"), (std::vector<std::string>{"IniData.Z2=41", "IniData.M=5"}));
  EXPECT_EQ(opt.Positional(), std::vector<std::string>{"f.korvex_dat"});
  EXPECT_THROW(Options({"--set"}, {}, {}, {"--set"}), UsageError);
  // A single-valued option given twice stays an error.
  EXPECT_THROW(Options({"--module-dir", "a", "--module-dir", "b"}, {}, {"--module-dir"}), UsageError);
}

// Every control character below 0x20 is escaped (JSON allows none of them raw), the five with a
// short form by it; the blank, DEL and the bytes of UTF-8 pass as they are.
TEST(CalcJson, StringsEscapeEveryControlCharacter) {
  struct Case {
    std::string text, json;
  };
  const Case cases[] = {
      {std::string(1, '\0'), "\"\\u0000\""},
      {"\x01", "\"\\u0001\""},
      {"\x1F", "\"\\u001f\""},
      {"\x1E", "\"\\u001e\""},
      {"\b\f", "\"\\u0008\\u000c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {"\"\\/", "\"\\\"\\\\/\""},
      {" \x7F", "\" \x7F\""},
      {"Ёж°", "\"Ёж°\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
  for (int b = 0; b < 0x20; ++b) {
    const std::string json = JsonString(std::string(1, static_cast<char>(b)));
    for (unsigned char ch : json) EXPECT_GE(ch, 0x20) << "byte " << b << " left raw";
  }
}

// A string member is valid UTF-8 and strict JSON whatever bytes it is given: an ill-formed
// sequence becomes U+FFFD, control characters and the two line separators are escaped, and
// well-formed text (Cyrillic, U+FFFD itself, a character beyond the basic plane) stays as it is.
TEST(CalcJson, StringsAreValidUtf8WhateverTheBytes) {
  struct Case {
    std::string in;
    std::string json;
  } cases[] = {
      {"БрО10Ф1", "\"БрО10Ф1\""},
      {"a\"b\\c\n\r\t", "\"a\\\"b\\\\c\\n\\r\\t\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\xff", "\"\xEF\xBF\xBD\""},                                  // a stray byte
      {"\xc0\xaf", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong "/"
      {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xd0", "\"\xEF\xBF\xBD\""},                                  // a sequence cut short
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},                          // U+FFFD itself
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                  // beyond the basic plane
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(JsonString(c.in), c.json);
    EXPECT_TRUE(IsValidUtf8(JsonString(c.in)));
  }
}
