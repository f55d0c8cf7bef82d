#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/numtext.h"

using namespace korvex;

namespace {

struct FixedCase {
  int width;
  int decimals;
  double x;
  const char* text;
};

// Leading spaces are part of the expected texts.
const FixedCase kFixedCases[] = {
    {8, 3, 5.0, "   5.000"},
    {8, 3, 12.3456, "  12.346"},
    {8, 3, -0.0004, "  -0.000"},
    {8, 3, 123456.789, "123456.789"},
    {6, 0, 2.5, "     3"},
    {8, 2, 0.125, "    0.13"},
    {8, 3, 1234567.0, "1234567.000"},
    // Half away from zero on the 18-digit decimal string, not on the binary value: 1.005 is
    // stored as 1.00499999999999989..., which to 18 digits is 1.00499999999999989 and stays down,
    // while 0.285 (0.284999999999999975575...) reads 0.284999999999999976 and also stays down.
    {0, 2, 1.005, "1.00"},
    {0, 2, 0.285, "0.28"},
    // 2.675 to 18 digits is 2.67499999999999982: no round-up at the second decimal.
    {0, 2, 2.675, "2.67"},
    // 0.1 + 0.2 = 0.30000000000000004441 to 18 digits is 0.300000000000000044: rounds to 0.3.
    {0, 17, 0.1 + 0.2, "0.30000000000000004"},
    // A double whose 18-digit form ends exactly in 5 at the cut: 0.5 steps.
    {0, 0, 0.5, "1"},
    {0, 0, -0.5, "-1"},
    {0, 0, 1.5, "2"},
    {0, 1, 0.25, "0.3"},
    {0, 1, -0.25, "-0.3"},
    // Carry through the integer part.
    {0, 2, 9.995, "9.99"},  // 9.99499999999999993 to 18 digits
    {0, 2, 9.9951, "10.00"},
    {0, 0, 999.5, "1000"},
    {0, 3, -999.9996, "-1000.000"},
    // Zero and negative zero.
    {5, 2, 0.0, " 0.00"},
    {5, 2, -0.0, "-0.00"},
    {0, 0, -0.3, "-0"},
    {0, 0, 0.0, "0"},
    // Magnitudes below one keep one integer zero; far below the shown decimals they read as zero.
    {0, 4, 0.00012345, "0.0001"},
    {0, 3, 1e-20, "0.000"},
    {0, 3, 0.0005, "0.001"},
    // Large magnitudes below 10^36: 18 significant digits of the stored double, then zeros.
    {0, 0, 123456789012345678901234.0, "123456789012345686000000"},
    {0, 1, 1e35, "99999999999999996900000000000000000.0"},
    // All 17 significant digits of an exactly stored value are shown.
    {0, 1, 4503599627370495.5, "4503599627370495.5"},
    // Non-finite values, right-aligned.
    {6, 3, std::numeric_limits<double>::infinity(), "  +Inf"},
    {6, 3, -std::numeric_limits<double>::infinity(), "  -Inf"},
    {6, 3, std::numeric_limits<double>::quiet_NaN(), "   Nan"},
    {2, 3, std::numeric_limits<double>::quiet_NaN(), "Nan"},
    // Negative decimals count as none; a negative width pads nothing.
    {-4, -1, 7.25, "7"},
};

}  // namespace

TEST(NumText, FormatFixedTable) {
  for (const auto& c : kFixedCases)
    EXPECT_EQ(FormatFixed(c.width, c.decimals, c.x), c.text)
        << "width " << c.width << " decimals " << c.decimals << " x " << c.x;
}

TEST(NumText, FormatFixedWidthCapAndExponentForm) {
  EXPECT_EQ(FormatFixed(1000, 1, 1.0).size(), 255u);
  EXPECT_EQ(FormatFixed(255, 1, 1.0), std::string(252, ' ') + "1.0");

  // From 10^36 up the text is an exponent form that reads back to the value.
  for (double x : {1e36, -4.5e40, 1.7976931348623157e308}) {
    const std::string t = FormatFixed(0, 17, x);
    EXPECT_NE(t.find('E'), std::string::npos) << t;
    double back = 0;
    ASSERT_TRUE(TextToFloat(t, back)) << t;
    EXPECT_EQ(back, x) << t;
  }
  EXPECT_EQ(FormatFixed(0, 3, 9.99e35).find('E'), std::string::npos);
}

