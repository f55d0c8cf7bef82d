#pragma once
// The call of the external material picker library beside the module: loaded by its full path
// for one call, handed the material text of the exchange in Windows-1251, its answer read back
// through AcceptPickedText.

#include <string>

#include "materials/material.h"

namespace korvex {

/// Calls the external picker: the library "material.so" ("material.dll") loaded by its full path
/// in `moduleDir` (which must be absolute) for this call only. The picker receives PickVs, Mode,
/// the material text of the exchange and the address of Flag (cleared first). A pick with Flag 1
/// and a text longer than 15 characters without spaces is accepted: PickedText and the parsed
/// values go into the exchange. PickerUsed is the caller's to set.
PickResult PickFromLibrary(MaterialExchange& ex, const std::string& moduleDir);

/// The picker library in `moduleDir`, as a MaterialPicker.
MaterialPicker LibraryPicker(std::string moduleDir);

}  // namespace korvex
