#pragma once
// Helpers shared by the fuzz targets: the readers under test take a path, so each input is put
// into a scratch file of this process first (in /dev/shm when there is one: no disk traffic).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvex::fuzz {

/// A scratch file name of this process.
inline std::string ScratchPath(const std::string& name) {
  static const std::string dir = [] {
    std::error_code ec;
    if (const char* d = std::getenv("KORVEX_FUZZ_SCRATCH"); d && *d) return std::string(d);
    if (std::filesystem::is_directory("/dev/shm", ec)) return std::string("/dev/shm");
    return std::filesystem::temp_directory_path(ec).string();
  }();
  return dir + "/korvex_fuzz_" + std::to_string(getpid()) + "_" + name;
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

inline std::string ReadBytes(const std::string& path) {
  std::string s;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

inline void Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

/// Stops the run with a message: libFuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

}  // namespace korvex::fuzz
