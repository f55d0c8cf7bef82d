#include "support/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "support/errors.h"
#include "support/profile_file.h"

namespace korvex {

namespace {

void SyncToDisk(std::FILE* f) {
#ifdef _WIN32
  _commit(_fileno(f));
#else
  fsync(fileno(f));
#endif
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  // A file marked read-only is not replaced behind its owner's back (renaming over it would
  // succeed where writing into it would not).
  if (IsReadOnlyFile(path)) throw WriteError(path);
  namespace fs = std::filesystem;
  std::random_device rd;
  std::string tmp;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 16 && !f; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    tmp = path + suffix;
    f = std::fopen(tmp.c_str(), "wbx");
    if (!f && errno != EEXIST) break;
  }
  if (!f) throw WriteError(path);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  if (ok) SyncToDisk(f);
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    // Keep the permissions of the file being replaced.
    const fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st)) fs::permissions(tmp, st.permissions(), ec);
    ec.clear();
    fs::rename(tmp, path, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    throw WriteError(path);
  }
}

}  // namespace korvex
