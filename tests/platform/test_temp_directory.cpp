// The folder of the host result file when the environment names none: a folder of the user's
// own, never a shared folder where another user could have put a file or a link first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/module_path.h"

namespace fs = std::filesystem;

namespace {

class Env {
 public:
  Env() {
    for (int i = 0; i < 2; ++i)
      if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
  }
  ~Env() {
    for (int i = 0; i < 2; ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  void Set(const char* temp, const char* tmpdir) {
    temp ? setenv("TEMP", temp, 1) : unsetenv("TEMP");
    tmpdir ? setenv("TMPDIR", tmpdir, 1) : unsetenv("TMPDIR");
  }

 private:
  static constexpr const char* kNames[2] = {"TEMP", "TMPDIR"};
  std::optional<std::string> saved_[2];
};

std::string Uid() { return std::to_string(static_cast<unsigned long>(getuid())); }

class PrivateTemp : public ::testing::Test {
 protected:
  fs::path base = fs::path(KORVEX_TEST_TMP) / "private_temp";
  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(base);
  }
  static mode_t Mode(const std::string& p) {
    struct stat sb {};
    EXPECT_EQ(lstat(p.c_str(), &sb), 0) << p;
    return sb.st_mode;
  }
};

}  // namespace

TEST(TempDirectory, EnvironmentFirstThenTheUsersOwnFolder) {
  Env env;
  env.Set("/var/t", "/other");
  EXPECT_EQ(korvex::TempDirectory(), "/var/t");
  EXPECT_EQ(korvex::TempFilePath("korvexw.tas"), "/var/t/korvexw.tas");
  env.Set("", "/other/");
  EXPECT_EQ(korvex::TempFilePath("korvexw.tas"), "/other/korvexw.tas");
  env.Set(nullptr, nullptr);
  const std::string dir = korvex::TempDirectory();
  EXPECT_EQ(dir.rfind("/tmp/korvex-" + Uid(), 0), 0u) << dir;
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(korvex::TempFilePath("korvexw.tas"), dir + "/korvexw.tas");
}

TEST_F(PrivateTemp, MadeClosedToOthersAndUsedAgain) {
  const std::string dir = korvex::PrivateTempDirectory(base.string() + "/");
  EXPECT_EQ(dir, (base / ("korvex-" + Uid())).string());
  EXPECT_TRUE(S_ISDIR(Mode(dir)));
  EXPECT_EQ(Mode(dir) & 0777, 0700u);
  EXPECT_EQ(korvex::PrivateTempDirectory(base.string()), dir);
}

TEST_F(PrivateTemp, AFolderOthersMayWriteIntoOrALinkIsNotUsed) {
  const std::string fixed = (base / ("korvex-" + Uid())).string();
  // Open to everyone, as another user could have left it.
  ASSERT_EQ(mkdir(fixed.c_str(), 0777), 0);
  ASSERT_EQ(chmod(fixed.c_str(), 0777), 0);
  std::string dir = korvex::PrivateTempDirectory(base.string());
  EXPECT_NE(dir, fixed);
  EXPECT_EQ(dir.rfind(fixed + "-", 0), 0u) << dir;
  EXPECT_EQ(Mode(dir) & 0777, 0700u);
  // A link to somewhere else in its place.
  fs::remove(fixed);
  fs::create_directories(base / "elsewhere");
  fs::create_directory_symlink(base / "elsewhere", fixed);
  dir = korvex::PrivateTempDirectory(base.string());
  EXPECT_NE(dir, fixed);
  EXPECT_FALSE(fs::is_symlink(dir));
  EXPECT_EQ(Mode(dir) & 0777, 0700u);
  // A plain file in its place.
  fs::remove(fixed);
  {
    std::FILE* f = std::fopen(fixed.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  dir = korvex::PrivateTempDirectory(base.string());
  EXPECT_TRUE(fs::is_directory(dir)) << dir;
}

TEST_F(PrivateTemp, NoFolderCanBeMade) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  ASSERT_EQ(chmod(base.c_str(), 0500), 0);
  EXPECT_EQ(korvex::PrivateTempDirectory(base.string()), "");
  chmod(base.c_str(), 0700);
}
