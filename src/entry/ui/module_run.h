#pragma once
// One interactive use of the module, as both entry points run it: the long-lived windows are
// created in their fixed order, the main window is shown modally, and the windows are released
// in the reverse order when it closes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvex {

struct CalcState;
class TMainForm;

struct ModuleRunResult {
  bool ResultsReady = false;   ///< a geometry calculation wrote the result file during the run
  std::string ResultFileName;  ///< where it went
};

/// Runs the module over the host window `hostWindow` (0: none; on X11 a window id that becomes
/// the transient parent of the main window). `hostFileName` absent: the plain run (result file in
/// the temporary folder, no host mode). Present: the host run; a blank name means the temporary
/// folder too, any other name is read as an input-data file and receives the results.
/// `beforeShow`, when given, sees the main window after it has been prepared (tests, tools).
ModuleRunResult RunModule(CalcState& st, uintptr_t hostWindow, const std::optional<std::string>& hostFileName,
                          const std::function<void(TMainForm&)>& beforeShow = {});

/// Name of the host result file in the temporary folder.
inline constexpr const char* kResultFileName = "korvexw.tas";
/// The help file beside the module.
inline constexpr const char* kHelpFileName = "Zendro.Hlp";

}  // namespace korvex
