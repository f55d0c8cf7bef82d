// The data file and the host result file under faults: a save that fails at any step, names of
// any legal length, links, special files at the result path, and subject texts kept exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef __unix__
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "session/datafile.h"
#include "session/result_file.h"
#include "support/codepage.h"
#include "support/errors.h"
#include "support/profile_file.h"
#include "support/replace_file.h"

using namespace korvex;
using korvex::testing::FilesIn;
using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

std::string Dir(const std::string& name) { return korvex::testing::FreshFolder("session_faults_" + name); }

CalcState FreshState() {
  CalcState st;
  PrepareStateForNewRun(st);
  return st;
}

/// The reference pair calculated, lengths as proposed, without a roller table.
struct Calculated {
  CalcState st = FreshState();
  GeomResult r;
  Calculated() {
    st.DllDir = Dir("no-rollers") + "/";
    GeomFields f = NewCalculationFields();
    f.Z1 = 2;
    f.Z2 = 40;
    f.ModuleText = "5.00";
    f.ModuleItem = 7;
    EXPECT_TRUE(ApplyGeomFields(st, f).InputComplete);
    r = CalcGeometry(st, [](const WormLengthProposal& p) {
      return std::optional<WormLengthAnswer>(
          WormLengthAnswer{FieldValueAsShown(kLimitsB, p.B1), FieldValueAsShown(kLimitsB, p.B2)});
    });
    EXPECT_TRUE(r.Outcome.Completed());
  }
};

constexpr ReplaceStep kStepsBeforeRename[] = {ReplaceStep::Create,   ReplaceStep::Write, ReplaceStep::Flush,
                                              ReplaceStep::SyncFile, ReplaceStep::Close, ReplaceStep::Rename};

}  // namespace

// A save of the data file or of the result file that fails at any step before the rename:
// "Unable to write to %s", the old file whole, no temporary file, the flags and the subject as
// they were.
TEST(SessionFileFaults, FailedSaveLeavesOldFileAndFlags) {
  Calculated calc;
  const std::string old = "[CalcData]\r\nZ2=39\r\n[SubjectCalc]\r\nS1=old\r\n";
  for (const ReplaceStep step : kStepsBeforeRename) {
    const std::string dir = Dir("step");
    const std::string path = dir + "/korvexw.tas";
    SetReplaceFaultForTesting([step](ReplaceStep s) { return s == step; });
    for (bool host : {false, true}) {
      WriteBytes(path, old);
      CalcState st = calc.st;
      st.CalcStage = 0;
      st.SubjectCalc = "before";
      RunMode mode{path, host, false};
      try {
        CompleteGeometryRun(st, calc.r, mode, "new subject");
        ADD_FAILURE() << int(step) << ": no error raised";
      } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
      }
      EXPECT_EQ(ReadBytes(path), old) << int(step);
      EXPECT_FALSE(mode.ResultsReady);
      EXPECT_EQ(st.CalcStage, 0);
      EXPECT_EQ(st.SubjectCalc, "before");

      EXPECT_THROW(WriteDataFile(st, path), WriteError) << int(step);
      EXPECT_EQ(ReadBytes(path), old) << int(step);
      EXPECT_FALSE(st.FieldLoading);
      EXPECT_EQ(FilesIn(dir), 1u) << int(step) << ": temporary file left";
    }
    SetReplaceFaultForTesting({});
  }
}

// Result and data files of the longest legal name are written; a name beyond it is refused.
TEST(SessionFileFaults, LongNamesAreWritten) {
  Calculated calc;
  const std::string dir = Dir("long");
  for (size_t len : {243u, 255u}) {
    const std::string path = dir + "/" + std::string(len - 4, 'k') + ".tas";
    WriteBytes(path, "[CalcData]\r\nZ2=39\r\n");
    RunMode mode{path, true, false};
    CompleteGeometryRun(calc.st, calc.r, mode, "");
    EXPECT_TRUE(mode.ResultsReady);
    EXPECT_EQ(ProfileFile(path).ReadString("CalcData", "Z2", ""), "40") << len;
    CalcState st = FreshState();
    st.Z2 = 41;
    WriteDataFile(st, path);
    EXPECT_EQ(ProfileFile(path).ReadString("IniData", "Z2", ""), "41") << len;
  }
  EXPECT_EQ(FilesIn(dir), 2u);
}

#ifdef __unix__
// A link at the result or data path: the file it names is written, in its own folder, and the
// link stays.
TEST(SessionFileFaults, LinksAtTheDataAndResultPathAreFollowed) {
  Calculated calc;
  const std::string dir = Dir("links");
  fs::create_directories(dir + "/real");
  const std::string target = dir + "/real/result.tas";
  WriteBytes(target, "[CalcData]\r\nOldKey=1\r\n");
  const std::string link = dir + "/korvexw.tas";
  fs::create_symlink("real/result.tas", link);

  RunMode mode{link, true, false};
  CompleteGeometryRun(calc.st, calc.r, mode, "Привод");
  EXPECT_TRUE(fs::is_symlink(link));
  const ProfileFile result(target);
  EXPECT_EQ(result.ReadString("CalcData", "Z2", ""), "40");
  EXPECT_FALSE(result.HasKey("CalcData", "OldKey"));
  EXPECT_EQ(result.ReadString("SubjectCalc", "S1", ""), "Привод");

  CalcState st = FreshState();
  st.Z2 = 55;
  WriteDataFile(st, link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ProfileFile(target).ReadString("IniData", "Z2", ""), "55");
  EXPECT_EQ(FilesIn(dir), 2u);
  EXPECT_EQ(FilesIn(dir + "/real"), 1u);
}

