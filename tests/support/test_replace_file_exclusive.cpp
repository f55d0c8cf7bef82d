// The temporary file of a save is created exclusively: a file that appears at its name before it
// is opened (another writer's, or a link planted there to aim the write elsewhere) is never
// opened, let alone written; the save goes on under a name of its own. fopen is interposed in
// this program only, to plant such a link at the first temporary name the save asks for.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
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

extern "C" FILE* fopen(const char* path, const char* mode) {
  using Fopen = FILE* (*)(const char*, const char*);
  static const Fopen real = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, "fopen"));
  if (!g_plantIn.empty() && fs::path(path).parent_path() == fs::path(g_plantIn)) {
    g_opened.emplace_back(path);
    if (g_opened.size() == 1) symlink(g_victim.c_str(), path);
  }
  return real(path, mode);
}

namespace {

TEST(ReplaceFileExclusive, ATemporaryNameTakenBeforeItIsOpenedIsLeftAlone) {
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

}  // namespace