TEST(NumText, FormatFixedRoundTripsWithSeventeenDecimals) {
  // Every shown digit is a true digit of the 18-digit value: the text reads back to the double.
  for (double x : {0.1, 1.0 / 3.0, 2.0 / 3.0, 123.456, 1e-3, 7.77, 3.14159265358979})
    EXPECT_EQ(TextToFloat(FormatFixed(0, 17, x)), x) << x;
}

TEST(NumText, FixedRoundTripGivesTheBitsOfTheTextReadBack) {
  // The value of a field after x was put into it, worked out without the text where it can be,
  // must be the text's value bit for bit: random magnitudes, values a few units in the last
  // place either side of a half step (where the 18-digit rounding of the text decides), ties,
  // negatives, values that show as zero, huge ones.
  const auto viaText = [](int d, double x) { return TextToFloat(TidyNumber(FormatFixed(20, d, x))); };
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::vector<double> xs = {0.0, -0.0, 0.0004, -0.0004, 0.0005,  -0.0005, 2.0005,  1.0005,
                            0.1, 1e15, 3e17,   1e300,   -1e-300, 5e-324,  -5e-324, 0.49999999999999994,
                            -0.5};
  std::mt19937_64 rng(22);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 14);
  for (int i = 0; i < 20000; ++i) xs.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
  std::uniform_int_distribution<long long> steps(-2000000, 2000000);
  for (int d = 0; d <= 6; ++d)
    for (int i = 0; i < 500; ++i) {
      double half = (static_cast<double>(steps(rng)) + 0.5) / std::pow(10.0, d);
      for (int k = 0; k < 4; ++k) half = std::nextafter(half, 0.0);
      for (int k = 0; k < 8; ++k, half = std::nextafter(half, HUGE_VAL)) xs.push_back(half);
    }
  for (int d : {0, 1, 2, 3, 4, 6, 9, 17, 22, 23})
    for (double x : xs) ASSERT_TRUE(same(FixedRoundTrip(d, x), viaText(d, x))) << d << " " << x;
}

TEST(NumText, FormatInt) {
  EXPECT_EQ(FormatInt(42, 5), "   42");
  EXPECT_EQ(FormatInt(-42, 5), "  -42");
  EXPECT_EQ(FormatInt(123456, 3), "123456");
  EXPECT_EQ(FormatInt(0, 0), "0");
  EXPECT_EQ(FormatInt(std::numeric_limits<int>::min(), 1), "-2147483648");
}

namespace {

struct FloatCase {
  const char* text;
  bool ok;
  double x;
};

const FloatCase kFloatCases[] = {
    {"1,5", true, 1.5},
    {"1,5,0", false, 0},
    {" 2.5", true, 2.5},
    {"   -2.5", true, -2.5},
    {"2.5 ", false, 0},
    {"1e3", true, 1000},
    {"1E+3", true, 1000},
    {"2.5e-2", true, 0.025},
    {"", false, 0},
    {"   ", false, 0},
    {".", true, 0},
    {"-.", true, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"+7", true, 7},
    {".5", true, 0.5},
    {"5.", true, 5},
    {"-,25", true, -0.25},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"e5", false, 0},
    {"1.2.3", false, 0},
    {"--1", false, 0},
    {"1 000", false, 0},
    {"0x10", false, 0},
    {"12a", false, 0},
    {"\t1", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"1e400", false, 0},  // beyond a double: refused rather than an infinity in a calculation
    {"-1e400", false, 0},
    {"1e-400", true, 0},  // below the smallest double: zero
    {"0.0000000000000000000000000000000000000001", true, 1e-40},
    {"1e99999999999999999999", false, 0},
    {"0e99999999999999999999", true, 0},
    {"123456789012345678901234567890", true, 123456789012345678901234567890.0},
    {"3,14", true, 3.14},
};

}  // namespace

