#include "platform/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace korvex {

namespace {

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
  // was current then; resolve it now, while that is most likely still the same.
  std::string path = info.dli_fname;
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
