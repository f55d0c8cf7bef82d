// Replacing a file in one step under faults: every step that fails leaves the old file whole and
// no temporary file behind, with an unnamed temporary file and with a named one; any legal name
// can be written; links are followed; what is not a regular file is never replaced; stale
// temporary files of a destination go with its next save; a writer by name is checked.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifdef __unix__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

/// The kind of temporary file for as long as it lives.
struct UnnamedTemporary {
  explicit UnnamedTemporary(bool allowed) { SetUnnamedTemporaryForTesting(allowed); }
  ~UnnamedTemporary() { SetUnnamedTemporaryForTesting(true); }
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
      {ReplaceStep::Create, "create", false},      {ReplaceStep::Write, "write", false},
      {ReplaceStep::Flush, "flush", false},        {ReplaceStep::Permissions, "permissions", false},
      {ReplaceStep::SyncFile, "sync file", false}, {ReplaceStep::Close, "close", false},
      {ReplaceStep::Rename, "rename", false},      {ReplaceStep::SyncFolder, "sync folder", true},
  };
  constexpr fs::perms kMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
  const std::string original = "[A]\r\nold=1\r\n";
  const std::string replacement(100000, 'n');  // beyond any stdio buffer: write and flush both work
  for (bool unnamed : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
      UnnamedTemporary kind(unnamed);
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

// A folder, a FIFO, a socket or a device (directly and through a link) is refused and stays. The
// special files are the test's own, in its own folder; the device is a null device made there
// with mknod, which needs the right to make devices: without it that case is skipped.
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
  const std::string fifoLink = dir + "/fifo-link.tas";
  fs::create_symlink("fifo.tas", fifoLink);
  std::vector<std::string> refused = {fifo, sock, folder, fifoLink};
  const std::string device = dir + "/null.tas";
  const std::string deviceLink = dir + "/null-link.tas";
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (haveDevice) {
    fs::create_symlink("null.tas", deviceLink);
    refused.push_back(device);
    refused.push_back(deviceLink);
  }

  for (const std::string& path : refused) ExpectWriteError(path, "x", path);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(sock));
  EXPECT_TRUE(fs::is_directory(folder + "/inner"));
  EXPECT_TRUE(fs::is_symlink(fifoLink));
  EXPECT_EQ(FilesIn(dir), refused.size());
  close(fd);
  if (haveDevice) {
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_TRUE(fs::is_symlink(deviceLink));
  } else {
    GTEST_SKIP() << "no right to make a device here: the device cases were left out";
  }
}

// A temporary file that a killed save left beside its destination (ours by its name, a regular
// file, held by no process) is removed by the next save of the same destination; one that a
// running save holds, one of another destination, a link of that name and a file of another
// name stay.
TEST(ReplaceFile, StaleTemporariesOfTheDestinationAreRemoved) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    UnnamedTemporary kind(unnamed);
    const std::string dir = Dir("stale");
    const std::string path = dir + "/a.korvex_dat";
    const std::string prefix = TemporaryNamePrefix(path);
    ASSERT_EQ(prefix.size(), 12u);
    ASSERT_NE(prefix, TemporaryNamePrefix(dir + "/b.korvex_dat"));
    const std::string stale1 = dir + "/" + prefix + "0000abcd.tmp";
    const std::string stale2 = dir + "/" + prefix + "ffff0000.tmp";
    const std::string held = dir + "/" + prefix + "12345678.tmp";
    const std::string other = dir + "/" + TemporaryNamePrefix(dir + "/b.korvex_dat") + "0000abcd.tmp";
    const std::string link = dir + "/" + prefix + "99999999.tmp";
    const std::string unlike = dir + "/" + prefix + "0000abcd.tmp.keep";
    for (const std::string& f : {stale1, stale2, held, other, unlike}) WriteBytes(f, "partial");
    fs::create_symlink("a.korvex_dat", link);
    // Another open file of this process stands for a running save: its lock is held.
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    ReplaceFile(path, "new");
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_FALSE(fs::exists(stale1));
    EXPECT_FALSE(fs::exists(stale2));
    EXPECT_TRUE(fs::exists(held)) << "a temporary file a process holds was removed";
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(unlike));
    close(holder);
    ReplaceFile(path, "again");
    EXPECT_FALSE(fs::exists(held)) << "released, it is stale";
    EXPECT_EQ(FilesIn(dir), 4u);  // a.korvex_dat, other, link, unlike
  }
}

// A writer that opens the temporary file by name (as a printer does): its file replaces the
// destination only when the writer succeeded and the check accepts the bytes; otherwise the old
// file is whole and nothing is left. A PDF counts as whole only with its trailer at the end.
TEST(ReplaceFile, AWriterByNameIsChecked) {
  const std::string pdf =
      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\nxref\n0 1\n0000000000 65535 f \n"
      "trailer\n<< /Size 1 /Root 1 0 R >>\nstartxref\n45\n%%EOF\n";
  const auto writeText = [](const std::string& text) {
    return [text](const std::string& at) {
      std::FILE* f = std::fopen(at.c_str(), "wb");
      if (!f) return false;
      const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
      return std::fclose(f) == 0 && ok;
    };
  };
  const auto pdfCheck = [](const std::string& at) { return EndsInPdfTrailer(at); };
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    UnnamedTemporary kind(unnamed);
    const std::string dir = Dir("writer");
    const std::string path = dir + "/sheet.pdf";
    WriteBytes(path, "old pdf");
    const struct {
      const char* what;
      std::function<bool(const std::string&)> write;
    } failing[] = {
        {"the writer failed", [](const std::string&) { return false; }},
        {"cut short", writeText(pdf.substr(0, pdf.size() - 7))},
        {"no startxref", writeText("%PDF-1.4\n%%EOF\n")},
        {"an offset beyond the file", writeText(pdf.substr(0, pdf.find("45")) + "99999\n%%EOF\n")},
        {"empty", writeText("")},
    };
    for (const auto& c : failing) {
      try {
        ReplaceFileWith(path, c.write, pdfCheck);
        ADD_FAILURE() << c.what << ": no error";
      } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path) << c.what;
        EXPECT_FALSE(e.reason().empty()) << c.what;
      }
      EXPECT_EQ(ReadBytes(path), "old pdf") << c.what;
      EXPECT_EQ(FilesIn(dir), 1u) << c.what;
    }
    ReplaceFileWith(path, writeText(pdf), pdfCheck);
    EXPECT_EQ(ReadBytes(path), pdf);
    EXPECT_TRUE(EndsInPdfTrailer(path));
    EXPECT_EQ(FilesIn(dir), 1u);
  }
}
#endif
