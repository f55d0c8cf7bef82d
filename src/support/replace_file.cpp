#include "support/replace_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h names ReplaceFileA/ReplaceFileW "ReplaceFile"; ours is korvex::ReplaceFile.
#undef ReplaceFile

#include <algorithm>
#include <climits>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

bool& UnnamedAllowed() {
  static bool allowed = true;
  return allowed;
}

/// False when the test seam makes this step fail; the step's errno is then EIO, as a disk's.
bool Allowed(ReplaceStep step) {
  if (!Fault() || !Fault()(step)) return true;
  errno = EIO;
  return false;
}

// Symbolic links followed before the chain counts as a loop (the system's own limit).
constexpr int kMaxLinks = 40;

#ifdef _WIN32

/// The UTF-8 name as the system's wide characters; false (errno EILSEQ) when it is no UTF-8.
bool ToWide(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  if (utf8.size() > static_cast<size_t>(INT_MAX)) {
    errno = ENAMETOOLONG;
    return false;
  }
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) {
    errno = EILSEQ;
    return false;
  }
  wide.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
  return true;
}

/// A path named in UTF-8 (a narrow path would be read in the ANSI code page).
fs::path PathOf(const std::string& utf8) {
  std::wstring wide;
  if (!ToWide(utf8, wide)) throw WriteError(utf8, errno);
  return fs::path(wide);
}

std::string Utf8Of(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

#else

fs::path PathOf(const std::string& path) { return fs::path(path); }

std::string Utf8Of(const fs::path& p) { return p.string(); }

#endif

/// ".kvx" + 8 hex digits of the destination's file name: every temporary file of one destination
/// starts so, and nothing else of ours does.
std::string TemporaryPrefix(const fs::path& target) {
  std::uint32_t h = 2166136261u;  // FNV-1a over the name's bytes
  for (unsigned char c : Utf8Of(target.filename())) h = (h ^ c) * 16777619u;
  char buf[16];
  std::snprintf(buf, sizeof buf, ".kvx%08x", static_cast<unsigned>(h));
  return buf;
}

std::string TemporaryName(const std::string& prefix) {
  static std::random_device rd;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
  return prefix + buf + ".tmp";
}

#ifdef _WIN32

// On Windows the temporary file always has a name. The handle that writes it shares reading and
// writing (a writer by name opens it again) but not deletion, so a cleaner of another save cannot
// remove it while it is written; it is closed just before the rename, the short step in which a
// kill can leave it behind.

/// errno for the system's last error, for the message beside "Unable to write to".
int ErrnoOfLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

/// false, with errno set from the system's last error.
bool Failed() {
  errno = ErrnoOfLastError();
  return false;
}

/// Removes the temporary files of this destination that a killed save left: ours by name,
/// regular files, and open in no running save (whose handle refuses their deletion).
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
  std::wstring pattern, widePrefix;
  if (!ToWide(Utf8Of(folder / (prefix + "*.tmp")), pattern) || !ToWide(prefix, widePrefix)) return;
  WIN32_FIND_DATAW found{};
  const HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  const size_t length = prefix.size() + 8 + 4;
  do {
    // The pattern matches short names too: the long name is checked here.
    const std::wstring_view name(found.cFileName);
    if (name.size() != length || name.substr(0, widePrefix.size()) != widePrefix ||
        name.substr(length - 4) != L".tmp")
      continue;
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    DeleteFileW((folder / std::wstring(name)).c_str());
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

/// The temporary file of one save: its handle (until the rename) and its name in the folder.
struct Temporary {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::string path;
};

/// A new file with a name of its own beside the destination; INVALID_HANDLE_VALUE with errno on
/// failure.
HANDLE CreateNamed(const fs::path& folder, const std::string& prefix, std::string& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    path = Utf8Of(folder / TemporaryName(prefix));
    std::wstring wide;
    if (!ToWide(path, wide)) return INVALID_HANDLE_VALUE;
    // CREATE_NEW: never a file that is already there (another writer's, or a link planted there).
    const HANDLE h =
        CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    Failed();
    return INVALID_HANDLE_VALUE;
  }
  errno = EEXIST;
  return INVALID_HANDLE_VALUE;
}

bool CreateTemporary(const fs::path& folder, const std::string& prefix, Temporary& t) {
  t.handle = CreateNamed(folder, prefix, t.path);
  return t.handle != INVALID_HANDLE_VALUE;
}

/// A path by which a writer can open the temporary file itself.
std::string WriterPath(const Temporary& t) { return t.path; }

bool SyncTemporary(const Temporary& t) { return FlushFileBuffers(t.handle) != 0 || Failed(); }

/// Gives up the handle, so that the file can be renamed: the replace opens it for deletion.
bool NameTemporary(Temporary& t, const fs::path&, const std::string&) {
  const bool closed = CloseHandle(t.handle) != 0;
  t.handle = INVALID_HANDLE_VALUE;
  return closed || Failed();
}

/// Puts the temporary file in the destination's place. An existing destination is replaced with
/// ReplaceFileW, which keeps its attributes, security and streams; the old file passes through a
/// backup name of our own, so that every failure leaves it at its name (or puts it back there)
/// and a kill leaves it where the next save removes it. A new destination, or one that
/// ReplaceFileW left untouched, is taken by a move that replaces and writes through.
bool RenameOver(const Temporary& t, const fs::path& target, const fs::path& folder,
                const std::string& prefix) {
  std::wstring from;
  if (!ToWide(t.path, from)) return false;
  const std::wstring to = target.wstring();
  if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
    std::wstring backup;
    if (!ToWide(Utf8Of(folder / TemporaryName(prefix)), backup)) return false;
    if (ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr)) {
      DeleteFileW(backup.c_str());
      return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // The old file is at the backup name, the new one still at its own: the old one goes back.
      MoveFileExW(backup.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
      SetLastError(error);
      return Failed();
    }
    // Both files still at their names: only a destination that went away meanwhile, or one that
    // could not be removed, is left to the move.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_REMOVE_REPLACED) {
      SetLastError(error);
      return Failed();
    }
  }
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         Failed();
}

