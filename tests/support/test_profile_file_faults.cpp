// Profile files where the first release went wrong: the code page guessed from bytes that only
// happen to form UTF-8, and the index of sections and keys kept right through erasing and
// writing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_bytes.h"
#include "support/profile_file.h"

using namespace korvex;
using korvex::testing::FilesIn;
using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

std::string Dir(const std::string& name) { return korvex::testing::FreshFolder("profile_faults_" + name); }

}  // namespace

// A byte-order mark decides; without one the bytes are UTF-8 only when they are valid UTF-8 and
// every character beyond ASCII is evidence for it (Russian letters, Ё, №, °, punctuation).
TEST(ProfileCodePage, Utf8OnlyOnEvidence) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"Windows-1251 that forms UTF-8 by chance", "\xD2\xB9\x31", "Т№1"},
      {"Windows-1251 capital and guillemet", "\xD1\xAB", "С«"},
      {"Windows-1251 letters", "\xD0\xE5\xE4\xF3\xEA\xF2\xEE\xF0", "Редуктор"},
      {"UTF-8 Russian", "Редуктор Ёё", "Редуктор Ёё"},
      {"UTF-8 number and degree signs", "№ 5, 20°", "№ 5, 20°"},
      {"UTF-8 punctuation", "«Привод» — 1…", "«Привод» — 1…"},
      {"UTF-8 with a character no text of ours holds", "\xE2\x9C\x93", "вњ“"},
      {"UTF-8 mark decides", "\xEF\xBB\xBF\xD2\xB9\x31", "ҹ1"},
      {"ASCII", "[A]\r\nx=1", "[A]\r\nx=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileBytesToText(c.bytes), c.text) << c.what;
}

// The bytes that fooled the old guess come back unchanged through a read and a write.
TEST(ProfileCodePage, Windows1251SubjectSurvivesASave) {
  const std::string path = Dir("cp") + "/a.korvex_dat";
  const std::string bytes = "[SubjectCalc]\r\nS1=\xD2\xB9\x31\r\n";
  WriteBytes(path, bytes);
  ProfileFile p(path);
  EXPECT_EQ(p.ReadString("SubjectCalc", "S1", ""), "Т№1");
  p.Flush(true);
  EXPECT_EQ(ReadBytes(path), bytes);
}

// Windows-1251 that this program writes and that would read as UTF-8 ("Рў-Р”" has the bytes of
// "Т-Д" in UTF-8) gets a comment line that settles the code page: the text comes back as it was
// written, also through a second save (which keeps the one line). Other files get no such line.
TEST(ProfileCodePage, OwnWindows1251NeverReadsAsUtf8) {
  const std::string dir = Dir("own");
  const std::string path = dir + "/a.korvex_dat";
  {
    ProfileFile p(path);
    p.WriteString("SubjectCalc", "S1", "R-Рў-Р”-220");
    p.Flush();
  }
  // "; Кодировка файла: Windows-1251" in Windows-1251, then the section as it stands.
  const std::string comment = "; \xCA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE0 \xF4\xE0\xE9\xEB\xE0: Windows-1251\r\n";
  EXPECT_EQ(ReadBytes(path), comment + "[SubjectCalc]\r\nS1=R-\xD0\xA2-\xD0\x94-220\r\n");
  {
    ProfileFile p(path);
    EXPECT_EQ(p.ReadString("SubjectCalc", "S1", ""), "R-Рў-Р”-220");
    p.WriteString("IniData", "Z1", "2");
    p.Flush();
  }
  EXPECT_EQ(ReadBytes(path),
            comment + "[SubjectCalc]\r\nS1=R-\xD0\xA2-\xD0\x94-220\r\n[IniData]\r\nZ1=2\r\n");
  EXPECT_EQ(ProfileFile(path).ReadString("SubjectCalc", "S1", ""), "R-Рў-Р”-220");

  const std::string plain = dir + "/b.korvex_dat";
  {
    ProfileFile p(plain);
    p.WriteString("SubjectCalc", "S1", "Редуктор Т-Д");
    p.Flush();
  }
  EXPECT_EQ(ReadBytes(plain), "[SubjectCalc]\r\nS1=\xD0\xE5\xE4\xF3\xEA\xF2\xEE\xF0 \xD2-\xC4\r\n");
}

// Erasing a section moves the sections after it; keys found, replaced and added afterwards land
// where a file without an index would put them, parts of a section standing twice included.
TEST(ProfileIndex, StaysRightThroughEraseAndWrite) {
  const std::string path = Dir("index") + "/a.ini";
  WriteBytes(path,
             "[A]\r\nk=1\r\n\r\n"
             "[B]\r\nx=1\r\n"
             "[a]\r\nlate=2\r\nK=dup\r\n"
             "[B]\r\ny=2\r\n"
             "[C]\r\nc=3\r\n");
  ProfileFile p(path);
  p.EraseSection("b");
  EXPECT_FALSE(p.HasKey("B", "y"));
  EXPECT_EQ(p.ReadString("c", "C", ""), "3");
  p.WriteString("C", "c", "30");
  p.WriteString("A", "LATE", "20");   // in the second part
  p.WriteString("A", "k", "10");      // the first of two
  p.WriteString("A", "new", "n");     // joins the first part, before its blank line
  p.WriteString("B", "x", "again");   // a section erased and made anew goes to the end
  p.WriteString("D\r\nE", "k", "1");  // a name with a line break: one line, one section
  p.WriteString("D\r\nE", "k", "2");
  EXPECT_EQ(p.ReadSection("a"), (std::vector<std::string>{"k", "new", "late"}));
  EXPECT_EQ(p.ReadString("D  E", "k", ""), "2");
  p.Flush();
  EXPECT_EQ(ReadBytes(path),
            "[A]\r\nk=10\r\nnew=n\r\n\r\n"
            "[a]\r\nlate=20\r\nK=dup\r\n"
            "[C]\r\nc=30\r\n"
            "[B]\r\nx=again\r\n"
            "[D  E]\r\nk=2\r\n");
}

// A file to be written anew is not read: whatever stood there is replaced whole.
TEST(ProfileIndex, EmptyStartReadsNothing) {
  const std::string path = Dir("empty") + "/a.tas";
  WriteBytes(path, "[CalcData]\r\nOld=1\r\n");
  ProfileFile p(path, ProfileFile::Start::Empty);
  EXPECT_FALSE(p.HasSection("CalcData"));
  p.WriteString("CalcData", "Z1", "2");
  p.Flush();
  EXPECT_EQ(ReadBytes(path), "[CalcData]\r\nZ1=2\r\n");
}
