// The temporary file of a save is created exclusively: a file that appears at its name before it
// is opened or linked (another writer's, or a link planted there to aim the write elsewhere) is
// never opened, let alone written or replaced; the save goes on under a name of its own. open and
// linkat are interposed in this program only, to plant such a link at the first temporary name
// the save asks for: a named temporary file is opened at its name, an unnamed one linked to it.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "support/replace_file.h"

namespace fs = std::filesystem;

namespace {

/// When set, the first fopen of a name in this folder gets a link to `victim` planted first.
std::string g_plantIn, g_victim;
std::vector<std::string> g_opened;

}  // namespace

/// Records a name of the save's folder and plants the link at the first one.
void Plant(const char* path) {
  if (g_plantIn.empty() || fs::path(path).parent_path() != fs::path(g_plantIn)) return;
  if (fs::path(path).filename().string().rfind(".kvx", 0) != 0) return;
  g_opened.emplace_back(path);
  if (g_opened.size() == 1) symlink(g_victim.c_str(), path);
}

extern "C" int open(const char* path, int flags, ...) {
  using Open = int (*)(const char*, int, ...);
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  if (flags & O_CREAT) Plant(path);
  return real(path, flags, mode);
}

extern "C" int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  using Linkat = int (*)(int, const char*, int, const char*, int);
  static const Linkat real = reinterpret_cast<Linkat>(dlsym(RTLD_NEXT, "linkat"));
  Plant(newpath);
  return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

namespace {

TEST(ReplaceFileExclusive, ATemporaryNameTakenBeforeItIsOpenedIsLeftAlone) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file, linked to its name" : "named temporary file");
    korvex::SetUnnamedTemporaryForTesting(unnamed);
    const fs::path dir = fs::path(KORVEX_TEST_TMP) / "replace_exclusive";
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    const std::string victim = (dir / "victim.txt").string();
    const std::string target = (dir / "save" / "data.korvex_dat").string();
    korvex::testing::WriteBytes(victim, "kept");
    korvex::testing::WriteBytes(target, "old");

    g_plantIn = (dir / "save").string();
    g_victim = victim;
    g_opened.clear();
    korvex::ReplaceFile(target, "new contents");
    g_plantIn.clear();
    korvex::SetUnnamedTemporaryForTesting(true);

    EXPECT_EQ(korvex::testing::ReadBytes(victim), "kept") << "the planted link was written through";
    EXPECT_EQ(korvex::testing::ReadBytes(target), "new contents");
    ASSERT_GE(g_opened.size(), 2u) << "the save took the planted name";
    EXPECT_NE(g_opened[0], g_opened[1]);
    // The planted link stays where it was put (not renamed over the data file), and nothing else.
    struct stat st {};
    EXPECT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the data file is a file of its own, not the planted link";
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "save")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{fs::path(g_opened[0]).filename().string(), "data.korvex_dat"}));
  }
}

}  // namespace