/// Releases the temporary file: its name (if any) removed unless it became the destination.
void Discard(Temporary& t) {
  if (t.handle != INVALID_HANDLE_VALUE) CloseHandle(t.handle);
  std::wstring wide;
  if (!t.path.empty() && ToWide(t.path, wide)) DeleteFileW(wide.c_str());
  t = {};
}

#else

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Removes the temporary files of this destination that a killed save left: ours by name and by
/// owner, regular files, and held by no running process (a save holds its own locked to the end).
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  const int dfd = dirfd(d);
  const size_t length = prefix.size() + 8 + 4;
  while (const dirent* e = readdir(d)) {
    const std::string_view name(e->d_name);
    if (name.size() != length || name.substr(0, prefix.size()) != prefix || name.substr(length - 4) != ".tmp")
      continue;
    const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, now{};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dfd, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, now))
      unlinkat(dfd, e->d_name, 0);
    close(fd);
  }
  closedir(d);
}

/// The temporary file of one save: its descriptor (holding the lock to the end) and its name in
/// the folder, empty while it has none.
struct Temporary {
  int fd = -1;
  std::string path;
};

/// A new file with a name of its own beside the destination, locked before anyone else can lock
/// it; -1 with errno on failure.
int CreateNamed(const fs::path& folder, const std::string& prefix, std::string& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    path = (folder / TemporaryName(prefix)).string();
    // O_EXCL: never a file that is already there (another writer's, or a link planted there).
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat held {
    }, now{};
    // A cleaner of another process may have taken it between the open and the lock: then it is
    // no longer at its name, and another name is tried.
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && lstat(path.c_str(), &now) == 0 &&
        SameFile(held, now))
      return fd;
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

