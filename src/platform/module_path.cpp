#include "platform/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace korvex {

namespace {

/// The absolute name of the file mapped at `address`, from the process's own memory map; empty
/// when it cannot be read.
std::string MappedFileOf(const void* address) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return {};
  const auto a = reinterpret_cast<uintptr_t>(address);
  std::string found;
  char line[PATH_MAX + 256];
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long lo = 0, hi = 0;
    int pathAt = 0;
    if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &lo, &hi, &pathAt) < 2 || pathAt <= 0) continue;
    if (a < lo || a >= hi) continue;
    std::string path = line + pathAt;
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    if (!path.empty() && path.front() == '/') found = path;
    break;
  }
  std::fclose(maps);
  return found;
}

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  if (!getcwd(buf.data(), buf.size())) return {};
  return buf.data();
}

}  // namespace

std::string ModuleFilePath(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  // dladdr answers the name as it was given to dlopen, possibly relative to the directory that
  // was current then; the process's memory map knows the absolute name.
  std::string path = info.dli_fname;
  if (path.front() != '/') {
    const std::string mapped = MappedFileOf(address);
    if (!mapped.empty()) path = mapped;
  }
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  if (path.front() != '/') {
    const std::string cwd = CurrentDirectory();
    if (!cwd.empty()) path = cwd + "/" + path;
  }
  return path;
}

std::string ModuleDirectory(const void* address) {
  const std::string path = ModuleFilePath(address);
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    std::string cwd = CurrentDirectory();
    if (cwd.empty() || cwd.back() != '/') cwd += '/';
    return cwd;
  }
  return path.substr(0, slash + 1);
}

std::string TempDirectory() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return {};
}

std::string TempFilePath(const std::string& name) {
  std::string dir = TempDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + name;
}

}  // namespace korvex
