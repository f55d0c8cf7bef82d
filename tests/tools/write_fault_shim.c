/* A write-fault shim loaded with LD_PRELOAD: makes one step of saving a file fail as a disk
 * reporting an I/O error would, for the files of one folder only.
 *
 *   KORVEX_FAULT_DIR   absolute folder whose files (and the folder itself) are affected
 *   KORVEX_FAULT_STEP  write | full | flush | fsync_file | close | rename | fsync_folder
 *                      ("full": a disk that fills up, the first write of a file in the folder
 *                      takes half of its bytes, every later one fails with ENOSPC)
 *   KORVEX_FAULT_SKIP  how many occurrences of the step to let through first (default 0)
 *
 * Each injected failure is announced on stderr ("write-fault shim: ..."), so a test can tell
 * that the fault was reached. Only streams open for writing are affected by write, flush and
 * close; reading a file of the folder goes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int skipped;

static int StepIs(const char* step) {
  const char* s = getenv("KORVEX_FAULT_STEP");
  return s && strcmp(s, step) == 0;
}

/* 1 when `path` is the folder (folder != 0) or a file directly inside it (folder == 0). */
static int InFolder(const char* path, int folder) {
  const char* dir = getenv("KORVEX_FAULT_DIR");
  if (!dir || !*dir || !path) return 0;
  const size_t n = strlen(dir);
  if (strncmp(path, dir, n) != 0) return 0;
  if (folder) return path[n] == '\0';
  return path[n] == '/' && strchr(path + n + 1, '/') == NULL;
}

static int FdPath(int fd, char* buf, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t len = readlink(link, buf, size - 1);
  if (len < 0) return 0;
  buf[len] = '\0';
  return 1;
}

/* True when this occurrence of the step on this path is the one to fail. */
static int Fail(const char* step, const char* path) {
  const char* skip = getenv("KORVEX_FAULT_SKIP");
  if (skip && skipped < atoi(skip)) {
    ++skipped;
    return 0;
  }
  fprintf(stderr, "write-fault shim: %s of %s fails\n", step, path);
  errno = EIO;
  return 1;
}

static int StreamHit(FILE* f, const char* step) {
  char path[PATH_MAX];
  return f && StepIs(step) && __fwritable(f) && FdPath(fileno(f), path, sizeof path) && InFolder(path, 0) &&
         Fail(step, path);
}

/* The next definition of `name` (the C library's, or a sanitizer's in front of it). */
#define REAL(name)                        \
  static __typeof__(&name) real_##name; \
  if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

static int filled;

size_t fwrite(const void* p, size_t size, size_t n, FILE* f) {
  REAL(fwrite);
  if (StreamHit(f, "write")) return 0;
  char path[PATH_MAX];
  if (StepIs("full") && size * n > 0 && __fwritable(f) && FdPath(fileno(f), path, sizeof path) &&
      InFolder(path, 0)) {
    if (!filled) {
      filled = 1;
      fprintf(stderr, "write-fault shim: full of %s, a short write\n", path);
      const size_t half = n / 2;
      const size_t done = half ? real_fwrite(p, size, half, f) : 0;
      errno = ENOSPC; /* as a stream that met the full disk under its buffer says */
      return done;
    }
    errno = ENOSPC;
    return 0;
  }
  return real_fwrite(p, size, n, f);
}

ssize_t write(int fd, const void* p, size_t n) {
  REAL(write);
  char path[PATH_MAX];
  if (StepIs("write") && FdPath(fd, path, sizeof path) && InFolder(path, 0) && Fail("write", path)) return -1;
  if (StepIs("full") && n > 0 && FdPath(fd, path, sizeof path) && InFolder(path, 0)) {
    if (!filled) {
      filled = 1;
      fprintf(stderr, "write-fault shim: full of %s, a short write\n", path);
      return real_write(fd, p, n / 2 > 0 ? n / 2 : 1);
    }
    errno = ENOSPC;
    return -1;
  }
  return real_write(fd, p, n);
}

int fflush(FILE* f) {
  REAL(fflush);
  if (StreamHit(f, "flush")) return EOF;
  return real_fflush(f);
}

int fclose(FILE* f) {
  REAL(fclose);
  const int hit = StreamHit(f, "close");
  const int r = real_fclose(f); /* the stream is released whatever the answer */
  if (hit) {
    errno = EIO;
    return EOF;
  }
  return r;
}

static int SyncHit(int fd) {
  char path[PATH_MAX];
  struct stat st;
  if (!FdPath(fd, path, sizeof path) || fstat(fd, &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return StepIs("fsync_folder") && InFolder(path, 1) && Fail("fsync_folder", path);
  return StepIs("fsync_file") && InFolder(path, 0) && Fail("fsync_file", path);
}

int fsync(int fd) {
  REAL(fsync);
  if (SyncHit(fd)) return -1;
  return real_fsync(fd);
}

int fdatasync(int fd) {
  REAL(fdatasync);
  if (SyncHit(fd)) return -1;
  return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
  REAL(rename);
  if (StepIs("rename") && InFolder(to, 0) && Fail("rename", to)) return -1;
  return real_rename(from, to);
}
