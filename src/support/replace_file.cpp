#include "support/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/errors.h"
#include "support/profile_file.h"

namespace korvex {

namespace fs = std::filesystem;

namespace {

std::function<bool(ReplaceStep)>& Fault() {
  static std::function<bool(ReplaceStep)> fault;
  return fault;
}

/// False when the test seam makes this step fail.
bool Allowed(ReplaceStep step) { return !Fault() || !Fault()(step); }

// Symbolic links followed before the chain counts as a loop (the system's own limit).
constexpr int kMaxLinks = 40;

/// A name of its own beside the destination, short enough for any folder: ".kvx" + 8 hex digits.
std::FILE* CreateTemporary(const fs::path& folder, std::string& tmp) {
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[24];
    std::snprintf(name, sizeof name, ".kvx%08x.tmp", static_cast<unsigned>(rd()));
    tmp = (folder / name).string();
    // "x": never open a file that is already there (another writer's, or a link planted there).
    std::FILE* f = std::fopen(tmp.c_str(), "wbx");
    if (f || errno != EEXIST) return f;
  }
  return nullptr;
}

bool SyncFile(std::FILE* f) {
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return fsync(fileno(f)) == 0;
#endif
}

/// The new file gets the permissions of the one it replaces.
bool CopyPermissions([[maybe_unused]] std::FILE* f, [[maybe_unused]] const fs::path& target) {
#ifdef _WIN32
  return true;  // the read-only mark is checked by the callers; nothing else to carry over
#else
  struct stat old {
  }, now{};
  if (stat(target.c_str(), &old) != 0) return errno == ENOENT;  // a new file
  if (fstat(fileno(f), &now) != 0) return false;
  const mode_t mask = S_IRWXU | S_IRWXG | S_IRWXO | S_ISUID | S_ISGID | S_ISVTX;
  if ((old.st_mode & mask) == (now.st_mode & mask)) return true;
  if (!Allowed(ReplaceStep::Permissions)) return false;
  return fchmod(fileno(f), old.st_mode & mask) == 0;
#endif
}

/// An open handle on the destination's folder, to make the rename itself durable; -1 when the
/// folder cannot be opened for that (no read right: the rename is then not synced).
int OpenFolder([[maybe_unused]] const fs::path& folder) {
#ifdef _WIN32
  return -1;
#else
  return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

bool SyncFolder([[maybe_unused]] int fd) {
#ifdef _WIN32
  return true;
#else
  if (fd < 0) return true;
  if (!Allowed(ReplaceStep::SyncFolder)) return false;
  // A file system that cannot sync a folder says so; that is no failure of this write.
  return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
#endif
}

void CloseFolder([[maybe_unused]] int fd) {
#ifndef _WIN32
  if (fd >= 0) close(fd);
#endif
}

}  // namespace

void SetReplaceFaultForTesting(std::function<bool(ReplaceStep)> fault) { Fault() = std::move(fault); }

std::string ResolveWriteTarget(const std::string& path) {
  fs::path p(path);
  for (int i = 0; i <= kMaxLinks; ++i) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::is_symlink(st)) return p.string();
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) throw WriteError(path);
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  throw WriteError(path);
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (IsReadOnlyFile(path)) throw WriteError(path);
  ReplaceFile(path, bytes);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const fs::path target(ResolveWriteTarget(path));
  {
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) throw WriteError(path);
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  std::string tmp;
  std::FILE* f = Allowed(ReplaceStep::Create) ? CreateTemporary(folder, tmp) : nullptr;
  if (!f) throw WriteError(path);

  bool ok = Allowed(ReplaceStep::Write) && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = ok && Allowed(ReplaceStep::Flush) && std::fflush(f) == 0;
  // The permissions are set before the sync, so that they are as durable as the contents.
  ok = ok && CopyPermissions(f, target);
  ok = ok && Allowed(ReplaceStep::SyncFile) && SyncFile(f);
  // The handle is released whatever happened before; its result counts only when all went well.
  const bool closed = std::fclose(f) == 0;
  ok = ok && Allowed(ReplaceStep::Close) && closed;

  const int folderFd = ok ? OpenFolder(folder) : -1;
  if (ok) {
    std::error_code ec;
    if (Allowed(ReplaceStep::Rename)) {
      fs::rename(tmp, target, ec);
      ok = !ec;
    } else {
      ok = false;
    }
  }
  if (!ok) {
    CloseFolder(folderFd);
    std::error_code ec;
    fs::remove(tmp, ec);
    throw WriteError(path);
  }
  // The new contents are in place; a folder that cannot be synced means the rename may not
  // survive a power loss, which the caller must hear about.
  const bool synced = SyncFolder(folderFd);
  CloseFolder(folderFd);
  if (!synced) throw WriteError(path);
}

}  // namespace korvex
