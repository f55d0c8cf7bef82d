#include <gtest/gtest.h>

#include <string>

#include "support/codepage.h"

using namespace korvex;

TEST(CodePage, RoundTripOfEveryDefinedByte) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    if (b != 0x98) {  // 0x98 has no character in Windows-1251
      EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(byte)), byte) << "Windows-1251 byte " << b;
    }
    EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(byte)), byte) << "CP866 byte " << b;
  }
}

TEST(CodePage, KnownCharacters) {
  EXPECT_EQ(Cp1251ToUtf8("\xD7\xE5\xF0\xE2\xFF\xEA"), "Червяк");
  EXPECT_EQ(Utf8ToCp1251("Ёё°№"), "\xA8\xB8\xB0\xB9");
  EXPECT_EQ(Cp866ToUtf8("\x8C\xa0\xe1\xab\xae"), "Масло");  // CP866
  EXPECT_EQ(Utf8ToCp866("И-20А"), "\x88-20\x80");
  // Code page 866 puts Ё and ё after the alphabet, at 0xF0 and 0xF1 (and Є є Ї ї Ў ў after them),
  // where Windows-1251 has them at 0xA8 and 0xB8: a swap would still round-trip.
  EXPECT_EQ(Cp866ToUtf8("\xF0\xF1\xF2\xF3"), "ЁёЄє");
  EXPECT_EQ(Utf8ToCp866("Ёлка ёж"), "\xF0\xAB\xAA\xA0 \xF1\xA6");
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

TEST(CodePage, CharacterWithoutByteBecomesQuestionMark) {
  EXPECT_EQ(Utf8ToCp1251("α≈β"), "???");
  EXPECT_EQ(Utf8ToCp1251("a\xFF"
                         "b"),
            "a?b");                      // invalid UTF-8
  EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");  // truncated sequence
  EXPECT_EQ(Cp1251ByteOf(U'Ж'), 0xC6);
  EXPECT_EQ(Cp1251ByteOf(U'α'), -1);
}

TEST(CodePage, Utf8Helpers) {
  EXPECT_EQ(Utf8Length("Зубья 7-C"), 9u);
  EXPECT_EQ(Utf8Left("Зубья", 2), "Зу");
  EXPECT_EQ(Utf8Left("ab", 5), "ab");
}

TEST(CodePage, CaseFoldingCoversLatinAndCyrillic) {
  EXPECT_TRUE(EqualNoCase("ВЫХОД Exit", "выход exit"));
  EXPECT_TRUE(EqualNoCase("ЁЛКА", "ёлка"));
  EXPECT_FALSE(EqualNoCase("Е", "Ё"));
  EXPECT_FALSE(EqualNoCase("abc", "abcd"));
  EXPECT_EQ(FoldCase("Червяк ZA"), "червяк za");
}
