#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "file_bytes.h"
#include "support/codepage.h"
#include "support/dictionary.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

class Dictionary : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseDictionary(); }

  /// Writes the dictionary (given as UTF-8, stored as Windows-1251) and loads it.
  static void Load(const std::string& utf8) { LoadBytes(Utf8ToCp1251(utf8)); }
  static void LoadBytes(const std::string& bytes) {
    const std::string path = std::string(KORVEX_TEST_TMP) + "/dictionary_test.Dic";
    korvex::testing::WriteBytes(path, bytes);
    LoadDictionary(path);
    ASSERT_TRUE(DictionaryLoaded());
  }
};

}  // namespace

TEST_F(Dictionary, LooksTextsUpWithoutRegardToCase) {
  Load(
      "\"Выход\"=\"Exit\"\r\n"
      "\"Open\"=\"Открыть\"\r\n"
      "\"Первая строка||вторая\"=\"First line||second\"\r\n"
      "\"выход\"=\"Second entry loses\"\r\n"
      "\"Ёлка\"=\"Fir\"\r\n");
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"Выход", "Exit"},
      {"ВЫХОД", "Exit"},  // Cyrillic folds; the first of two equal sources wins
      {"OPEN", "Открыть"},
      {"ёЛКА", "Fir"},
      {"Первая строка\r\nвторая", "First line\r\nsecond"},  // line break written as "||"
      {"ПЕРВАЯ СТРОКА||ВТОРАЯ", "First line\r\nsecond"},
      {"Нет в словаре", "Нет в словаре"},
      {"Нет||в словаре", "Нет\r\nв словаре"},  // no entry: only the line breaks change
      {"a\r\nb", "a\r\nb"},
      {"a\nb", "a\nb"},      // a bare line feed is no line break of the dictionary
      {"Выход ", "Выход "},  // blanks count
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateText(c.text), c.result) << c.text;
  // A target that is no source translates to itself.
  EXPECT_EQ(TranslateText(TranslateText("Выход")), "Exit");
}

TEST_F(Dictionary, LineRulesAndMalformedLines) {
  // Each dictionary holds one or two lines; the text looked up and the result it must give.
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"CR only", "\"a\"=\"1\"\r\"b\"=\"2\"\r", "b", "2"},
      {"last line without line end", "\"a\"=\"1\"\r\n\"b\"=\"2\"", "b", "2"},
      {"line feeds ignored wherever they stand", "\"Вы\nход\"=\"Ex\nit\"\n\r", "Выход", "Exit"},
      {"only line feeds: one line", "\"a\"=\"1\"\n\"b\"=\"2\"", "a", "1\"\"b\"=\"2"},
      {"later separators belong to the target", "\"a\"=\"b\"=\"c\"", "a", "b\"=\"c"},
      {"no closing quote: its last character falls away", "\"a\"=\"bcd", "a", "bc"},
      {"no opening quote: its first character falls away", "xab\"=\"c\"", "ab", "c"},
      {"no separator: empty source, third to last-but-one", "xyHello!\r", "", "Hello"},
      {"no separator counts characters, not bytes", "АБВГД", "", "ВГ"},
      {"separator first", "\"=\"x\"", "", "x"},
      {"separator only", "\"=\"", "", ""},
      {"too short for anything", "\"\r", "", ""},
      {"empty line: empty source and target, first wins", "\r\"\"=\"later\"", "", ""},
      {"empty source", "\"\"=\"for empty items\"", "", "for empty items"},
      {"empty target", "\"a\"=\"\"", "a", ""},
      {"line break markers in a target", "\"a\"=\"1|||2\"", "a", "1\r\n|2"},
  };
  for (const Case& c : cases) {
    Load(c.file);
    EXPECT_EQ(TranslateText(c.text), c.result) << c.what;
  }
}

TEST_F(Dictionary, MissingOrReleasedDictionaryTranslatesNothing) {
  LoadDictionary(std::string(KORVEX_TEST_TMP) + "/no-such.Dic");
  EXPECT_FALSE(DictionaryLoaded());
  EXPECT_EQ(TranslateText("Выход||x"), "Выход\r\nx");

  const std::string dir = std::string(KORVEX_TEST_TMP) + "/dic-folder.Dic";
  fs::create_directories(dir);
  LoadDictionary(dir);
  EXPECT_FALSE(DictionaryLoaded());

  Load("\"Выход\"=\"Exit\"");
  ReleaseDictionary();
  EXPECT_FALSE(DictionaryLoaded());
  EXPECT_EQ(TranslateText("Выход"), "Выход");
  ReleaseDictionary();  // twice is harmless

  LoadBytes("");  // an empty file is a dictionary without entries
  EXPECT_EQ(TranslateText("Выход"), "Выход");
}

TEST_F(Dictionary, LargeAndBinaryFiles) {
  std::string file;
  for (int i = 0; i < 100000; ++i)
    file += "\"Текст " + std::to_string(i) + "\"=\"Text " + std::to_string(i) + "\"\r\n";
  Load(file);  // about 3 MB
  EXPECT_EQ(TranslateText("текст 99999"), "Text 99999");
  EXPECT_EQ(TranslateText("ТЕКСТ 0"), "Text 0");

  // Bytes of every value, 0x98 (no character in Windows-1251) among them, and a few megabytes in
  // one line without a carriage return.
  std::mt19937 rng(3);
  std::string bytes(3u << 20, '\0');
  for (char& c : bytes) {
    c = char(rng());
    if (c == '\r') c = 'x';
  }
  bytes += "\r\"\x98\"=\"ok\"\r";
  LoadBytes(bytes);
  EXPECT_EQ(TranslateText("\xEF\xBF\xBD"), "ok");  // U+FFFD stands for the byte without character
}

// A dictionary behind the UTF-8 byte order mark holds texts Windows-1251 has no character for;
// without the mark the same bytes are Windows-1251, as they always were.
TEST_F(Dictionary, AFileBehindTheUtf8MarkIsReadAsUtf8) {
  LoadBytes("\xEF\xBB\xBF\"Коэффициент запаса [σH]/σH\"=\"Safety ratio [σH]/σH\"\r\n\"мм²/с\"=\"mm²/s\"\r\n");
  EXPECT_EQ(TranslateText("Коэффициент запаса [σH]/σH"), "Safety ratio [σH]/σH");
  EXPECT_EQ(TranslateText("ММ²/С"), "mm²/s");
  LoadBytes(Utf8ToCp1251("\"п»ї\"=\"three letters\"\r\n"));
  EXPECT_EQ(TranslateText("п»ї"), "three letters");
}
