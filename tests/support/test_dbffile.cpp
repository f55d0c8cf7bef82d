#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "file_bytes.h"
#include "support/dbffile.h"
#include "support/dbfwriter.h"
#include "support/errors.h"
#include "support/numtext.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

std::string TmpPath(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/dbf_" + name; }

using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;
void Put16(std::string& b, size_t at, unsigned v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
void Put32(std::string& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

/// One text field A (8) and one number field N (6.2), records as given.
DbfTableDef TwoFields(std::vector<std::vector<std::string>> records) {
  DbfTableDef t;
  t.fields = {{"A", 'C', 8, 0}, {"N", 'N', 6, 2}};
  t.records = std::move(records);
  return t;
}

std::string MakeTable(const std::string& name, const DbfTableDef& def) {
  const std::string path = TmpPath(name);
  WriteDbf(path, def);
  return path;
}

}  // namespace

TEST(DbfFile, LayoutOfAWrittenTable) {
  const std::string path = MakeTable("layout.dbf", TwoFields({{"abc", "1.50"}, {"de", "-2"}}));
  dbffile t;
  ASSERT_TRUE(OpenTable(t, path));
  // Header length 32*(n+1)+1 with the terminator byte: exactly n descriptors.
  EXPECT_EQ(t.HeaderLength(), 32 * 3 + 1);
  EXPECT_EQ(t.fieldCount, 2);
  EXPECT_EQ(t.RecordLength(), 1 + 8 + 6);
  EXPECT_EQ(t.RecordCount(), 2u);
  EXPECT_EQ(t.currentRecord, 1);
  EXPECT_EQ(t.path, path);
  // Raw bytes, untrimmed: text padded right, numbers padded left by the writer.
  EXPECT_EQ(FieldText(t, "A"), "abc     ");
  EXPECT_EQ(FieldText(t, "N"), "  1.50");
  GoToRecord(t, 2);
  EXPECT_EQ(FieldText(t, "A"), "de      ");
  EXPECT_EQ(FieldFloat(t, "N"), -2.0);
  // Names count letter case; an unknown name reads as empty / 0.
  EXPECT_EQ(FieldText(t, "a"), "");
  EXPECT_EQ(FieldText(t, "B"), "");
  EXPECT_EQ(FieldInt(t, "B"), 0);
  EXPECT_EQ(FieldFloat(t, "B"), 0.0);
  EXPECT_EQ(FieldText(t, ""), "");
  CloseTable(t);
  EXPECT_FALSE(t.IsOpen());
}

TEST(DbfFile, NamesOfTenCharactersAreFoundOnesFillingAllElevenAreNot) {
  DbfTableDef def;
  def.fields = {{"ABCDEFGHIJ", 'C', 4, 0}, {"N", 'N', 6, 2}};
  def.records = {{"abcd", "1.50"}};
  const std::string path = MakeTable("long_names.dbf", def);
  {
    dbffile t;
    ASSERT_TRUE(OpenTable(t, path));
    EXPECT_EQ(FieldText(t, "ABCDEFGHIJ"), "abcd");
    EXPECT_EQ(FieldText(t, "ABCDEFGHI"), "");
    CloseTable(t);
  }
  // The name area of the first descriptor (offset 32) filled to its 11th byte.
  std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes[32 + 10], '\0');
  bytes[32 + 10] = 'K';
  WriteBytes(path, bytes);
  dbffile t;
  ASSERT_TRUE(OpenTable(t, path));
  EXPECT_EQ(FieldText(t, "ABCDEFGHIJK"), "");
  EXPECT_EQ(FieldText(t, "ABCDEFGHIJ"), "");
  EXPECT_EQ(FieldFloat(t, "N"), 1.5);  // the next field still at its place
}

TEST(DbfFile, FieldsAreReadAsRawBytesWithoutConversion) {
  // CP866 "Ёж" is F0 A6; the reader hands the bytes over as they are.
  const std::string path = MakeTable("raw.dbf", TwoFields({{"\xF0\xA6", ""}}));
  dbffile t;
  ASSERT_TRUE(OpenTable(t, path));
  EXPECT_EQ(FieldText(t, "A"), std::string("\xF0\xA6      "));
  EXPECT_EQ(FieldText(t, "N"), "      ");
  EXPECT_EQ(FieldFloat(t, "N"), 0.0);
}

TEST(DbfFile, NumberReadingRules) {
  struct Case {
    const char* text;
    int asInt;
    double asFloat;
  };
  const Case cases[] = {
      {"3", 3, 3},         {"-12", -12, -12},
      {"  3", 0, 3},  // FieldInt stops at the leading blank
      {"12ab", 12, 12},    {"  12.50", 0, 12.5},
      {"1,5", 1, 1.5},     {"1 000", 1, 1000},  // FieldFloat drops blanks among the digits
      {"        ", 0, 0},  {"1-2", 1, 0},       // not one number: the leading integer; as a float 0
      {"1.2.3", 1, 0},                          // two points: 0
      {"+7", 7, 7},        {"--3", 0, 0},
      {"-", 0, 0},         {"99999999", 99999999, 99999999},
      {"-0.25", 0, -0.25},
  };
  DbfTableDef def;
  def.fields = {{"V", 'C', 8, 0}};
  for (const Case& c : cases) def.records.push_back({c.text});
  const std::string path = MakeTable("numbers.dbf", def);
  dbffile t;
  ASSERT_TRUE(OpenTable(t, path));
  for (size_t i = 0; i < std::size(cases); ++i) {
    GoToRecord(t, static_cast<int32_t>(i + 1));
    EXPECT_EQ(FieldInt(t, "V"), cases[i].asInt) << '"' << cases[i].text << '"';
    EXPECT_DOUBLE_EQ(FieldFloat(t, "V"), cases[i].asFloat) << '"' << cases[i].text << '"';
  }
}

TEST(DbfFile, FieldIntSaturatesBeyondTheIntegerRange) {
  DbfTableDef def;
  def.fields = {{"V", 'C', 21, 0}};
  def.records = {{"99999999999999999999"}, {"-99999999999999999999"}, {"2147483647"}, {"-2147483648"}};
  dbffile t;
  ASSERT_TRUE(OpenTable(t, MakeTable("saturate.dbf", def)));
  const int expected[] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
  for (int r = 1; r <= 4; ++r) {
    GoToRecord(t, r);
    EXPECT_EQ(FieldInt(t, "V"), expected[r - 1]) << r;
  }
}

TEST(DbfFile, GoToRecordOutsideTheTableChangesNothing) {
  dbffile t;
  ASSERT_TRUE(OpenTable(t, MakeTable("goto.dbf", TwoFields({{"one", "1"}, {"two", "2"}, {"three", "3"}}))));
  GoToRecord(t, 2);
  for (int32_t n : {0, 4, -1, INT32_MIN, INT32_MAX}) {
    GoToRecord(t, n);
    EXPECT_EQ(t.currentRecord, 2) << n;
    EXPECT_EQ(FieldFloat(t, "N"), 2.0) << n;
  }
}

TEST(DbfFile, LocateFloatOnASortedField) {
  dbffile t;
  ASSERT_TRUE(OpenTable(t, MakeTable("locate.dbf", TwoFields({{"a", "4"}, {"b", "5"}, {"c", "6"}}))));
  struct Case {
    double x;
    bool restore;
    bool found;
    int32_t endsOn;
  };
  const Case cases[] = {
      {5, false, true, 2},                               // equal: found on that record
      {5, true, true, 2},                                // found: restore does not apply
      {5.5, false, false, 3},                            // stops on the first greater value
      {7, false, false, 3},                              // beyond the last: the last record stays current
      {3, false, false, 1},      {5.5, true, false, 1},  // not found with restore: back to where it started
      {7, true, false, 1},       {6, false, true, 3},
      {6, true, true, 3},  // equal to the last record: found there
      {4, true, true, 1},        {4.0001, true, false, 1},
      {5.9999, false, false, 3},
  };
  for (const Case& c : cases) {
    GoToRecord(t, 1);
    EXPECT_EQ(LocateFloat(t, "N", c.restore, c.x), c.found) << c.x;
    EXPECT_EQ(t.currentRecord, c.endsOn) << c.x << " restore " << c.restore;
  }
  // An unknown field reads as 0 everywhere: 0 is found at once.
  GoToRecord(t, 3);
  EXPECT_TRUE(LocateFloat(t, "X", true, 0));
  EXPECT_EQ(t.currentRecord, 1);
}

TEST(DbfFile, DeletedRecordsAreReadLikeTheOthers) {
  const std::string path = MakeTable("deleted.dbf", TwoFields({{"kept", "1"}, {"gone", "2"}}));
  std::string b = ReadBytes(path);
  b[97 + 15] = '*';  // deletion flag of record 2
  WriteBytes(path, b);
  dbffile t;
  ASSERT_TRUE(OpenTable(t, path));
  GoToRecord(t, 2);
  EXPECT_EQ(t.currentRecord, 2);
  EXPECT_EQ(FieldText(t, "A"), "gone    ");
}

TEST(DbfFile, CloseAndReopen) {
  const std::string path = MakeTable("reopen.dbf", TwoFields({{"x", "1"}}));
  dbffile t;
  try {
    CloseTable(t);
    FAIL() << "closing an unopened table must raise";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 103);
    EXPECT_STREQ(e.what(), "I/O error 103");
  }
  ASSERT_TRUE(OpenTable(t, path));
  CloseTable(t);
  EXPECT_THROW(CloseTable(t), IoError);
  EXPECT_EQ(FieldText(t, "A"), "");  // no record after closing
  ASSERT_TRUE(OpenTable(t, path));
  EXPECT_EQ(FieldText(t, "A"), "x       ");
  // Opening again while open takes the new file.
  ASSERT_TRUE(OpenTable(t, MakeTable("reopen2.dbf", TwoFields({{"y", "2"}}))));
  EXPECT_EQ(FieldText(t, "A"), "y       ");
  CloseTable(t);
  // A failed open leaves the table unopened.
  EXPECT_FALSE(OpenTable(t, TmpPath("no-such-table.dbf")));
  EXPECT_FALSE(t.IsOpen());
  EXPECT_THROW(CloseTable(t), IoError);
}

