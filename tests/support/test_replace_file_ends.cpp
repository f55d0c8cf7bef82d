// The ends of two rules of a save: a PDF counts as whole only when its last line is %%EOF after
// a startxref whose offset (digits, at least one) lies inside the file; and the clean-up of a
// killed save's temporary files takes only files of this user: one of another owner under the
// destination's prefix stays where it is.

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "support/replace_file.h"

namespace fs = std::filesystem;
using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;

namespace {

std::string Dir(const std::string& name) {
  const fs::path dir = fs::path(KORVEX_TEST_TMP) / "replace_ends" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

TEST(ReplaceFileEnds, APdfIsWholeOnlyWithItsTrailer) {
  // "startxref" and an offset, then "%%EOF": the body is 45 bytes before "xref".
  const std::string head = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  const std::string body = head + "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 /Root 1 0 R >>\n";
  const auto withOffset = [&](const std::string& offset, const std::string& end) {
    return body + "startxref\n" + offset + "\n" + end;
  };
  const std::string whole = withOffset("45", "%%EOF\n");
  const struct {
    const char* what;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"whole", whole, true},
      {"no line end after %%EOF", withOffset("45", "%%EOF"), true},
      {"CR LF and blanks after %%EOF", withOffset("45", "%%EOF\r\n  \r\n"), true},
      {"offset 0", withOffset("0", "%%EOF\n"), true},
      {"no digits after startxref", withOffset("", "%%EOF\n"), false},
      {"a word after startxref", withOffset("xref", "%%EOF\n"), false},
      {"no %%EOF", withOffset("45", ""), false},
      {"%%EOF cut short", withOffset("45", "%%EO\n"), false},
      {"no startxref", body + "%%EOF\n", false},
      {"offset beyond the file", withOffset("99999", "%%EOF\n"), false},
      {"empty", "", false},
  };
  const std::string dir = Dir("pdf");
  for (const auto& c : cases) {
    const std::string path = dir + "/t.pdf";
    WriteBytes(path, c.bytes);
    EXPECT_EQ(korvex::EndsInPdfTrailer(path), c.whole) << c.what;
  }
  // the offset against the file's size: the last byte is inside, the size itself is not
  const size_t size = withOffset("000", "%%EOF\n").size();
  for (const auto& [offset, inside] : {std::pair{size - 1, true}, std::pair{size, false}}) {
    std::string text = std::to_string(offset);
    text.insert(0, 3 - std::min<size_t>(3, text.size()), '0');
    const std::string bytes = withOffset(text, "%%EOF\n");
    ASSERT_EQ(bytes.size(), size);
    const std::string path = dir + "/size.pdf";
    WriteBytes(path, bytes);
    EXPECT_EQ(korvex::EndsInPdfTrailer(path), inside) << offset << " of " << size;
  }
}

#ifdef __linux__
TEST(ReplaceFileEnds, AnotherUsersTemporaryFileIsNotCleanedUp) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root's rights";
  const std::string dir = Dir("owner");
  const std::string path = dir + "/a.korvex_dat";
  const std::string prefix = korvex::TemporaryNamePrefix(path);
  const std::string theirs = dir + "/" + prefix + "0000beef.tmp";
  const std::string ours = dir + "/" + prefix + "0000cafe.tmp";
  WriteBytes(theirs, "another user's save");
  WriteBytes(ours, "partial");
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);  // nobody
  korvex::ReplaceFile(path, "new");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_FALSE(fs::exists(ours)) << "our own stale temporary file stays";
  ASSERT_TRUE(fs::exists(theirs)) << "another user's file was removed";
  EXPECT_EQ(ReadBytes(theirs), "another user's save");
}
#endif

}  // namespace
