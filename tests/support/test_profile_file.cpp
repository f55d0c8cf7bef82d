#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#ifdef __linux__
#include <sys/resource.h>

#include <csignal>
#endif

#include "file_bytes.h"
#include "support/errors.h"
#include "support/profile_file.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

/// A fresh folder per test, so leftover temporary files can be seen.
std::string Dir(const std::string& name) { return korvex::testing::FreshFolder("profile_" + name); }
using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;
size_t FilesIn(const std::string& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

using Keys = std::vector<std::string>;

}  // namespace

TEST(ProfileFile, ReadsWindowsInitialisationFiles) {
  const std::string path = Dir("read") + "/a.ini";
  // Windows-1251 on disk: "[Данные]" and the key "Марка"; CR, LF and CRLF line ends mixed.
  WriteBytes(path,
             "Orphan=before any section\r\n"
             "[IniData]\r\n"
             "Z1=2\n"
             "  M  =  8.000  \r"
             "Path=C:\\a=b\r\n"
             "Empty=\r\n"
             "; a comment\r\n"
             "not a key line\r\n"
             "z1=3\r\n"
             "\r\n"
             "[\xC4\xE0\xED\xED\xFB\xE5]\r\n"
             "\xCC\xE0\xF0\xEA\xE0=\xC8-20\xC0\r\n"
             "  [ Spaced ]  trailing\r\n"
             "K=v");
  const ProfileFile p(path);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"IniData", "Z1", "2"},          // the first of two equal keys is read
      {"INIDATA", "z1", "2"},          // names without regard to case
      {"IniData", "M", "8.000"},       // key and value trimmed at both ends
      {"IniData", "Path", "C:\\a=b"},  // the value is all after the first "="
      {"IniData", "Empty", ""},        // present but empty: not the default
      {"ДАННЫЕ", "марка", "И-20А"},    // Cyrillic names fold too; text comes back as UTF-8
      {"Spaced", "K", "v"},            // last line without line end
      {"IniData", "Missing", "def"},  {"NoSuch", "Z1", "def"},
      {"", "Orphan", "def"},  // keys before the first section belong to no section
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.ReadString(c.section, c.key, "def"), c.value) << c.section << "/" << c.key;
  EXPECT_TRUE(p.HasKey("inidata", "EMPTY"));
  EXPECT_FALSE(p.HasKey("IniData", "not a key line"));
  EXPECT_FALSE(p.HasKey("IniData", "; a comment"));
  EXPECT_TRUE(p.HasSection("данные"));
  EXPECT_FALSE(p.HasSection("Orphan"));
  EXPECT_EQ(p.ReadSection("IniData"), (Keys{"Z1", "M", "Path", "Empty"}));
  EXPECT_EQ(p.ReadSection("NoSuch"), Keys{});
  EXPECT_EQ(p.ReadSections(), (Keys{"IniData", "Данные", "Spaced"}));
}

TEST(ProfileFile, WritesInPlaceAtSectionEndAndAtFileEnd) {
  const std::string path = Dir("write") + "/a.ini";
  WriteBytes(path,
             "; kept comment\r\n"
             "[A]\r\n"
             "x=1\r\n"
             "y=2\r\n"
             "\r\n"
             "[B]\n"
             "k=old\n");
  ProfileFile p(path);
  p.WriteString("a", "Y", "20");         // replaced where it stands, name kept as in the file
  p.WriteString("A", "z", "3");          // new key: end of its section, before the blank line
  p.WriteString("Новая", "Ключ", "Ёж");  // new section at the end of the file
  p.WriteString("b", "K", " spaced ");
  p.Flush();
  EXPECT_EQ(ReadBytes(path),
            "; kept comment\r\n"
            "[A]\r\n"
            "x=1\r\n"
            "y=20\r\n"
            "z=3\r\n"
            "\r\n"
            "[B]\r\n"
            "k= spaced \r\n"
            "[\xCD\xEE\xE2\xE0\xFF]\r\n"
            "\xCA\xEB\xFE\xF7=\xA8\xE6\r\n");
  const ProfileFile q(path);
  EXPECT_EQ(q.ReadString("новая", "ключ", ""), "Ёж");
  EXPECT_EQ(q.ReadString("B", "k", ""), "spaced");  // values are trimmed on reading
  EXPECT_EQ(q.ReadSection("A"), (Keys{"x", "y", "z"}));
}

TEST(ProfileFile, EraseSectionAndNewFile) {
  const std::string dir = Dir("erase");
  const std::string path = dir + "/new.ini";
  ProfileFile p(path);  // missing file: empty
  EXPECT_TRUE(p.ReadSections().empty());
  p.WriteString("SubjectCalc", "S1", "first");
  p.WriteString("IniData", "Z1", "1");
  p.WriteString("subjectcalc", "S2", "second");
  p.EraseSection("SUBJECTCALC");
  p.EraseSection("NoSuch");
  EXPECT_FALSE(p.HasSection("SubjectCalc"));
  p.Flush();
  EXPECT_EQ(ReadBytes(path), "[IniData]\r\nZ1=1\r\n");
  EXPECT_EQ(FilesIn(dir), 1u);  // no temporary file left beside it
}