#ifdef __linux__
// A catalogue in a read-only installation must stay readable. Root may open a read-only file
// for writing, so the table is opened by a child process without root's rights.
TEST(DbfFile, OpensReadOnly) {
  char dirTemplate[] = "/tmp/korvex_dbf_ro_XXXXXX";  // a folder every user may pass through
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  const std::string path = dir + "/readonly.dbf";
  WriteDbf(path, TwoFields({{"x", "1"}}));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    dbffile t;
    _exit(OpenTable(t, path) && FieldText(t, "A") == "x       " ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the child could not give up root's rights";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a read-only table was not read";
}
#endif

// Damaged and foreign files: each case says whether OpenTable refuses the file or opens it with
// the fields it can read. Fields: A C(8), N N(6.2); records "first"/1, "second"/2.
TEST(DbfFile, BadInputIsRefusedOrReadAsEmptyFields) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool opens;
    const char* fieldA;  // record 1, field A after a successful open; nullptr: not checked
    const char* fieldN;
  };
  const size_t kHeader = 97, kRecord = 15;
  const Case cases[] = {
      {"intact", [](std::string&) {}, true, "first   ", "     1"},
      {"empty file", [](std::string& b) { b.clear(); }, false, "", ""},
      {"truncated inside the header", [](std::string& b) { b.resize(20); }, false, "", ""},
      {"truncated inside the descriptors", [](std::string& b) { b.resize(60); }, false, "", ""},
      {"header length below 32", [](std::string& b) { Put16(b, 8, 16); }, false, "", ""},
      {"header length 0", [](std::string& b) { Put16(b, 8, 0); }, false, "", ""},
      {"header length beyond the file", [](std::string& b) { Put16(b, 8, 0xFFFF); }, false, "", ""},
      {"record length 0", [](std::string& b) { Put16(b, 10, 0); }, false, "", ""},
      {"record count beyond the file", [](std::string& b) { Put32(b, 4, 3); }, false, "", ""},
      {"record count 0xFFFFFFFF", [](std::string& b) { Put32(b, 4, 0xFFFFFFFF); }, false, "", ""},
      {"last record cut short", [&](std::string& b) { b.resize(kHeader + 2 * kRecord - 3); }, false, "", ""},
      {"end mark missing", [&](std::string& b) { b.resize(kHeader + 2 * kRecord); }, true, "first   ",
       "     1"},
      {"record length shorter than the fields", [](std::string& b) { Put16(b, 10, 9); }, true, "first   ",
       ""},
      {"record length covers no field", [](std::string& b) { Put16(b, 10, 1); }, true, "", ""},
      {"field length 0", [](std::string& b) { b[32 + 16] = 0; }, true, "", nullptr},
      {"no records",
       [&](std::string& b) {
         Put32(b, 4, 0);
         b.resize(kHeader);
       },
       true, "", ""},
      // A name filling its 11 characters has no length: that field is never found, the next still is.
      {"name of 11 characters without NUL", [](std::string& b) { b.replace(32, 11, "AAAAAAAAAAA"); }, true,
       "", "     1"},
      {"name with bytes after its NUL",
       [](std::string& b) { b.replace(33, 10, std::string("\0xyz", 4) + "qqqqqq"); }, true, "first   ",
       "     1"},
      {"header length not on a descriptor boundary", [](std::string& b) { Put16(b, 8, 32 * 2 + 5); }, true,
       nullptr, nullptr},  // one descriptor; the records start early and read as what stands there
      {"descriptors of garbage",
       [](std::string& b) {
         for (size_t i = 32; i < 96; ++i) b[i] = char(0xFF);
       },
       true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = MakeTable("bad.dbf", TwoFields({{"first", "1"}, {"second", "2"}}));
    std::string b = ReadBytes(path);
    c.damage(b);
    WriteBytes(path, b);
    dbffile t;
    ASSERT_EQ(OpenTable(t, path), c.opens);
    EXPECT_EQ(t.IsOpen(), c.opens);
    if (!c.opens) {
      EXPECT_EQ(t.fieldCount, 0);
      EXPECT_EQ(FieldText(t, "A"), "");
      continue;
    }
    if (c.fieldA) {
      EXPECT_EQ(FieldText(t, "A"), c.fieldA);
    }
    if (c.fieldN) {
      EXPECT_EQ(FieldText(t, "N"), c.fieldN);
    }
    // Whatever the damage, every read stays inside the record and every walk ends.
    for (int32_t r = 0; r <= 3; ++r) {
      GoToRecord(t, r);
      EXPECT_LE(FieldText(t, "A").size(), t.record.size());
      FieldFloat(t, "N");
      FieldInt(t, "N");
    }
    LocateFloat(t, "N", true, 1e9);
    CloseTable(t);
  }
}

