#include "platform/module_path.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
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

std::string PrivateTempDirectory(const std::string& base) {
  std::string root = base.empty() ? std::string("/tmp") : base;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  const std::string dir = root + "/korvex-" + std::to_string(static_cast<unsigned long>(getuid()));
  // The folder is made private. One that is already there is used only when it is a real
  // folder (not a link) of this user that no one else may write into; otherwise a new private
  // folder of a name of its own is made beside it.
  if (mkdir(dir.c_str(), 0700) == 0) return dir;
  struct stat sb {};
  if (errno == EEXIST && lstat(dir.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) && sb.st_uid == getuid() &&
      (sb.st_mode & (S_IWGRP | S_IWOTH)) == 0)
    return dir;
  std::string pattern = dir + "-XXXXXX";
  if (mkdtemp(pattern.data())) return pattern;
  return {};
}

std::string TempDirectory() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return PrivateTempDirectory({});
}

std::string TempFilePath(const std::string& name) {
  std::string dir = TempDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + name;
}

}  // namespace korvex
