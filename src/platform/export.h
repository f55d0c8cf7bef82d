#pragma once
// How the functions that a library exports are decorated and called, in one place: the module's
// two entry points (KorvexW), the picker's EXP_material (material) and the type through which
// the module calls the picker.
//
// KORVEX_EXPORT   extern "C" and exported: __declspec(dllexport) on Windows, default visibility
//                 elsewhere (the libraries are built with hidden visibility, so nothing else is
//                 exported).
// KORVEX_CALL     the standard Windows calling convention (__stdcall: arguments pushed from last
//                 to first, the callee removes them) on 32-bit Windows, where the hosts and the
//                 picker expect it; on 64-bit Windows and on Linux there is one convention and the
//                 macro is empty. A 32-bit Windows build exports the undecorated names through a
//                 module-definition file (EXPORTS Run_KorvexCalc, PelvanRun_KorvexCalc /
//                 EXP_material), since __stdcall decorates them (_Run_KorvexCalc@4).

#if defined(_WIN32)
#define KORVEX_EXPORT extern "C" __declspec(dllexport)
#if defined(_WIN64)
#define KORVEX_CALL
#else
#define KORVEX_CALL __stdcall
#endif
#else
#define KORVEX_EXPORT extern "C" __attribute__((visibility("default")))
#define KORVEX_CALL
#endif