TEST(DbfFile, ShortRecordLengthLeavesOnlyTheFieldsItCovers) {
  const std::string path = MakeTable("short.dbf", TwoFields({{"first", "1.25"}}));
  std::string b = ReadBytes(path);
  Put16(b, 10, 1 + 8 + 3);  // N would need 6 bytes, 3 are left
  WriteBytes(path, b);
  dbffile t;
  ASSERT_TRUE(OpenTable(t, path));
  EXPECT_EQ(FieldText(t, "A"), "first   ");
  EXPECT_EQ(FieldText(t, "N"), "");
  EXPECT_EQ(FieldFloat(t, "N"), 0.0);
}

TEST(DbfFile, MoreThanFiftyFieldsKeepsTheFirstFifty) {
  DbfTableDef def;
  std::vector<std::string> rec;
  for (int i = 1; i <= 60; ++i) {
    def.fields.push_back({"F" + std::to_string(i), 'N', 3, 0});
    rec.push_back(std::to_string(i));
  }
  def.records = {rec};
  dbffile t;
  ASSERT_TRUE(OpenTable(t, MakeTable("wide.dbf", def)));
  EXPECT_EQ(t.fieldCount, dbffile::kMaxFields);
  EXPECT_EQ(FieldInt(t, "F1"), 0);  // " 1": the leading blank stops FieldInt
  EXPECT_EQ(FieldFloat(t, "F1"), 1.0);
  EXPECT_EQ(FieldFloat(t, "F50"), 50.0);
  EXPECT_EQ(FieldText(t, "F51"), "");
  EXPECT_EQ(FieldText(t, "F60"), "");
}

