// The Windows side of the module's path and of the temporary folder, run where a Windows build
// can be run (scripts/check-windows runs it under Wine): the program's own file and folder, an
// address of no file, TEMP with a Cyrillic name, and the private folder made, taken again and
// made anew beside a file of its name. The exit status counts the failures.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "check.h"
#include "platform/module_path.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

using windows_check::Check;
using windows_check::failures;
using windows_check::PathOf;

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main() {
  const std::string self = ModuleFilePath(reinterpret_cast<const void*>(&main));
  Check(self.size() > 3 && self[1] == ':' && self[2] == '\\', "the program's path is absolute: " + self);
  Check(EndsWith(self, "module_path_check.exe"), "the program's path names its file: " + self);
  const std::string dir = ModuleDirectory(reinterpret_cast<const void*>(&main));
  Check(EndsWith(dir, "\\") && self.compare(0, dir.size(), dir) == 0, "the folder is the path's own: " + dir);
  const auto heap = std::make_unique<int>(0);
  Check(ModuleFilePath(heap.get()).empty(), "an address of no loaded file has no path");

  const std::u8string base8 = (fs::temp_directory_path() / u8"korvex-модуль").u8string();
  const std::string base(base8.begin(), base8.end());
  fs::remove_all(PathOf(base));
  fs::create_directories(PathOf(base));
  const fs::path temp = PathOf(base);
  SetEnvironmentVariableW(L"TEMP", temp.c_str());
  _wputenv_s(L"TEMP", temp.c_str());
  Check(TempDirectory() == base, "TEMP is the temporary folder, in UTF-8: " + TempDirectory());
  Check(TempFilePath("result.tmp") == base + "\\result.tmp", "a file in it: " + TempFilePath("result.tmp"));

  const std::string own = PrivateTempDirectory(base);
  Check(own == base + "\\korvex" && fs::is_directory(PathOf(own)), "the private folder is made: " + own);
  Check(PrivateTempDirectory(base) == own, "and taken again");
  fs::remove(PathOf(own));
  std::FILE* f = _wfopen(PathOf(own).c_str(), L"wb");
  if (f) std::fclose(f);
  const std::string other = PrivateTempDirectory(base);
  Check(other != own && other.rfind(own + "-", 0) == 0 && fs::is_directory(PathOf(other)),
        "beside a file of its name a new folder is made: " + other);

  fs::remove_all(PathOf(base));
  if (failures == 0) std::puts("module_path_check: all checks passed");
  return failures == 0 ? 0 : 1;
}
