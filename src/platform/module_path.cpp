#include "platform/module_path.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <vector>

namespace korvex {

namespace {

std::string Utf8(const wchar_t* wide, size_t n) {
  if (n == 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string CurrentDirectory() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::vector<wchar_t> buf(n);
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  return got > 0 && got < n ? Utf8(buf.data(), got) : std::string();
}

/// A real folder (not a link or junction) at `path`.
bool IsPlainFolder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
         !(a & FILE_ATTRIBUTE_REPARSE_POINT);
}

/// The user's temporary folder of the system (TMP, TEMP, the profile's), without its last
/// separator.
std::string SystemTempFolder() {
  wchar_t buf[MAX_PATH + 2];
  const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
  if (n == 0 || n > MAX_PATH + 1) return {};
  std::string dir = Utf8(buf, n);
  while (dir.size() > 3 && IsSeparator(dir.back())) dir.pop_back();
  return dir;
}

}  // namespace

std::string ModuleFilePath(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module))
    return {};
  // The name can be longer than MAX_PATH (a long-path prefix): the buffer grows until it fits.
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::vector<wchar_t> buf(size);
    const DWORD n = GetModuleFileNameW(module, buf.data(), size);
    if (n == 0) return {};
    if (n < size) return Utf8(buf.data(), n);
  }
  return {};
}

std::string ModuleDirectory(const void* address) {
  const std::string path = ModuleFilePath(address);
  size_t slash = path.size();
  while (slash > 0 && !IsSeparator(path[slash - 1])) --slash;
  if (slash == 0) {
    std::string cwd = CurrentDirectory();
    if (cwd.empty() || !IsSeparator(cwd.back())) cwd += '\\';
    return cwd;
  }
  return path.substr(0, slash);
}

std::string PrivateTempDirectory(const std::string& base) {
  // The user's temporary folder on Windows is the user's own (in the profile), so a folder of
  // the module's in it is too; one that is not a real folder is passed over for a new one.
  std::string root = base.empty() ? SystemTempFolder() : base;
  while (root.size() > 3 && IsSeparator(root.back())) root.pop_back();
  if (root.empty()) return {};
  const std::string dir = root + "\\korvex";
  const std::wstring wide = Wide(dir);
  if (wide.empty()) return {};
  if (CreateDirectoryW(wide.c_str(), nullptr) ||
      (GetLastError() == ERROR_ALREADY_EXISTS && IsPlainFolder(wide)))
    return dir;
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(rd()));
    const std::string other = dir + suffix;
    if (CreateDirectoryW(Wide(other).c_str(), nullptr)) return other;
  }
  return {};
}

std::string TempDirectory() {
  for (const wchar_t* name : {L"TEMP", L"TMPDIR"}) {
    const wchar_t* v = _wgetenv(name);
    if (v && *v) return Utf8(v, wcslen(v));
  }
  return SystemTempFolder();
}

std::string TempFilePath(const std::string& name) {
  std::string dir = TempDirectory();
  if (dir.empty() || !IsSeparator(dir.back())) dir += '\\';
  return dir + name;
}

}  // namespace korvex

#else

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

#endif  // _WIN32