TEST(DbfFile, NotATableFile) {
  dbffile t;
  EXPECT_FALSE(OpenTable(t, TmpPath("missing.dbf")));
  EXPECT_FALSE(OpenTable(t, ""));
  const std::string dir = TmpPath("a-directory.dbf");
  fs::create_directories(dir);
  EXPECT_FALSE(OpenTable(t, dir));
  EXPECT_FALSE(t.IsOpen());
#ifdef __linux__
  // A pipe of the table's name neither blocks the opening nor counts as a table.
  const std::string fifo = TmpPath("a-pipe.dbf");
  fs::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(OpenTable(t, fifo));
  EXPECT_FALSE(t.IsOpen());
#endif
  // A file beyond the size a catalogue can have is refused before it is read; the same table
  // one byte inside the limit opens (the tail beyond its records is never looked at).
  const std::string big = MakeTable("big.dbf", TwoFields({{"x", "1"}}));
  fs::resize_file(big, dbffile::kMaxFileSize);
  EXPECT_TRUE(OpenTable(t, big));
  EXPECT_EQ(FieldFloat(t, "N"), 1.0);
  CloseTable(t);
  fs::resize_file(big, dbffile::kMaxFileSize + 1);
  EXPECT_FALSE(OpenTable(t, big));
  EXPECT_FALSE(t.IsOpen());
  fs::remove(big);
}

