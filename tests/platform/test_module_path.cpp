// The module's own directory from an address inside it, also when the library was loaded under
// a relative name.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/module_path.h"

namespace {

std::string Canonical(const std::string& dir) {
  char buf[PATH_MAX];
  return realpath(dir.c_str(), buf) ? std::string(buf) + "/" : dir;
}

TEST(ModulePath, DirectoryOfTheProgramItself) {
  const std::string dir = korvex::ModuleDirectory(reinterpret_cast<const void*>(&Canonical));
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(korvex::ModuleFilePath(reinterpret_cast<const void*>(&Canonical)).rfind(dir, 0), 0u);
}

TEST(ModulePath, LibraryLoadedUnderARelativeNameGivesAnAbsoluteDirectory) {
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(KORVEX_BIN_DIR), 0);
  void* lib = dlopen("./KorvexW.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_EQ(chdir(previous), 0);  // the directory changes before the path is asked for
  ASSERT_NE(lib, nullptr) << dlerror();
  void* entry = dlsym(lib, "Run_KorvexCalc");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(korvex::ModuleDirectory(entry), Canonical(KORVEX_BIN_DIR));
  dlclose(lib);
}

TEST(ModulePath, AnAddressOutsideEveryFile) {
  int onTheStack = 0;
  EXPECT_EQ(korvex::ModuleFilePath(&onTheStack), "");
}

}  // namespace
