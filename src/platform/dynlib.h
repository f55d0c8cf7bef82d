#pragma once
// Loading a shared library by its full path and looking up a symbol in it. The only place that
// calls dlopen/dlsym/dlclose (LoadLibrary/GetProcAddress/FreeLibrary on Windows).

#include <memory>
#include <string>

namespace korvex {

class DynLib {
 public:
  /// Loads the library at `path`. A path that is not absolute is refused, so neither the library
  /// search path nor the current directory is ever consulted. Returns nullptr on any failure.
  static std::unique_ptr<DynLib> OpenByFullPath(const std::string& path);

  ~DynLib();  ///< releases the library
  DynLib(const DynLib&) = delete;
  DynLib& operator=(const DynLib&) = delete;

  /// Address of an exported symbol, or nullptr when the library has none of that name.
  void* Symbol(const char* name) const;

 private:
  explicit DynLib(void* handle) : handle_(handle) {}
  void* handle_;
};

/// Whether `path` is absolute on this platform ("/..." here; "C:\..." or "\\server\..." on Windows).
bool IsAbsolutePath(const std::string& path);

/// File name of a loadable module on this platform: "material" -> "material.so" / "material.dll".
std::string ModuleFileName(const std::string& base);

}  // namespace korvex
