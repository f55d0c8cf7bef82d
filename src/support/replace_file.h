#pragma once
// Replacing a file in one step: the new contents go into a temporary file in the destination's
// folder, which is written, flushed, given the old file's permissions, synced and closed, then
// renamed over the destination, and the folder is synced. Any failure raises WriteError ("Unable
// to write to %s", with the system's reason beside it) and, up to the rename, leaves the old file
// whole and no temporary file behind.
//
// Where the file system allows it (Linux, O_TMPFILE) the temporary file has no name while it is
// written: a process killed then leaves nothing. It is given a name beside the destination only
// for the rename, ".kvx" + 8 hex digits of the destination's name + 8 of its own + ".tmp", and is
// held locked (flock) from its birth to the rename. A kill in that short step, or on a file system
// without unnamed files, can leave such a file; the next save of the same destination removes
// every one of them that no running process holds, so none stays for good.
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

/// ReplaceFile for a writer that opens the file by name itself (a printer writing a PDF):
/// `write` gets a path that names the new temporary file and returns false when it failed; then
/// `check`, when given, reads the bytes written (at `tmpPath` again) and returns false when they
/// are not a whole document. Either false, or a failed step, raises WriteError and leaves the old
/// file whole. The destination is refused as ReplaceFileContents refuses it.
void ReplaceFileWith(const std::string& path, const std::function<bool(const std::string& tmpPath)>& write,
                     const std::function<bool(const std::string& tmpPath)>& check = {});

/// True when the file at `path` ends in a complete PDF trailer: "startxref", its offset and
/// "%%EOF" as the last line (a writer stopped half-way leaves no such end).
bool EndsInPdfTrailer(const std::string& path);

/// The path a write to `path` lands on: symbolic links followed to the file they name (which
/// need not exist). Throws WriteError for a chain of links that does not end.
std::string ResolveWriteTarget(const std::string& path);

/// The name with which every temporary file of a save to `path` begins (".kvx" and 8 hex digits
/// of the destination's file name, links followed); a stale one left by a killed save is removed by
/// the next save to the same destination.
std::string TemporaryNamePrefix(const std::string& path);

/// The steps of ReplaceFile in their order.
enum class ReplaceStep { Create, Write, Flush, Permissions, SyncFile, Close, Rename, SyncFolder };

/// Test seam: false makes the temporary file a named one from the start, as on a file system
/// without unnamed files.
void SetUnnamedTemporaryForTesting(bool allowed);

/// Fault injection for the tests: when set, it is asked before each step and a true answer makes
/// that step fail as if the system had reported an I/O error. An empty function removes it.
void SetReplaceFaultForTesting(std::function<bool(ReplaceStep)> fault);

}  // namespace korvex