/// The temporary file, unnamed where the file system allows it.
bool CreateTemporary(const fs::path& folder, const std::string& prefix, Temporary& t) {
  if (UnnamedAllowed()) {
    t.fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (t.fd >= 0) {
      flock(t.fd, LOCK_EX);
      t.path.clear();
      return true;
    }
    // Only a file system without unnamed files goes on to a named one; any other refusal (no
    // right to write, no such folder) is the answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  t.fd = CreateNamed(folder, prefix, t.path);
  return t.fd >= 0;
}

/// A path by which a writer can open the temporary file itself.
std::string WriterPath(const Temporary& t) {
  if (!t.path.empty()) return t.path;
  return "/proc/self/fd/" + std::to_string(t.fd);
}

/// Copies the unnamed file's contents into a named one (a system where it cannot be linked).
bool CopyToNamed(Temporary& t, const fs::path& folder, const std::string& prefix) {
  std::string path;
  const int to = CreateNamed(folder, prefix, path);
  if (to < 0) return false;
  char buf[65536];
  off_t at = 0;
  bool ok = true;
  for (;;) {
    const ssize_t n = pread(t.fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        done += w;
    }
    if (!ok) break;
    at += n;
  }
  struct stat st {};
  ok = ok && fstat(t.fd, &st) == 0 && fchmod(to, st.st_mode & 07777) == 0 && fsync(to) == 0;
  if (!ok) {
    const int error = errno;
    unlink(path.c_str());
    close(to);
    errno = error;
    return false;
  }
  close(t.fd);
  t.fd = to;
  t.path = path;
  return true;
}

/// Gives the unnamed temporary file its name beside the destination, for the rename.
bool NameTemporary(Temporary& t, const fs::path& folder, const std::string& prefix) {
  if (!t.path.empty()) return true;
  const std::string proc = WriterPath(t);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = (folder / TemporaryName(prefix)).string();
    bool linked = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (!linked && errno == EEXIST) continue;
    linked = linked || linkat(t.fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
    if (linked) {
      t.path = path;
      return true;
    }
    if (errno == EEXIST) continue;
    // No /proc and no right to link by descriptor: the bytes go into a named file.
    if (errno == ENOENT || errno == EPERM || errno == EACCES) return CopyToNamed(t, folder, prefix);
    return false;
  }
  errno = EEXIST;
  return false;
}

/// Releases the temporary file: its name (if any) removed unless it became the destination.
void Discard(Temporary& t) {
  if (!t.path.empty()) unlink(t.path.c_str());
  if (t.fd >= 0) close(t.fd);
  t = {};
}

bool SyncTemporary(const Temporary& t) { return fsync(t.fd) == 0; }

bool RenameOver(const Temporary& t, const fs::path& target, const fs::path&, const std::string&) {
  return rename(t.path.c_str(), target.c_str()) == 0;
}

#endif  // !_WIN32

/// The new file gets the permissions of the one it replaces.
bool CopyPermissions([[maybe_unused]] const Temporary& t, [[maybe_unused]] const fs::path& target) {
#ifdef _WIN32
  // The read-only mark is checked by the callers; ReplaceFileW carries the old file's attributes
  // and security over to the new one.
  return true;
#else
  const int fd = t.fd;
  struct stat old {
  }, now{};
  if (stat(target.c_str(), &old) != 0) return errno == ENOENT;  // a new file
  if (fstat(fd, &now) != 0) return false;
  const mode_t mask = S_IRWXU | S_IRWXG | S_IRWXO | S_ISUID | S_ISGID | S_ISVTX;
  if ((old.st_mode & mask) == (now.st_mode & mask)) return true;
  if (!Allowed(ReplaceStep::Permissions)) return false;
  return fchmod(fd, old.st_mode & mask) == 0;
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

/// The destination as written: links followed, and refused when it is not a regular file.
fs::path CheckedTarget(const std::string& path, fs::path& folder) {
  const fs::path target(PathOf(ResolveWriteTarget(path)));
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  if (fs::exists(st) && !fs::is_regular_file(st)) throw WriteError(path);
  folder = target.parent_path();
  if (folder.empty()) folder = ".";
  return target;
}

/// One save: the temporary file made, filled by `fill` (false with errno on failure), then
/// synced, named, renamed over the destination and the folder synced.
void Replace(const std::string& path, const std::function<bool(Temporary&)>& fill) {
  fs::path folder;
  const fs::path target = CheckedTarget(path, folder);
  const std::string prefix = TemporaryPrefix(target);
  RemoveStaleTemporaries(folder, prefix);

  Temporary t;
  if (!Allowed(ReplaceStep::Create) || !CreateTemporary(folder, prefix, t)) throw WriteError(path, errno);
  int error = 0;
  const auto step = [&](bool ok) {
    if (!ok && error == 0) error = errno ? errno : EIO;
    return ok;
  };
  errno = 0;
  bool ok = step(fill(t));
  // The permissions are set before the sync, so that they are as durable as the contents.
  ok = ok && step(CopyPermissions(t, target));
  ok = ok && step(Allowed(ReplaceStep::SyncFile) && SyncTemporary(t));
  // The folder is opened before the temporary file gets its name, so that the named span is
  // the link and the rename alone.
  const int folderFd = ok ? OpenFolder(folder) : -1;
  ok = ok && step(NameTemporary(t, folder, prefix));
  ok = ok && step(Allowed(ReplaceStep::Rename) && RenameOver(t, target, folder, prefix));
  if (!ok) {
    CloseFolder(folderFd);
    Discard(t);
    throw WriteError(path, error);
  }
  // The name is the destination's now; the lock goes with the descriptor.
  t.path.clear();
  Discard(t);
  // The new contents are in place; a folder that cannot be synced means the rename may not
  // survive a power loss, which the caller must hear about.
  const bool synced = SyncFolder(folderFd);
  const int syncError = errno;
  CloseFolder(folderFd);
  if (!synced) throw WriteError(path, syncError);
}

}  // namespace

void SetReplaceFaultForTesting(std::function<bool(ReplaceStep)> fault) { Fault() = std::move(fault); }

std::string TemporaryNamePrefix(const std::string& path) {
  return TemporaryPrefix(PathOf(ResolveWriteTarget(path)));
}
void SetUnnamedTemporaryForTesting(bool allowed) { UnnamedAllowed() = allowed; }

std::string ResolveWriteTarget(const std::string& path) {
  fs::path p = PathOf(path);
  for (int i = 0; i <= kMaxLinks; ++i) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::is_symlink(st)) return Utf8Of(p);
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) throw WriteError(path);
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  throw WriteError(path, ELOOP);
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (IsReadOnlyFile(path)) throw WriteError(path, EACCES);
  ReplaceFile(path, bytes);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  Replace(path, [&](Temporary& t) {
#ifdef _WIN32
    bool ok = Allowed(ReplaceStep::Write);
    for (size_t done = 0; ok && done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, size_t{1} << 30));
      DWORD written = 0;
      if (!WriteFile(t.handle, bytes.data() + done, chunk, &written, nullptr)) return Failed();
      if (written == 0) {
        errno = EIO;
        return false;
      }
      done += written;
    }
    // Nothing is buffered on this side: the system's own flush is the sync, its close the one
    // before the rename.
    return ok && Allowed(ReplaceStep::Flush) && Allowed(ReplaceStep::Close);
