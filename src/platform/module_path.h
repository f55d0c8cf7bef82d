#pragma once
// Where the module's own file lies and where the temporary folder is, the two process facts the
// module takes from its surroundings.

#include <string>

namespace korvex {

/// Absolute path of the loaded file (shared library or program) that holds `address`; empty
/// when the address belongs to no loaded file.
std::string ModuleFilePath(const void* address);

/// The directory of that file with a trailing separator ("/" here), as DllDir holds it. A path
/// without a directory part gives the current directory.
std::string ModuleDirectory(const void* address);

/// The temporary folder for the host result file: the variable TEMP, or TMPDIR when TEMP is not
/// set or empty; empty when neither is set.
std::string TempDirectory();

/// Path of a file in the temporary folder: TempDirectory() + separator + name. With no
/// temporary folder this is the name in the root folder ("/korvexw.tas").
std::string TempFilePath(const std::string& name);

}  // namespace korvex
