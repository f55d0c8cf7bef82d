#pragma once
// Reading and writing a file's bytes as they stand on disk (no line-end or code-page conversion).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace korvex::testing {

/// The bytes of the file at `path`, or nothing when it cannot be opened (a missing file and an
/// empty one differ).
inline std::optional<std::string> TryReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) { return TryReadBytes(path).value_or(std::string()); }

/// Replaces the file at `path` with `bytes` (NUL bytes included).
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

#ifdef KORVEX_TEST_TMP  // defined for the test programs, not for the benchmarks
/// A fresh, empty folder `name` under the tests' scratch folder (made anew on every call), so
/// that what a test leaves behind, a temporary file for one, can be seen.
inline std::string FreshFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const std::string d = std::string(KORVEX_TEST_TMP) + "/" + name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
#endif

/// How many entries the folder `dir` holds (a temporary file left behind counts).
inline size_t FilesIn(const std::string& dir) {
  namespace fs = std::filesystem;
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace korvex::testing
