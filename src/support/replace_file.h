#pragma once
// Replacing a file's contents in one step, so that a failed write never leaves a half-written
// file behind: the bytes go into a temporary file beside it, which is then renamed over it.

#include <string>
#include <string_view>

namespace korvex {

/// Writes `bytes` as the whole contents of `path`. The file is written beside the target under a
/// unique temporary name, flushed to the disk and renamed over the target (keeping the target's
/// permissions). A target marked read-only is not replaced. On any failure the old file stays as
/// it was, the temporary file is removed and WriteError ("Unable to write to %s") is thrown.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace korvex