#else
    // Through a stream of its own (a second descriptor of the same open file): the stream's
    // write, flush and close are each checked, and the lock stays with the first descriptor.
    const int dup = fcntl(t.fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = dup >= 0 ? fdopen(dup, "wb") : nullptr;
    if (!f) {
      if (dup >= 0) close(dup);
      return false;
    }
    bool ok = Allowed(ReplaceStep::Write) && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && Allowed(ReplaceStep::Flush) && std::fflush(f) == 0;
    const int error = errno;
    // The stream is released whatever happened before; its result counts only when all went well.
    const bool closed = std::fclose(f) == 0;
    if (!ok) {
      errno = error;
      return false;
    }
    return Allowed(ReplaceStep::Close) && closed;
#endif
  });
}

void ReplaceFileWith(const std::string& path, const std::function<bool(const std::string& tmpPath)>& write,
                     const std::function<bool(const std::string& tmpPath)>& check) {
  if (IsReadOnlyFile(path)) throw WriteError(path, EACCES);
  Replace(path, [&](Temporary& t) {
    const std::string at = WriterPath(t);
    // The writer's own failure keeps the system's errno where it left one (a full disk).
    errno = 0;
    if (!Allowed(ReplaceStep::Write) || !write(at)) {
      if (errno == 0) errno = EIO;
      return false;
    }
    const int writerError = errno;
    if (check && !check(at)) {
      errno = writerError ? writerError : EIO;
      return false;
    }
    return Allowed(ReplaceStep::Close);
  });
}

bool EndsInPdfTrailer(const std::string& path) {
#ifdef _WIN32
  std::wstring wide;
  std::FILE* f = ToWide(path, wide) ? _wfopen(wide.c_str(), L"rb") : nullptr;
#else
  std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (!f) return false;
  std::string tail(1024, '\0');
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0;
  const long from = size > 1024 ? size - 1024 : 0;
  ok = ok && std::fseek(f, from, SEEK_SET) == 0;
  tail.resize(ok ? std::fread(tail.data(), 1, static_cast<size_t>(size - from), f) : 0);
  std::fclose(f);
  if (!ok || tail.size() != static_cast<size_t>(size - from)) return false;
  // The last line is "%%EOF" (an end of line after it allowed), and before it "startxref" with the
  // offset of the cross-reference table, which must lie inside the file.
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.pop_back();
  if (tail.size() < 5 || tail.compare(tail.size() - 5, 5, "%%EOF") != 0) return false;
  const size_t sx = tail.rfind("startxref");
  if (sx == std::string::npos) return false;
  size_t i = sx + 9;
  while (i < tail.size() && (tail[i] == '\r' || tail[i] == '\n' || tail[i] == ' ')) ++i;
  long long offset = 0;
  size_t digits = 0;
  for (; i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; ++i, ++digits)
    offset = offset * 10 + (tail[i] - '0');
  return digits > 0 && digits < 19 && offset < size;
}

}  // namespace korvex