TEST(NumText, TextToFloatTable) {
  for (const auto& c : kFloatCases) {
    double x = -99;
    EXPECT_EQ(TextToFloat(c.text, x), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(x, c.x) << '"' << c.text << '"';
    EXPECT_EQ(TextToFloat(c.text), c.x) << '"' << c.text << '"';
  }
  EXPECT_TRUE(std::signbit(TextToFloat("-0")));
}

namespace {

struct IntCase {
  const char* text;
  bool ok;
  int i;
};

const IntCase kIntCases[] = {
    {"$1F", true, 31},
    {"12a", false, 0},
    {"42", true, 42},
    {"  -42", true, -42},
    {"+42", true, 42},
    {"42 ", false, 0},
    {"", false, 0},
    {"-", false, 0},
    {"x1f", true, 31},
    {"X1F", true, 31},
    {"0x1F", true, 31},
    {"0X1f", true, 31},
    {"-$10", true, -16},
    {"$", false, 0},
    {"0x", false, 0},
    {"0", true, 0},
    {"007", true, 7},
    {"1,0", false, 0},
    {"1.0", false, 0},
    {"1e3", false, 0},
    {"1F", false, 0},
    {"2147483647", true, 2147483647},
    {"2147483648", false, 0},
    {"-2147483648", true, -2147483647 - 1},
    {"-2147483649", false, 0},
    {"$7FFFFFFF", true, 2147483647},
    {"$80000000", false, 0},
    {"-$80000000", true, -2147483647 - 1},
    {"99999999999999999999999", false, 0},
};

}  // namespace

TEST(NumText, TextToIntTable) {
  for (const auto& c : kIntCases) {
    int i = -99;
    EXPECT_EQ(TextToInt(c.text, i), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(i, c.i) << '"' << c.text << '"';
    EXPECT_EQ(TextToInt(c.text), c.i) << '"' << c.text << '"';
  }
}

TEST(NumText, CommaToPointReplacesOnlyTheFirst) {
  EXPECT_EQ(CommaToPoint("1,5,0"), "1.5,0");
  EXPECT_EQ(CommaToPoint("1.5"), "1.5");
  EXPECT_EQ(CommaToPoint(""), "");
}

TEST(NumText, TrimBlank) {
  const struct {
    const char* in;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"  7-C  ", "7-C", "7-C  ", "  7-C"},
      {"", "", "", ""},
      {"    ", "", "", ""},
      {"\t\r\n x \x7f", "x", "x \x7f", "\t\r\n x"},
      // Cyrillic letters are printable; the no-break space (0xA0 in Windows-1251) is blank, and
      // so is a character Windows-1251 cannot hold.
      {"\u00a0Вал\u00a0", "Вал", "Вал\u00a0", "\u00a0Вал"},
      {"\u4e2d7\u4e2d", "7", "7\u4e2d", "\u4e2d7"},
      {" a b ", "a b", "a b ", " a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlank(c.in), c.both) << '"' << c.in << '"';
    EXPECT_EQ(TrimBlankLeft(c.in), c.left) << '"' << c.in << '"';
    EXPECT_EQ(TrimBlankRight(c.in), c.right) << '"' << c.in << '"';
  }
}

TEST(NumText, StripZerosAndTidyNumber) {
  const struct {
    const char* in;
    const char* tidy;
  } cases[] = {
      {"              12.500", "12.5"},
      {"               3.000", "3"},
      {"               0.000", "0"},
      {"              -0.500", "-0.5"},
      {"                 100", "100"},
      {"                1000", "1000"},
      {"  120.  ", "120"},
      {"10.010", "10.01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TidyNumber(c.in), c.tidy) << '"' << c.in << '"';
    EXPECT_EQ(StripZeros(c.in), c.tidy) << '"' << c.in << '"';
  }
  // Zeros of an integer text are significant.
  EXPECT_EQ(StripZeros("  500"), "500");
  // Composed with the formatter as the entry fields use it.
  EXPECT_EQ(TidyNumber(FormatFixed(20, 3, 0.12345)), "0.123");
  EXPECT_EQ(TidyNumber(FormatFixed(20, 3, 2.0)), "2");
  EXPECT_EQ(TidyNumber(FormatFixed(20, 3, 45.7)), "45.7");
}

TEST(NumText, PadTo) {
  EXPECT_EQ(PadTo("5", 2, U'0'), "05");
  EXPECT_EQ(PadTo("123", 2, U'0'), "12");
  EXPECT_EQ(PadTo("12", 2, U'0'), "12");
  EXPECT_EQ(PadTo("7", 3, U' '), "  7");
  EXPECT_EQ(PadTo("", 2, U'0'), "00");
  EXPECT_EQ(PadTo("abc", 0, U'0'), "");
  EXPECT_EQ(PadTo("abc", -3, U'0'), "");
  // Lengths count characters, and a text is never cut inside one.
  EXPECT_EQ(PadTo("Вал", 5, U'ж'), "жжВал");
  EXPECT_EQ(PadTo("Червяк", 3, U' '), "Чер");
}

TEST(NumText, CharPos) {
  EXPECT_EQ(CharPos(U'-', "8-7-6-Ba", 1), 2);
  EXPECT_EQ(CharPos(U'-', "8-7-6-Ba", 3), 4);
  EXPECT_EQ(CharPos(U'-', "8-7-6-Ba", 4), 4);
  EXPECT_EQ(CharPos(U'-', "8-7-6-Ba", 7), 0);
  EXPECT_EQ(CharPos(U'-', "8-7-6-Ba", 100), 0);
  EXPECT_EQ(CharPos(U'x', "8-7-6-Ba", 1), 0);
  EXPECT_EQ(CharPos(U'x', "", 1), 0);
  EXPECT_EQ(CharPos(U'-', "8-7", 0), 2);  // a start before the text searches from its beginning
  // Positions count characters: the point after four Cyrillic letters is the fifth character.
  EXPECT_EQ(CharPos(U'.', "Шаг.1", 1), 4);
  EXPECT_EQ(CharPos(U'ж', "ёжик", 1), 2);
}

TEST(NumText, CharacterClasses) {
  // The ASCII classes, written out: digits, Latin letters, printable 32..126, blank 0..32 and
  // 127 (the space is printable and blank), lower case of the capitals only.
  const std::u32string digits = U"0123456789";
  const std::u32string latin = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::u32string printable, blank, digitsFound, latinFound;
  for (char32_t c = 0; c < 128; ++c) {
    if (IsDigit(c)) digitsFound += c;
    if (IsLatinLetter(c)) latinFound += c;
    if (IsPrintable(c)) printable += c;
    if (IsBlank(c)) blank += c;
  }
  EXPECT_TRUE(digitsFound == digits);
  EXPECT_TRUE(latinFound == latin);
  ASSERT_EQ(printable.size(), 95u);
  EXPECT_EQ(printable.front(), U' ');
  EXPECT_EQ(printable.back(), U'~');
  ASSERT_EQ(blank.size(), 34u);  // 0..32 and 127
  EXPECT_EQ(blank[32], U' ');
  EXPECT_EQ(blank[33], char32_t(127));
  for (const auto& [in, out] : {std::pair{U'A', U'a'},
                                {U'Z', U'z'},
                                {U'M', U'm'},
                                {U'a', U'a'},
                                {U'@', U'@'},
                                {U'[', U'['},
                                {U'0', U'0'}})
    EXPECT_EQ(LowerLetter(in), out) << int(in);
  // Cyrillic А..я (Windows-1251 192..255) are printable, not Latin letters, not lowered.
  for (char32_t c : {U'А', U'С', U'Я', U'а', U'я'}) {
    EXPECT_TRUE(IsPrintable(c));
    EXPECT_FALSE(IsBlank(c));
    EXPECT_FALSE(IsLatinLetter(c));
    EXPECT_EQ(LowerLetter(c), c);
  }
  // Windows-1251 bytes 128..191 (here Ё 0xA8, ё 0xB8, the degree sign 0xB0, the no-break space
  // 0xA0) are blank, as is every character outside the code page.
  for (char32_t c : {U'Ё', U'ё', U'\u00b0', U'\u00a0', U'\u4e2d', U'\U0001F600', U'\uFFFD'}) {
    EXPECT_FALSE(IsPrintable(c)) << int(c);
    EXPECT_TRUE(IsBlank(c)) << int(c);
  }
  EXPECT_FALSE(IsDigit(U'\uff11'));  // full-width digit one
}

TEST(NumText, DegToDmsText) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {20, " 20°00'00\""},
      {11.30993247, " 11°18'35\""},
      {26.5667, " 26°34'00\""},
      {120.5, "120°30'00\""},
      {0, "  0°00'00\""},
      {5.999999, "  5°59'59\""},
      // The product with 60 is exact: 0.7 of a degree is 42 minutes, not 41'59".
      {3.7, "  3°42'00\""},
      {45.0125, " 45°00'45\""},
      // Typed degrees and minutes are held just below the typed value and still print as typed.
      {20 + 20.0 / 60, " 20°20'00\""},
      {10 + 7.0 / 60 + 13.0 / 3600, " 10°07'13\""},
      // Negative angles carry the sign before the degrees; minutes and seconds stay whole.
      {-20.5, "-20°30'00\""},
      {-0.5, " -0°30'00\""},
      {-120.25, "-120°15'00\""},
      // Degree parts of four digits are kept whole.
      {1234.5, "1234°30'00\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DegToDmsText(c.x), c.text) << c.x;
  EXPECT_EQ(DegToDmsText(std::numeric_limits<double>::quiet_NaN()), "Nan");
  EXPECT_EQ(DegToDmsText(std::numeric_limits<double>::infinity()), "+Inf");
}

TEST(NumText, RoundHalfEven) {
  const struct {
    double x;
    int r;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {2.4999, 2},
      {2.5001, 3},
      {-0.4, 0},
      {-0.6, -1},
      {7.0, 7},
      {0.0, 0},
      {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
      {2147483646.5, 2147483646},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(NumText, ResultsDoNotDependOnTheProcessLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.utf8"))
    GTEST_SKIP() << "locale ru_RU.UTF-8 is not installed (scripts/deps generates it)";
  // The locale in force really uses a decimal comma.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  for (const auto& c : kFixedCases) EXPECT_EQ(FormatFixed(c.width, c.decimals, c.x), c.text) << c.x;
  for (const auto& c : kFloatCases) {
    double x = -99;
    EXPECT_EQ(TextToFloat(c.text, x), c.ok) << c.text;
    EXPECT_EQ(x, c.x) << c.text;
  }
  for (const auto& c : kIntCases) EXPECT_EQ(TextToInt(c.text), c.i) << c.text;
  EXPECT_EQ(TidyNumber(FormatFixed(20, 3, 12.5)), "12.5");
  EXPECT_EQ(DegToDmsText(11.30993247), " 11°18'35\"");
  EXPECT_EQ(FormatFixed(0, 17, 4.5e40).find(','), std::string::npos);

  std::setlocale(LC_ALL, before.c_str());
}

// Short decimals are read by one exact operation, the rest by a full conversion: either way the
// bits must be those of a correctly rounded conversion of the same text.
TEST(NumText, TextToFloatGivesTheBitsOfAFullConversion) {
  auto full = [](const std::string& text) {
    std::string t = text;
    if (const size_t c = t.find(','); c != std::string::npos) t[c] = '.';
    double x = 0;
    const char* from = t.data() + (t[0] == '+' ? 1 : 0);
    std::from_chars(from, t.data() + t.size(), x);
    return x;
  };
  std::vector<std::string> texts = {"9007199254740992",
                                    "9007199254740993",
                                    "9007199254740995",
                                    "1e22",
                                    "1e23",
                                    "4.35",
                                    "0.1",
                                    "-0.3",
                                    "1234567890123456e-22",
                                    "1234567890123456e-23",
                                    "0.0000000000000000000001",
                                    "99999999999999999",
                                    "123.4560000000000000",
                                    "5e-324",
                                    "1,25",
                                    "+7.5"};
  std::mt19937 rng(20261225);
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    if (rng() % 4 == 0) t += (rng() % 2) ? '-' : '+';
    const int digits = 1 + static_cast<int>(rng() % 20);
    const int pointAt = static_cast<int>(rng() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == pointAt && d > 0) t += (rng() % 5 == 0) ? ',' : '.';
      t += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    double x = -99;
    ASSERT_TRUE(TextToFloat(t, x)) << t;
    const double expected = full(t);
    EXPECT_EQ(std::memcmp(&x, &expected, sizeof x), 0) << t << ": " << x << " against " << expected;
  }
}
