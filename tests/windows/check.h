#pragma once
// What the Windows checks share: no test framework is built for that target, so each check
// prints what failed and the program's exit status counts the failures.

#include <cstdio>
#include <filesystem>
#include <string>

namespace korvex::windows_check {

inline int failures = 0;

inline void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  ++failures;
}

/// A path from UTF-8, as the module's own code takes it.
inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace korvex::windows_check
