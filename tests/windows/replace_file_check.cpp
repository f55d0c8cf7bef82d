// The Windows replace of a file, run where a Windows build can be run (scripts/check-windows
// runs it under Wine when Wine is there): a new file and an existing one are written under a
// Cyrillic name, every failing step leaves the old file whole and nothing beside it, stale
// temporary files go while one that a save holds open stays, a writer by name is checked and a
// read-only file is refused. No test framework is built for this target: each check prints
// what failed and the exit status counts the failures.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ReplaceFile

#include <cstdio>
#include <filesystem>
#include <string>

#include "check.h"
#include "support/errors.h"
#include "support/replace_file.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

using windows_check::Check;
using windows_check::failures;
using windows_check::PathOf;

std::string Read(const std::string& utf8) {
  std::FILE* f = _wfopen(PathOf(utf8).c_str(), L"rb");
  if (!f) return "<missing>";
  std::string bytes;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

void Write(const std::string& utf8, const std::string& bytes) {
  std::FILE* f = _wfopen(PathOf(utf8).c_str(), L"wb");
  if (!f) return Check(false, "fixture written: " + utf8);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(PathOf(dir))) ++n;
  return n;
}

bool RaisesWriteError(const std::string& path, const std::string& bytes) {
  try {
    ReplaceFile(path, bytes);
  } catch (const WriteError& e) {
    return e.path() == path;
  }
  return false;
}

}  // namespace

int main() {
  const std::u8string temp = (fs::temp_directory_path() / "korvex-replace-check").u8string();
  const std::string root(temp.begin(), temp.end());
  fs::remove_all(PathOf(root));
  const std::string dir = root + "/\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // "папка"
  fs::create_directories(PathOf(dir));
  const std::string path = dir + "/\xD1\x87\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8F\xD0\xBA.korvex_dat";  // "червяк"

  ReplaceFile(path, "first");
  Check(Read(path) == "first", "a new file is written under its UTF-8 name");
  const std::string big(300000, 'b');
  ReplaceFile(path, big);
  Check(Read(path) == big, "an existing file is replaced");
  Check(FilesIn(dir) == 1, "nothing is left beside the file");

  const struct {
    ReplaceStep step;
    const char* what;
  } steps[] = {{ReplaceStep::Create, "create"}, {ReplaceStep::Write, "write"},
               {ReplaceStep::Flush, "flush"},   {ReplaceStep::SyncFile, "sync file"},
               {ReplaceStep::Close, "close"},   {ReplaceStep::Rename, "rename"}};
  for (const auto& s : steps) {
    const ReplaceStep failing = s.step;
    SetReplaceFaultForTesting([failing](ReplaceStep at) { return at == failing; });
    Check(RaisesWriteError(path, "lost"), std::string(s.what) + ": WriteError naming the file");
    SetReplaceFaultForTesting({});
    Check(Read(path) == big, std::string(s.what) + ": the old file is whole");
    Check(FilesIn(dir) == 1, std::string(s.what) + ": no temporary file is left");
  }

  // Stale temporary files of this destination go with its next save; one that a running save
  // holds open (no sharing of deletion) and one of another name stay.
  const std::string prefix = TemporaryNamePrefix(path);
  Check(prefix.size() == 12 && prefix.rfind(".kvx", 0) == 0, "the temporary prefix is .kvx and 8 hex digits");
  const std::string stale = dir + "/" + prefix + "0000abcd.tmp";
  const std::string held = dir + "/" + prefix + "12345678.tmp";
  const std::string unlike = dir + "/" + prefix + "0000abcd.tmp.keep";
  for (const std::string& f : {stale, held, unlike}) Write(f, "partial");
  const HANDLE holder = CreateFileW(PathOf(held).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  Check(holder != INVALID_HANDLE_VALUE, "the held temporary file is opened");
  ReplaceFile(path, "after stale");
  Check(Read(path) == "after stale", "written beside stale temporary files");
  Check(!fs::exists(PathOf(stale)), "a stale temporary file is removed");
  Check(fs::exists(PathOf(held)), "a temporary file a save holds stays");
  Check(fs::exists(PathOf(unlike)), "a file of another name stays");
  CloseHandle(holder);
  ReplaceFile(path, "again");
  Check(!fs::exists(PathOf(held)), "released, it is stale and removed");
  fs::remove(PathOf(unlike));

  // A writer by name opens the temporary file itself while the save holds it.
  const auto writer = [](const std::string& text) {
    return [text](const std::string& at) {
      std::FILE* f = _wfopen(PathOf(at).c_str(), L"wb");
      if (!f) return false;
      const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
      return std::fclose(f) == 0 && ok;
    };
  };
  ReplaceFileWith(path, writer("by name"));
  Check(Read(path) == "by name", "a writer by name replaces the file");
  try {
    ReplaceFileWith(path, writer("half"), [](const std::string&) { return false; });
    Check(false, "a refused check raises WriteError");
  } catch (const WriteError&) {
  }
  Check(Read(path) == "by name" && FilesIn(dir) == 1,
        "a refused check leaves the old file and nothing beside it");

  // A file marked read-only is not replaced behind its owner's back.
  const std::string locked = root + "/locked.korvex_dat";
  Write(locked, "keep");
  SetFileAttributesW(PathOf(locked).c_str(), FILE_ATTRIBUTE_READONLY);
  try {
    ReplaceFileContents(locked, "lost");
    Check(false, "a read-only file is refused");
  } catch (const WriteError&) {
  }
  Check(Read(locked) == "keep", "the read-only file is whole");
  SetFileAttributesW(PathOf(locked).c_str(), FILE_ATTRIBUTE_NORMAL);

  fs::remove_all(PathOf(root));
  if (failures == 0) std::puts("replace_file_check: all checks passed");
  return failures == 0 ? 0 : 1;
}
