#include "session/material_library.h"

#include <cstring>
#include <memory>

#include "platform/dynlib.h"
#include "support/codepage.h"

namespace korvex {

PickResult PickFromLibrary(MaterialExchange& ex, const std::string& moduleDir) {
  PickResult result;
  const std::string text = BuildMaterialText(ex);
  if (moduleDir.empty()) return result;
  std::string path = moduleDir;
  if (path.back() != '/' && path.back() != '\\') path += '/';
  path += ModuleFileName("material");

  std::string returned;
  {
    std::unique_ptr<DynLib> lib = DynLib::OpenByFullPath(path);
    if (!lib) return result;
    auto fn = reinterpret_cast<ExpMaterialFn>(lib->Symbol("EXP_material"));
    if (!fn) return result;
    const std::string bytes = Utf8ToCp1251(text);
    unsigned char flag = 0;  // only the picker's own answer may accept a pick
    const char* answer = fn(ex.PickVs, ex.Mode, bytes.c_str(), &flag);
    ex.Flag = flag;
    if (!answer) return result;
    // Copied before the library is released; a text without its end within the limit is refused.
    const void* end = std::memchr(answer, '\0', kMaxPickedTextBytes + 1);
    if (!end) return result;
    returned.assign(answer, static_cast<const char*>(end));
  }
  return AcceptPickedText(ex, ex.Flag, returned);
}

MaterialPicker LibraryPicker(std::string moduleDir) {
  return [dir = std::move(moduleDir)](MaterialExchange& ex) { return PickFromLibrary(ex, dir); };
}

}  // namespace korvex
