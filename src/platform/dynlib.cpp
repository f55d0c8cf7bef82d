#include "platform/dynlib.h"

#ifdef _WIN32
#include <windows.h>

#include <cctype>
#else
#include <dlfcn.h>
#endif

namespace korvex {

bool IsAbsolutePath(const std::string& path) {
#ifdef _WIN32
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      (path[2] == '\\' || path[2] == '/'))
    return true;
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
#else
  return !path.empty() && path[0] == '/';
#endif
}

std::string ModuleFileName(const std::string& base) {
#ifdef _WIN32
  return base + ".dll";
#else
  return base + ".so";
#endif
}

std::unique_ptr<DynLib> DynLib::OpenByFullPath(const std::string& path) {
  if (!IsAbsolutePath(path)) return nullptr;
#ifdef _WIN32
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  if (n <= 0) return nullptr;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
  // The library's own dependencies are looked up beside it, not in the current directory.
  HMODULE h = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!h) return nullptr;
  return std::unique_ptr<DynLib>(new DynLib(reinterpret_cast<void*>(h)));
#else
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  return std::unique_ptr<DynLib>(new DynLib(h));
#endif
}

DynLib::~DynLib() {
#ifdef _WIN32
  FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
}

void* DynLib::Symbol(const char* name) const {
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
  return dlsym(handle_, name);
#endif
}

}  // namespace korvex
