#pragma once
// The run mode the main window carries to the calculations: where the host result file goes,
// whether a host started the module (then the initial data go into that file too) and whether
// a geometry calculation has completed and written the file during this call.

#include <string>

namespace korvex {

struct RunMode {
  std::string ResultFileName;  ///< full path of the host result file
  bool HostMode = false;       ///< started by a host: the result file also receives the initial data
  bool ResultsReady = false;   ///< a geometry calculation has written the result file in this call
};

}  // namespace korvex