TEST(ProfileFile, CharactersOutsideTheCodePageAndLineBreaksInValues) {
  const std::string path = Dir("chars") + "/a.ini";
  ProfileFile p(path);
  p.WriteString("S", "Euro", "5 € ✓");
  // A line break in a value must not forge a section or key of its own on the next read.
  p.WriteString("S", "Note", "one\r\n[Evil]\nx=1");
  p.Flush();
  const ProfileFile q(path);
  EXPECT_EQ(q.ReadString("S", "Euro", ""), "5 € ?");  // "€" is in Windows-1251, "✓" is not
  EXPECT_EQ(q.ReadString("S", "Note", ""), "one  [Evil] x=1");
  EXPECT_EQ(q.ReadSections(), Keys{"S"});
}

TEST(ProfileFile, FlushWritesOnlyWhenSomethingChanged) {
  const std::string path = Dir("flush") + "/a.ini";
  const std::string original = "[A]\nx = 1\n";
  WriteBytes(path, original);
  ProfileFile p(path);
  p.Flush();
  EXPECT_EQ(ReadBytes(path), original);
  p.Flush(true);
  EXPECT_EQ(ReadBytes(path), "[A]\r\nx=1\r\n");
}

TEST(ProfileFile, AFailedWriteLeavesTheOldFileWhole) {
  const std::string dir = Dir("fail");
  // No folder to write into.
  ProfileFile nowhere(dir + "/missing-folder/a.ini");
  nowhere.WriteString("A", "x", "1");
  try {
    nowhere.Flush();
    FAIL() << "Flush must raise";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir + "/missing-folder/a.ini");
  }
  EXPECT_FALSE(fs::exists(dir + "/missing-folder"));

#ifdef __linux__
  // The disk fills up halfway through the write: the file size limit stands in for it (it binds
  // root as well, unlike permissions).
  const std::string path = dir + "/a.ini";
  const std::string original = "[A]\r\nx=1\r\n";
  WriteBytes(path, original);
  ProfileFile p(path);
  p.WriteString("A", "big", std::string(100000, 'v'));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(p.Flush(), WriteError);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(FilesIn(dir), 1u);
  // Once the space is back, the same object writes.
  p.Flush();
  EXPECT_EQ(ProfileFile(path).ReadString("A", "big", "").size(), 100000u);
#endif
}

TEST(ProfileFile, FilesThatAreNotProfilesReadWithoutHarm) {
  const std::string dir = Dir("bad");
  {
    // A folder in place of the file: reads empty; it is never replaced.
    fs::create_directories(dir + "/folder.ini/inner");
    ProfileFile p(dir + "/folder.ini");
    EXPECT_TRUE(p.ReadSections().empty());
    p.WriteString("A", "x", "1");
    EXPECT_THROW(p.Flush(), WriteError);
    EXPECT_TRUE(fs::is_directory(dir + "/folder.ini/inner"));
  }
  {
    // Beyond 64 MiB (sparse): not read, and never replaced by a write.
    const std::string huge = dir + "/huge.ini";
    WriteBytes(huge, "[A]\r\nx=1\r\n");
    fs::resize_file(huge, (64u << 20) + 1);
    ProfileFile p(huge);
    EXPECT_FALSE(p.HasSection("A"));
    p.WriteString("A", "x", "2");
    EXPECT_THROW(p.Flush(), WriteError);
    EXPECT_EQ(fs::file_size(huge), (64u << 20) + 1);
  }
  {
    // Binary bytes: whatever sections they hold, and a round trip through Flush.
    std::mt19937 rng(7);
    std::string bytes(200000, '\0');
    for (char& c : bytes) c = char(rng());
    bytes += "\r\n[Found]\r\nkey=value\r\n";
    const std::string path = dir + "/binary.ini";
    WriteBytes(path, bytes);
    ProfileFile p(path);
    EXPECT_EQ(p.ReadString("Found", "key", ""), "value");
    p.WriteString("Found", "key", "new");
    p.Flush();
    EXPECT_EQ(ProfileFile(path).ReadString("Found", "key", ""), "new");
  }
  {
    // A few megabytes of ordinary lines.
    std::string text;
    for (int s = 0; s < 2000; ++s) {
      text += "[S" + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 50; ++k) text += "Key" + std::to_string(k) + "=" + std::to_string(s * k) + "\r\n";
    }
    const std::string path = dir + "/large.ini";
    WriteBytes(path, text);
    const ProfileFile p(path);
    EXPECT_EQ(p.ReadSections().size(), 2000u);
    EXPECT_EQ(p.ReadString("s1999", "KEY49", ""), std::to_string(1999 * 49));
  }
  {
    // One section of 200 000 keys is listed in file order, a key written twice once.
    std::string text = "[Big]\r\n";
    for (int k = 0; k < 200000; ++k) text += "K" + std::to_string(k) + "=1\r\n";
    text += "k0=2\r\n";
    const std::string path = dir + "/one-section.ini";
    WriteBytes(path, text);
    const std::vector<std::string> keys = ProfileFile(path).ReadSection("big");
    ASSERT_EQ(keys.size(), 200000u);
    EXPECT_EQ(keys.front(), "K0");
    EXPECT_EQ(keys.back(), "K199999");
  }
}
