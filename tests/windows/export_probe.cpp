// A library built with the export decoration of platform/export.h and the three exported
// signatures (the module's two entry points, the picker's EXP_material): scripts/check-windows
// links it as a DLL and reads its export table, which must hold exactly these names, undecorated.
// The picker's export must also have the type through which the module calls it.

#include <cstdint>
#include <type_traits>

#include "materials/material.h"
#include "platform/export.h"

KORVEX_EXPORT void KORVEX_CALL Run_KorvexCalc(uintptr_t hostWindow) { (void)hostWindow; }

KORVEX_EXPORT bool KORVEX_CALL PelvanRun_KorvexCalc(uintptr_t hostWindow, char* fileName,
                                                    const char** material) {
  return hostWindow != 0 && fileName != nullptr && material != nullptr;
}

KORVEX_EXPORT const char* KORVEX_CALL EXP_material(double vs, unsigned char mode, const char* text,
                                                   unsigned char* flag) {
  (void)vs;
  (void)mode;
  (void)flag;
  return text;
}

static_assert(std::is_same_v<decltype(&EXP_material), korvex::ExpMaterialFn>,
              "the picker's export and the module's call of it disagree");

// Not exported: the libraries show nothing but their entry points.
int NotExported() { return 0; }
