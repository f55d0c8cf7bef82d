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
/// set or empty. With neither (the usual case on Linux) the user's own folder in the system's
/// temporary folder, PrivateTempDirectory({}).
std::string TempDirectory();

/// "<base>/korvex-<uid>" ("/tmp" when `base` is empty), made with no rights for anyone else
/// when it does not exist yet. A file of a fixed name in a folder that every user may write into
/// could be put there by another user beforehand (a link to one of this user's files, say); in
/// a folder of this user's own it cannot. When "korvex-<uid>" exists but is not this user's own
/// real folder closed to others, a new private folder "korvex-<uid>-XXXXXX" is made and given;
/// empty when no folder can be made.
std::string PrivateTempDirectory(const std::string& base);

/// Path of a file in the temporary folder: TempDirectory() + separator + name (the name in the
/// root folder when there is no temporary folder at all, which cannot be written).
std::string TempFilePath(const std::string& name);

}  // namespace korvex
