// The two entry points a host program calls, and what happens when the module is loaded into a
// process and unloaded from it. Nothing escapes an entry point: every error is shown to the user
// and the call returns as after a normal close.

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "data/calc_state.h"
#include "entry/ui/form_main.h"
#include "entry/ui/module_run.h"
#include "materials/material.h"
#include "platform/export.h"
#include "platform/module_path.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/language.h"

namespace korvex {
namespace {

/// Load and unload of the module: the module's directory and the interface dictionary. The
/// dictionary's own storage is created during this constructor, so it is destroyed after it.
struct ModuleLifetime {
  ModuleLifetime() {
    CalcState& st = TheCalcState();
    st.DllDir = ModuleDirectory(reinterpret_cast<const void*>(&TheCalcState));
    if (st.DllDir.size() < 3 && (st.DllDir.empty() || st.DllDir.back() != '/')) st.DllDir += '/';
    // "PelvanPlus.Dic" beside the module when it exists, otherwise the dictionary of the language
    // chosen by KORVEX_LANG ("korvex --lang") or the locale.
    LoadInterfaceDictionary(st.DllDir, RequestedLanguage());
  }
  ~ModuleLifetime() { ReleaseDictionary(); }
};
ModuleLifetime g_lifetime;

/// The material text handed to the host (Windows-1251), valid until the next host call.
std::string g_materialText;

/// A host that is not a Qt program gets an application on the first call, kept for the life of
/// the process. Its arguments live in static storage; the host's C locale is restored after it.
void EnsureApplication() {
  if (QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw std::runtime_error("The host's Qt application has no widgets");
    // Windows live on the application's thread; a call from another one would hang.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
      throw std::runtime_error("The module was called from another thread than its first call");
    return;
  }
  static int argc = 1;
  static char arg0[] = "KorvexW";
  static char* argv[] = {arg0, nullptr};
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string saved = current ? current : "C";
  new QApplication(argc, argv);
  std::setlocale(LC_ALL, saved.c_str());
}

void ReportError(const char* what) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app && QThread::currentThread() == app->thread())
    ShowErrorMessage(nullptr, QString::fromUtf8(what));
  else
    std::fprintf(stderr, "KorvexW: %s\n", what);
}

template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    try {
      ReportError(e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      ReportError("Непредвиденная ошибка");
    } catch (...) {
    }
  }
}

}  // namespace
}  // namespace korvex

using namespace korvex;

/// The plain run: the engineer works with the module, nothing is handed back.
KORVEX_EXPORT void KORVEX_CALL Run_KorvexCalc(uintptr_t hostWindow) {
  Guarded([&] {
    EnsureApplication();
    RunModule(TheCalcState(), hostWindow, std::nullopt);
  });
}

/// The host run. `fileName`: a zero-terminated path buffer of at least PATH_MAX bytes holding the
/// input-data file or a blank text; on true it receives the result file's path. `material`:
/// receives a Windows-1251 material text owned by the module, valid until the next call.
KORVEX_EXPORT bool KORVEX_CALL PelvanRun_KorvexCalc(uintptr_t hostWindow, char* fileName,
                                                    const char** material) {
  if (!fileName || !material) return false;
  bool result = false;
  Guarded([&] {
    EnsureApplication();
    const std::string given(fileName, strnlen(fileName, PATH_MAX));
    const ModuleRunResult r = RunModule(TheCalcState(), hostWindow, given);
    if (r.ResultsReady) {
      // The buffer's size is not passed: a path longer than the platform's limit is not copied.
      if (r.ResultFileName.size() < PATH_MAX) {
        std::memcpy(fileName, r.ResultFileName.c_str(), r.ResultFileName.size() + 1);
        result = true;
      }
    }
  });
  Guarded([&] { g_materialText = Utf8ToCp1251(MaterialTextForHost(TheCalcState())); });
  *material = g_materialText.c_str();
  return result;
}
