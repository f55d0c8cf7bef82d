#pragma once
// Replacing a file in one step: the new contents go into a temporary file of a short name of its
// own in the destination's folder, which is written, flushed, given the old file's permissions,
// synced and closed, then renamed over the destination, and the folder is synced. Any failure
// raises WriteError ("Unable to write to %s") and, up to the rename, leaves the old file whole
// and no temporary file behind.
//
// A symbolic link at the destination is followed: the file it points to is replaced in its own
// folder and the link stays. A destination that exists and is not a regular file (a folder, a
// device, a FIFO, a socket) is refused and left as it is.

#include <functional>
#include <string>
#include <string_view>

namespace korvex {

/// Writes `bytes` as the whole new contents of the file at `path` (created if missing; an
/// existing file keeps its permissions). Throws WriteError naming `path`.
void ReplaceFile(const std::string& path, std::string_view bytes);

/// ReplaceFile for a document the user names (the data file, a drawing): a file marked read-only
/// (no write permission for anyone) is not replaced behind its owner's back, as renaming over it
/// would succeed where writing into it would not; WriteError then, the file as it was.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

/// The path a write to `path` lands on: symbolic links followed to the file they name (which
/// need not exist). Throws WriteError for a chain of links that does not end.
std::string ResolveWriteTarget(const std::string& path);

/// The steps of ReplaceFile in their order.
enum class ReplaceStep { Create, Write, Flush, Permissions, SyncFile, Close, Rename, SyncFolder };

/// Fault injection for the tests: when set, it is asked before each step and a true answer makes
/// that step fail as if the system had reported an I/O error. An empty function removes it.
void SetReplaceFaultForTesting(std::function<bool(ReplaceStep)> fault);

}  // namespace korvex
