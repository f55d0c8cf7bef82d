// Replacing a file in one step under faults: every step that fails leaves the old file whole and
// no temporary file behind; any legal name can be written; links are followed; what is not a
// regular file is never replaced.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef __unix__
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "file_bytes.h"
#include "support/errors.h"
#include "support/replace_file.h"

using namespace korvex;
using korvex::testing::FilesIn;
using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

std::string Dir(const std::string& name) { return korvex::testing::FreshFolder("replace_" + name); }

/// Makes one step fail for as long as it lives.
struct FailStep {
  explicit FailStep(ReplaceStep failing) {
    SetReplaceFaultForTesting([failing, this](ReplaceStep s) {
      asked |= s == failing;
      return s == failing;
    });
  }
  ~FailStep() { SetReplaceFaultForTesting({}); }
  bool asked = false;
};

void ExpectWriteError(const std::string& path, const std::string& bytes, const std::string& what) {
  try {
    ReplaceFile(path, bytes);
    ADD_FAILURE() << what << ": no error raised";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path) << what;
  }
}

}  // namespace

// Each step failing in turn: "Unable to write to %s"; up to the rename the old file is whole and
// no temporary file is left; a folder that cannot be synced after the rename is reported too,
// with the new file whole in place.
TEST(ReplaceFile, EveryFailedStepIsReported) {
  const struct {
    ReplaceStep step;
    const char* what;
    bool newInPlace;
  } cases[] = {
      {ReplaceStep::Create, "create", false},
      {ReplaceStep::Write, "write", false},
      {ReplaceStep::Flush, "flush", false},
      {ReplaceStep::Permissions, "permissions", false},
      {ReplaceStep::SyncFile, "sync file", false},
      {ReplaceStep::Close, "close", false},
      {ReplaceStep::Rename, "rename", false},
      {ReplaceStep::SyncFolder, "sync folder", true},
  };
  constexpr fs::perms kMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
  const std::string original = "[A]\r\nold=1\r\n";
  const std::string replacement(100000, 'n');  // beyond any stdio buffer: write and flush both work
  for (const auto& c : cases) {
    const std::string dir = Dir("step");
    const std::string path = dir + "/a.korvex_dat";
    WriteBytes(path, original);
    fs::permissions(path, kMode);  // a mode no new file gets: it must be carried over
    {
      FailStep fail(c.step);
      ExpectWriteError(path, replacement, c.what);
      EXPECT_TRUE(fail.asked) << c.what << ": step never reached";
    }
    EXPECT_EQ(ReadBytes(path), c.newInPlace ? replacement : original) << c.what;
    EXPECT_EQ(FilesIn(dir), 1u) << c.what << ": temporary file left";
    // The fault gone, the same write succeeds and keeps the file's mode.
    ReplaceFile(path, replacement);
    EXPECT_EQ(ReadBytes(path), replacement) << c.what;
    EXPECT_EQ(fs::status(path).permissions(), kMode) << c.what;
  }
}

// The temporary file has a short name of its own, so a destination of the longest legal name
// (255 bytes) is written, and a relative name lands in the current folder.
TEST(ReplaceFile, AnyLegalNameIsWritten) {
  const std::string dir = Dir("long");
  for (size_t len : {1u, 242u, 243u, 250u, 255u}) {
    const std::string path = dir + "/" + std::string(len, 'r');
    WriteBytes(path, "old");
    ReplaceFile(path, "new");
    EXPECT_EQ(ReadBytes(path), "new") << len;
    fs::remove(path);
  }
  EXPECT_EQ(FilesIn(dir), 0u);

  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  ReplaceFile("plain.tas", "here");
  fs::current_path(cwd);
  EXPECT_EQ(ReadBytes(dir + "/plain.tas"), "here");
  ExpectWriteError(dir + "/" + std::string(256, 'r'), "x", "name beyond the limit");
}

#ifdef __unix__
// A symbolic link is followed (relative, absolute, a chain, one naming a file yet to be made): the
// file it names is replaced in its own folder and the link stays a link. A loop of links is a
// path that cannot be written.
TEST(ReplaceFile, LinksAreFollowed) {
  const std::string dir = Dir("links");
  fs::create_directories(dir + "/real");
  fs::create_directories(dir + "/work");
  const std::string target = dir + "/real/data.korvex_dat";
  WriteBytes(target, "old");
  fs::create_symlink("../real/data.korvex_dat", dir + "/work/rel");
  fs::create_symlink(target, dir + "/work/abs");
  fs::create_symlink("rel", dir + "/work/chain");
  for (const char* link : {"rel", "abs", "chain"}) {
    const std::string path = dir + "/work/" + link;
    ReplaceFile(path, std::string("via ") + link);
    EXPECT_TRUE(fs::is_symlink(path)) << link;
    EXPECT_EQ(ReadBytes(target), std::string("via ") + link);
  }
  EXPECT_EQ(FilesIn(dir + "/work"), 3u);
  EXPECT_EQ(FilesIn(dir + "/real"), 1u);

  fs::create_symlink("../real/new.korvex_dat", dir + "/work/dangling");
  ReplaceFile(dir + "/work/dangling", "made");
  EXPECT_EQ(ReadBytes(dir + "/real/new.korvex_dat"), "made");
  EXPECT_TRUE(fs::is_symlink(dir + "/work/dangling"));

  fs::create_symlink("loop2", dir + "/work/loop1");
  fs::create_symlink("loop1", dir + "/work/loop2");
  ExpectWriteError(dir + "/work/loop1", "x", "loop");
  EXPECT_TRUE(fs::is_symlink(dir + "/work/loop1"));
}

// A folder, a FIFO, a socket or a device (through a link: /dev/null) is refused and stays.
TEST(ReplaceFile, NonRegularDestinationsAreRefused) {
  const std::string dir = Dir("special");
  const std::string fifo = dir + "/fifo.tas";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string sock = dir + "/sock.tas";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  sock.copy(addr.sun_path, sock.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  const std::string folder = dir + "/folder.tas";
  fs::create_directories(folder + "/inner");
  const std::string device = dir + "/null.tas";
  fs::create_symlink("/dev/null", device);

  for (const std::string& path : {fifo, sock, folder, device}) ExpectWriteError(path, "x", path);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(sock));
  EXPECT_TRUE(fs::is_directory(folder + "/inner"));
  EXPECT_TRUE(fs::is_symlink(device));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(FilesIn(dir), 4u);
  close(fd);
}
#endif