TEST(DbfFile, LargeTableIsReadToItsLastRecord) {
  DbfTableDef def;
  def.fields = {{"K", 'N', 8, 0}, {"T", 'C', 40, 0}};
  const int n = 100000;  // about 5 MB
  for (int i = 1; i <= n; ++i) def.records.push_back({std::to_string(i), "row " + std::to_string(i)});
  dbffile t;
  ASSERT_TRUE(OpenTable(t, MakeTable("large.dbf", def)));
  EXPECT_EQ(t.RecordCount(), uint32_t(n));
  EXPECT_TRUE(LocateFloat(t, "K", false, n));
  EXPECT_EQ(t.currentRecord, n);
  EXPECT_EQ(FieldText(t, "T").substr(0, 10), "row 100000");
}

TEST(DbfFile, RandomBytesNeverBreakTheReader) {
  std::mt19937 rng(20261222);
  const std::string path = TmpPath("random.dbf");
  const std::string good = ReadBytes(MakeTable("seed.dbf", TwoFields({{"first", "1"}, {"second", "2"}})));
  for (int round = 0; round < 400; ++round) {
    std::string b;
    if (round % 2 == 0) {
      // A valid table with a few bytes of its header or records changed.
      b = good;
      const int flips = 1 + int(rng() % 6);
      for (int k = 0; k < flips; ++k) b[rng() % (round % 4 == 0 ? 32 : b.size())] = char(rng());
    } else {
      b.resize(rng() % 4096);
      for (char& c : b) c = char(rng());
      if (b.size() >= 12 && round % 3 == 0) {
        Put16(b, 8, 32 + 32 * (rng() % 8) + 1);
        Put16(b, 10, rng() % 64);
        Put32(b, 4, rng() % 64);
      }
    }
    WriteBytes(path, b);
    dbffile t;
    if (!OpenTable(t, path)) continue;
    ASSERT_LE(t.fieldCount, dbffile::kMaxFields);
    for (int32_t r = 0; r <= 4; ++r) {
      GoToRecord(t, r);
      for (int f = 0; f < t.fieldCount; ++f) {
        const std::string name(reinterpret_cast<const char*>(t.fields[f]), 11);
        const std::string text = FieldText(t, name.c_str());
        ASSERT_LE(text.size(), t.record.size());
        FieldFloat(t, name.c_str());
        FieldInt(t, name.c_str());
      }
    }
    LocateFloat(t, "A", false, 0.5);
    CloseTable(t);
  }
}

TEST(DbfWriter, RefusesWhatTheFormatCannotHold) {
  EXPECT_THROW(WriteDbf(TmpPath("no-such-dir/x.dbf"), TwoFields({})), WriteError);
  struct Case {
    const char* what;
    DbfTableDef def;
  };
  const Case cases[] = {
      {"value longer than its field", TwoFields({{"123456789", "1"}})},
      {"too few values", TwoFields({{"a"}})},
      {"no fields", DbfTableDef{}},
      {"name of 11 characters", DbfTableDef{{{"ABCDEFGHIJK", 'C', 5, 0}}, {}}},
      {"name with a blank", DbfTableDef{{{"A B", 'C', 5, 0}}, {}}},
      {"length 0", DbfTableDef{{{"A", 'C', 0, 0}}, {}}},
      {"length 256", DbfTableDef{{{"A", 'C', 256, 0}}, {}}},
  };
  for (const Case& c : cases) {
    const std::string path = TmpPath("refused.dbf");
    fs::remove(path);
    EXPECT_THROW(WriteDbf(path, c.def), std::invalid_argument) << c.what;
    EXPECT_FALSE(fs::exists(path)) << c.what;
  }
}