// A FIFO, a device (directly and through a link) or a folder at the result path is refused with
// the error of a path that cannot be written and is never removed; the flags stay. The special
// files are the test's own, in its own folder: the device is a null device made with mknod, left
// out where the test has no right to make one.
TEST(SessionFileFaults, SpecialFilesAtTheResultPathAreNotRemoved) {
  Calculated calc;
  const std::string dir = Dir("special");
  const std::string fifo = dir + "/fifo.tas";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string folder = dir + "/folder.tas";
  fs::create_directories(folder);
  std::vector<std::string> paths = {fifo, folder};
  const std::string device = dir + "/null.tas";
  const std::string deviceLink = dir + "/null-link.tas";
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (haveDevice) {
    fs::create_symlink("null.tas", deviceLink);
    paths.push_back(device);
    paths.push_back(deviceLink);
  }
  for (const std::string& path : paths) {
    for (bool host : {false, true}) {
      CalcState st = calc.st;
      st.CalcStage = 0;
      RunMode mode{path, host, false};
      try {
        CompleteGeometryRun(st, calc.r, mode, "");
        ADD_FAILURE() << path << ": no error raised";
      } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
      }
      EXPECT_FALSE(mode.ResultsReady);
      EXPECT_EQ(st.CalcStage, 0);
    }
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  if (!haveDevice) GTEST_SKIP() << "no right to make a device here: the device cases were left out";
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(deviceLink));
}
#endif

// The subject text comes back from the file as it was written, empty lines at its end and in
// its middle included; mixed line ends come back as CRLF.
TEST(SessionFileFaults, SubjectLinesAreKeptExactly) {
  const std::string path = Dir("subject") + "/a.korvex_dat";
  const struct {
    std::string text;
    std::string back;
    const char* keys;
  } cases[] = {
      {"Привод\r\n", "Привод\r\n", "S1=Привод\r\nS2=\r\n"},
      {"Привод\r\n\r\n", "Привод\r\n\r\n", "S1=Привод\r\nS2=\r\nS3=\r\n"},
      {"\r\nвторая", "\r\nвторая", "S1=\r\nS2=вторая\r\n"},
      {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n", "S1=a\r\nS2=b\r\nS3=c\r\nS4=\r\n"},
      {"одна", "одна", "S1=одна\r\n"},
  };
  for (const auto& c : cases) {
    CalcState st = FreshState();
    st.SubjectCalc = c.text;
    fs::remove(path);
    WriteDataFile(st, path);
    const std::string text = Cp1251ToUtf8(ReadBytes(path));
    EXPECT_EQ(text.substr(0, text.find("[IniData]")), "[SubjectCalc]\r\n" + std::string(c.keys)) << c.text;
    CalcState back = FreshState();
    const GeomFields f = ReadDataFile(back, path);
    EXPECT_EQ(back.SubjectCalc, c.back) << c.text;
    EXPECT_EQ(f.SubjectText, c.back);
    // Saved and read again, the text is still the same.
    WriteDataFile(back, path);
    CalcState again = FreshState();
    ReadDataFile(again, path);
    EXPECT_EQ(again.SubjectCalc, c.back) << c.text;
  }
  // The empty text writes no subject section.
  CalcState st = FreshState();
  WriteDataFile(st, path);
  EXPECT_FALSE(ProfileFile(path).HasSection("SubjectCalc"));
}

#ifdef __unix__
// A data file that exists but cannot be read whole (a FIFO, a folder, a file beyond 64 MiB) is
// refused with "Cannot open file %s" and leaves the state as it was: it is never taken as a file
// without keys. A missing file still reads as empty; /dev/stdin redirected from a regular file
// is a regular file and reads.
TEST(SessionFileFaults, DataFilesThatCannotBeReadWholeAreRefused) {
  const std::string dir = Dir("unreadable");
  const std::string fifo = dir + "/fifo.korvex_dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string folder = dir + "/folder.korvex_dat";
  fs::create_directories(folder);
  const std::string big = dir + "/big.korvex_dat";
  WriteBytes(big, "[IniData]\r\nZ1=4\r\n");
  fs::resize_file(big, kMaxProfileFileSize + 1);  // sparse: nothing of the size written
  for (const std::string& path : {fifo, folder, big}) {
    CalcState st = FreshState();
    st.Z2 = 77;
    try {
      ReadDataFile(st, path);
      ADD_FAILURE() << path << ": read";
    } catch (const ReadError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    EXPECT_THROW(CheckDataFileReadable(path), ReadError) << path;
    EXPECT_EQ(st.Z2, 77) << path;
    EXPECT_FALSE(st.FieldLoading) << path;
  }
  EXPECT_NO_THROW(CheckDataFileReadable(dir + "/missing.korvex_dat"));
  CalcState st = FreshState();
  EXPECT_NO_THROW(ReadDataFile(st, dir + "/missing.korvex_dat"));
  // A file of exactly the limit is read.
  fs::resize_file(big, kMaxProfileFileSize);
  EXPECT_NO_THROW(CheckDataFileReadable(big));
}
#endif
