// korvex-mkdic run as the build runs it: a reviewed dictionary source in, the module's dictionary
// out, read back by the module's loader; the sources it must refuse.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/dictionary.h"

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(KORVEX_BIN_DIR) + "/korvex-mkdic";

std::string Tmp(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/mkdic_" + name; }

int RunTool(const std::string& source, const std::string& out) {
  const std::string in = Tmp("in.txt");
  std::ofstream(in, std::ios::binary) << source;
  fs::remove(out);
  const std::string cmd = "\"" + kTool + "\" \"" + in + "\" \"" + out + "\" 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(MkDic, WritesWindows1251WhenEveryTextFitsAndUtf8BehindTheMarkOtherwise) {
  const std::string out = Tmp("out.Dic");
  ASSERT_EQ(RunTool("# comment\n\n\"Выход\"=\"Exit\"\n\"Окно||второе\"=\"Window||second\"\n", out), 0);
  EXPECT_EQ(Bytes(out),
            "\"\xC2\xFB\xF5\xEE\xE4\"=\"Exit\"\r\n\"\xCE\xEA\xED\xEE||\xE2\xF2\xEE\xF0\xEE\xE5\"=\"Window||"
            "second\"\r\n");
  ASSERT_EQ(RunTool("\"Выход\"=\"Exit\"\n\"мм²\"=\"mm²\"\n", out), 0);
  EXPECT_EQ(Bytes(out).substr(0, 3), "\xEF\xBB\xBF");
  korvex::LoadDictionary(out);
  EXPECT_EQ(korvex::TranslateText("выход"), "Exit");
  EXPECT_EQ(korvex::TranslateText("мм²"), "mm²");
  korvex::ReleaseDictionary();
}

TEST(MkDic, RefusesWhatTheModuleWouldMisread) {
  struct Case {
    const char* why;
    const char* source;
  };
  for (const Case& c :
       {Case{"no separator", "\"Выход\" \"Exit\"\n"}, Case{"no closing quote", "\"Выход\"=\"Exit\n"},
        Case{"a source twice, letter case aside", "\"Выход\"=\"Exit\"\n\"ВЫХОД\"=\"Quit\"\n"},
        Case{"a placeholder the source lacks", "\"[tм]\"=\"[toil]\"\n"},
        Case{"a placeholder dropped", "\"Модуль [M] мм\"=\"Module mm\"\n"},
        Case{"not UTF-8", "\"\xC2\xFB\"=\"Exit\"\n"}, Case{"no entries", "# only a comment\n"}}) {
    EXPECT_EQ(RunTool(c.source, Tmp("refused.Dic")), 1) << c.why;
  }
  EXPECT_EQ(RunTool("\"Модуль [M] мм\"=\"Module [M] mm\"\n", Tmp("kept.Dic")), 0);
}