// The last update date of the header is year - 1900, month 1..12 and day (SOURCE_DATE_EPOCH
// when set); the file ends with the end-of-file mark 0x1A right after the last record.
TEST(DbfWriter, HeaderDateAndEndOfFileMark) {
  const char* before = std::getenv("SOURCE_DATE_EPOCH");
  const std::string kept = before ? before : "";
  struct Case {
    const char* epoch;
    int yy, mm, dd;
  };
  // 2024-03-05 12:00 UTC and 1999-12-31 23:00 UTC
  for (const Case& c : {Case{"1709640000", 24, 3, 5}, Case{"946681200", 99, 12, 31}}) {
    setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
    const std::string path = MakeTable("dated.dbf", TwoFields({{"abc", "1.50"}, {"de", "-2"}}));
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 32u * 3 + 1 + 2 * 15 + 1) << c.epoch;
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(bytes[1], c.yy) << c.epoch;
    EXPECT_EQ(bytes[2], c.mm) << c.epoch;
    EXPECT_EQ(bytes[3], c.dd) << c.epoch;
    EXPECT_EQ(bytes[32 * 3], 0x0D);
    EXPECT_EQ(bytes.substr(32 * 3 + 1 + 15, 15), " de" + std::string(10, ' ') + "-2");  // the last record
    EXPECT_EQ(bytes.back(), 0x1A) << c.epoch;
  }
  if (before) {
    setenv("SOURCE_DATE_EPOCH", kept.c_str(), 1);
  } else {
    unsetenv("SOURCE_DATE_EPOCH");
  }
}

// A numeric field holds at most 15 decimals, and at most its length less 2 (a digit and the
// point): the last length and count accepted and the first refused.
TEST(DbfWriter, DecimalsWithinTheFieldAndFifteen) {
  struct Case {
    int length, decimals;
    bool accepted;
  };
  for (const Case& c :
       {Case{17, 15, true}, Case{18, 16, false}, Case{40, 15, true}, Case{40, 16, false}, Case{5, 3, true},
        Case{5, 4, false}, Case{3, 1, true}, Case{2, 1, false}, Case{1, 0, true}, Case{6, -1, false}}) {
    DbfTableDef def;
    def.fields = {{"N", 'N', c.length, c.decimals}};
    const std::string path = TmpPath("decimals.dbf");
    fs::remove(path);
    if (c.accepted) {
      EXPECT_NO_THROW(WriteDbf(path, def)) << c.length << "." << c.decimals;
      dbffile t;
      ASSERT_TRUE(OpenTable(t, path));
      EXPECT_EQ(static_cast<unsigned char>(t.fields[0][16]), c.length);
      EXPECT_EQ(static_cast<unsigned char>(t.fields[0][17]), c.decimals);
      CloseTable(t);
    } else {
      EXPECT_THROW(WriteDbf(path, def), std::invalid_argument) << c.length << "." << c.decimals;
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

// A numeric field is read in one pass when it is a plain signed decimal among blanks; whatever
// it holds, the value is that of its signs, digits and points read as one number, else 0.
TEST(DbfFile, FieldFloatIsTheNumberOfTheKeptCharacters) {
  auto kept = [](const std::string& field) {
    std::string k;
    for (char c : field) {
      if (c == ',') c = '.';
      if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) k += c;
    }
    double x = 0;
    if (k.empty() || !TextToFloat(k, x)) return 0.0;
    return x;
  };
  std::mt19937 rng(20261225);
  const std::string alphabet = "0123456789          ..,+-eE*";
  DbfTableDef def;
  def.fields = {{"V", 'C', 24, 0}};
  std::vector<std::string> fields = {
      "  -0.50",          "-.",    "+.",   "-0", "1 2 . 5", "12345678901234567", ".00000000000000000000001",
      "9007199254740993", "  1,5", "1,5.", "5-", "--"};
  while (fields.size() < 3000) {
    std::string f(1 + rng() % 24, ' ');
    for (char& c : f) c = alphabet[rng() % alphabet.size()];
    fields.push_back(f);
  }
  for (const std::string& f : fields) def.records.push_back({f});
  dbffile t;
  ASSERT_TRUE(OpenTable(t, MakeTable("kept.dbf", def)));
  const FieldRef ref = FindFieldRef(t, "V");  // the field found once, read in every record
  ASSERT_TRUE(ref.found);
  EXPECT_FALSE(FindFieldRef(t, "W").found);
  for (size_t i = 0; i < fields.size(); ++i) {
    GoToRecord(t, static_cast<int32_t>(i + 1));
    const double x = FieldFloat(t, "V"), y = FieldFloat(t, ref), expected = kept(fields[i]);
    EXPECT_EQ(std::memcmp(&x, &expected, sizeof x), 0)
        << '"' << fields[i] << "\": " << x << " against " << expected;
    EXPECT_EQ(std::memcmp(&y, &expected, sizeof y), 0) << '"' << fields[i] << '"';
  }
}
