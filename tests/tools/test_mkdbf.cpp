// korvex-mkdbf run as the build runs it: a CSV source in, a dBase table out, read back by the reader.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "file_bytes.h"
#include "support/codepage.h"
#include "support/dbffile.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(KORVEX_BIN_DIR) + "/korvex-mkdbf";

std::string Tmp(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/mkdbf_" + name; }

/// Writes the CSV, runs the tool, returns its exit status.
int RunTool(const std::string& csv, const std::string& out, const std::string& options = "") {
  const std::string in = Tmp("in.csv");
  korvex::testing::WriteBytes(in, csv);
  fs::remove(out);
  const std::string cmd = "\"" + kTool + "\" " + options + " \"" + in + "\" \"" + out + "\" 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

TEST(MkDbf, BuildsACatalogueFromItsCsvSource) {
  const std::string out = Tmp("oils.dbf");
  const std::string csv =
      "\xEF\xBB\xBF# oil grades\r\n"
      "MARK_OIL:C:12; VT_50:N:8:3 ;NOTE:C:10\r\n"
      "\r\n"
      "  # a comment after blanks\r\n"
      "И-20А; 17,5 ; ГОСТ\r\n"
      "\"Ёлка; 2\";3;\" x \"\r\n"
      "\"say \"\"hi\"\"\";-0.25;\r\n"
      "МС-20;12.;\n";
  ASSERT_EQ(RunTool(csv, out), 0);
  dbffile t;
  ASSERT_TRUE(OpenTable(t, out));
  ASSERT_EQ(t.RecordCount(), 4u);
  ASSERT_EQ(t.fieldCount, 3);
  EXPECT_EQ(t.fields[1][11], 'N');
  EXPECT_EQ(t.fields[1][16], 8);
  EXPECT_EQ(t.fields[1][17], 3);
  // Text in CP866, padded; numbers with the declared decimals, right-aligned.
  EXPECT_EQ(Cp866ToUtf8(FieldText(t, "MARK_OIL")), "И-20А       ");
  EXPECT_EQ(FieldText(t, "VT_50"), "  17.500");
  EXPECT_EQ(Cp866ToUtf8(FieldText(t, "NOTE")), "ГОСТ      ");
  GoToRecord(t, 2);
  EXPECT_EQ(Cp866ToUtf8(FieldText(t, "MARK_OIL")), "Ёлка; 2     ");
  EXPECT_EQ(FieldText(t, "VT_50"), "   3.000");
  EXPECT_EQ(FieldText(t, "NOTE"), " x        ");
  GoToRecord(t, 3);
  EXPECT_EQ(FieldText(t, "MARK_OIL"), "say \"hi\"    ");
  EXPECT_EQ(FieldFloat(t, "VT_50"), -0.25);
  EXPECT_EQ(FieldText(t, "NOTE"), "          ");
  GoToRecord(t, 4);
  EXPECT_EQ(FieldText(t, "VT_50"), "  12.000");
  CloseTable(t);

  ASSERT_EQ(RunTool("T:C:4\nЁж\n", out, "--cp1251"), 0);
  ASSERT_TRUE(OpenTable(t, out));
  EXPECT_EQ(FieldText(t, "T"), "\xA8\xE6  ");
}

TEST(MkDbf, RefusesBadSourcesAndWritesNothing) {
  struct Case {
    const char* what;
    const char* csv;
  };
  const Case cases[] = {
      {"no field line", "# only a comment\n"},
      {"empty source", ""},
      {"bad field type", "A:D:8\n1\n"},
      {"field without length", "A:C\nx\n"},
      {"field name too long", "ABCDEFGHIJK:C:4\nx\n"},
      {"text longer than its field", "A:C:3\nabcd\n"},
      {"Cyrillic longer than its field", "A:C:3\nабвг\n"},
      {"character outside CP866", "A:C:8\n€uro\n"},
      {"not a number", "N:N:6:2\n1.5x\n"},
      {"two points", "N:N:6:2\n1.5.1\n"},
      {"more decimals than the field", "N:N:6:2\n1.255\n"},
      {"number longer than its field", "N:N:4:2\n12.5\n"},
      {"too few values", "A:C:3;B:C:3\nx\n"},
      {"too many values", "A:C:3\nx;y\n"},
      {"unterminated quote", "A:C:8\n\"abc\n"},
      {"not UTF-8", "A:C:8\n\xC0\xC1\n"},
      {"a control character in a text", "A:C:8\na\x01b\n"},
      {"a tab in a text", "A:C:8\n\"a\tb\"\n"},
      // A materials catalogue: "#" is the separator of the material text, and rows of one name
      // are told apart by their casting method.
      {"# in a designation", "NAME:C:8;CASTING:C:8\nБр#1;в песок\n"},
      {"# in a casting method", "NAME:C:8;CASTING:C:8\nБр1;в#песок\n"},
      {"no casting method among rows of a name", "NAME:C:8;CASTING:C:8\nБр1;в песок\nбр1;\n"},
  };
  for (const Case& c : cases) {
    const std::string out = Tmp("refused.dbf");
    EXPECT_EQ(RunTool(c.csv, out), 1) << c.what;
    EXPECT_FALSE(fs::exists(out)) << c.what;
  }
  EXPECT_EQ(RunTool("A:C:3\nx\n", Tmp("usage.dbf"), "--cp437"), 2);
  // One name alone may leave its casting method empty; "#" in a field of another name is a text.
  EXPECT_EQ(RunTool("NAME:C:8;CASTING:C:8;NOTE:C:8\nБр1;;#1\nБр2;в песок;\n", Tmp("one.dbf")), 0);
}

// A number is brought to its field's decimals: a point without decimals is dropped where the
// field has none, and filled with zeros where it has some.
TEST(MkDbf, NumbersTakeTheDecimalsOfTheirField) {
  struct Case {
    const char* csv;
    const char* field;
  };
  const Case cases[] = {
      {"N:N:4:0\n12.\n", "  12"},    {"N:N:4:0\n+7\n", "   7"},    {"N:N:4:0\n-3.\n", "  -3"},
      {"N:N:6:2\n12.\n", " 12.00"},  {"N:N:6:2\n1,5\n", "  1.50"}, {"N:N:6:2\n.25\n", "   .25"},
      {"N:N:6:1\n-0.5\n", "  -0.5"},
  };
  for (const Case& c : cases) {
    const std::string out = Tmp("decimals.dbf");
    ASSERT_EQ(RunTool(c.csv, out), 0) << c.csv;
    dbffile t;
    ASSERT_TRUE(OpenTable(t, out)) << c.csv;
    EXPECT_EQ(FieldText(t, "N"), c.field) << c.csv;
    CloseTable(t);
  }
}
