// Data files as users keep and edit them: files saved by a text editor in another encoding,
// sections and keys standing twice, read-only files, and the profile angle through the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "session/datafile.h"
#include "session/result_file.h"
#include "support/errors.h"
#include "support/profile_file.h"

using namespace korvex;
namespace fs = std::filesystem;

namespace {

std::string Dir(const std::string& name) { return korvex::testing::FreshFolder("datafile_edited_" + name); }
using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;
void MakeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

CalcState FreshState() {
  CalcState st;
  PrepareStateForNewRun(st);
  return st;
}

// A text in UTF-16 LE (the characters used here are all in the basic plane).
std::string Utf16Le(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
  return out;
}

}  // namespace

// A data file saved by a text editor as UTF-8 (with or without the mark) or as UTF-16 reads as
// the same data as the Windows-1251 file, and is written back in Windows-1251 without a mark.
TEST(DataFileAsEdited, EditorEncodingsReadAsTheSameData) {
  const std::string dir = Dir("enc");
  const std::string cp1251 = "[IniData]\r\nZ2=40\r\n[SubjectCalc]\r\nS1=\xD0\xE5\xE4\xF3\xEA\xF2\xEE\xF0\r\n";
  const std::string utf8 = "[IniData]\r\nZ2=40\r\n[SubjectCalc]\r\nS1=Редуктор\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"Windows-1251", cp1251},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-8 without mark", utf8},
      {"UTF-16 LE with mark",
       "\xFF\xFE" + Utf16Le(u"[IniData]\r\nZ2=40\r\n[SubjectCalc]\r\nS1=Редуктор\r\n")},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/a.korvex_dat";
    WriteBytes(path, c.bytes);
    CalcState st = FreshState();
    const GeomFields f = ReadDataFile(st, path);
    EXPECT_EQ(f.Z2, 40) << c.what;
    EXPECT_EQ(st.SubjectCalc, "Редуктор") << c.what;

    WriteDataFile(st, path);
    const std::string out = ReadBytes(path);
    EXPECT_EQ(out.rfind("[IniData]\r\n", 0), 0u) << c.what << ": no mark left in front";
    EXPECT_NE(out.find("S1=\xD0\xE5\xE4\xF3\xEA\xF2\xEE\xF0\r\n"), std::string::npos) << c.what;
  }
  // Ill-formed sequences after a UTF-8 mark do not pass into the state as they stand.
  EXPECT_EQ(ProfileBytesToText("\xEF\xBB\xBF"
                               "a\xFF"
                               "b"),
            "a\xEF\xBF\xBD"
            "b");
}

// A section written twice by hand is one section: the keys of its second part are read, a key
// in both parts reads (and is replaced) where it first stands, a new key joins the first part.
TEST(DataFileAsEdited, SectionTwiceIsOneSection) {
  const std::string path = Dir("twice") + "/a.korvex_dat";
  WriteBytes(path,
             "[IniData]\r\nZ1=2\r\nZ2=40\r\nM=5\r\n"
             "[IniStrengthData]\r\nTh=100\r\n"
             "[inidata]\r\nZ2=50\r\nQ=12,5\r\n");
  CalcState st = FreshState();
  const GeomFields f = ReadDataFile(st, path);
  EXPECT_EQ(f.Q, 12.5) << "key of the second part";
  EXPECT_EQ(f.Z2, 40) << "the first of two equal keys";
  EXPECT_EQ(st.Th, 100);

  ProfileFile p(path);
  EXPECT_EQ(p.ReadSection("IniData"), (std::vector<std::string>{"Z1", "Z2", "M", "Q"}));
  p.WriteString("IniData", "q", "8.000");
  p.WriteString("IniData", "Alfx", "20.000000");
  p.Flush();
  EXPECT_EQ(ReadBytes(path),
            "[IniData]\r\nZ1=2\r\nZ2=40\r\nM=5\r\nAlfx=20.000000\r\n"
            "[IniStrengthData]\r\nTh=100\r\n"
            "[inidata]\r\nZ2=50\r\nQ=8.000\r\n");
}

// Subject lines under the same key name (a line copied by hand) are all kept, in file order.
TEST(DataFileAsEdited, SubjectLinesUnderOneNameAreAllKept) {
  const std::string path = Dir("subject") + "/a.korvex_dat";
  WriteBytes(path, "[SubjectCalc]\r\nS1=first\r\nS2=second\r\nS2=third\r\n");
  CalcState st = FreshState();
  ReadDataFile(st, path);
  EXPECT_EQ(st.SubjectCalc, "first\r\nsecond\r\nthird");
  WriteDataFile(st, path);
  EXPECT_NE(ReadBytes(path).find("S3=third\r\n"), std::string::npos) << "renumbered on writing";
}

// A read-only data file is not replaced: "Unable to write to %s", and the file, its bytes and
// its mode, stays as it was. The same for the host result file, and for a folder at its path.
TEST(DataFileAsEdited, ReadOnlyFilesAreNotReplaced) {
  const std::string dir = Dir("ro");
  const std::string data = dir + "/kept.korvex_dat";
  const std::string original = "[IniData]\r\nZ2=40\r\n";
  WriteBytes(data, original);
  MakeReadOnly(data);
  CalcState st = FreshState();
  EXPECT_THROW(WriteDataFile(st, data), WriteError);
  EXPECT_EQ(ReadBytes(data), original);
  EXPECT_TRUE(IsReadOnlyFile(data));
  EXPECT_FALSE(st.FieldLoading);

  GeomFields fields = NewCalculationFields();
  fields.Z1 = 2;
  fields.Z2 = 40;
  fields.ModuleText = "5.00";
  ASSERT_TRUE(ApplyGeomFields(st, fields).InputComplete);
  const GeomResult r = CalcGeometry(st, [](const WormLengthProposal&) { return std::nullopt; });
  ASSERT_TRUE(r.Outcome.Completed());

  const std::string folder = dir + "/folder.tas";
  fs::create_directories(folder);
  for (const std::string& path : {data, folder}) {
    for (bool host : {false, true}) {
      st.CalcStage = 0;
      RunMode mode{path, host, false};
      try {
        CompleteGeometryRun(st, r, mode, "");
        ADD_FAILURE() << path << ": no error raised";
      } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
      }
      EXPECT_FALSE(mode.ResultsReady);
      EXPECT_EQ(st.CalcStage, 0);
    }
  }
  EXPECT_EQ(ReadBytes(data), original);
  EXPECT_TRUE(fs::is_directory(folder));
}

// Every profile angle the three fields can hold comes back from the file as the same degrees,
// minutes and seconds (the six-decimal text and the 0.0001-degree nudge of the split).
TEST(DataFileAsEdited, EveryWholeSecondAngleSurvivesTheFile) {
  const std::string path = Dir("angle") + "/none.korvex_dat";  // never flushed
  for (int deg : {10, 14, 20, 39, 40}) {
    for (int min = 0; min < 60; ++min) {
      for (int sec = 0; sec < 60; ++sec) {
        CalcState st = FreshState();
        GeomFields f = NewCalculationFields();
        f.AlfDeg = deg;
        f.AlfMin = min;
        f.AlfSec = sec;
        ApplyGeomFields(st, f);
        ProfileFile file(path);
        WriteDataSections(st, file);
        CalcState back = FreshState();
        const GeomFields g = ReadDataSections(back, file);
        if (g.AlfDeg != deg || g.AlfMin != min || g.AlfSec != sec) {
          ADD_FAILURE() << deg << " " << min << " " << sec << " read back as " << g.AlfDeg << " " << g.AlfMin
                        << " " << g.AlfSec;
          return;
        }
      }
    }
  }
}

// Tabs and trailing blanks around names and values, blank lines and a section name with blanks
// inside its brackets read as the plain file does.
TEST(DataFileAsEdited, TabsAndTrailingBlanksAreIgnored) {
  const std::string path = Dir("tabs") + "/a.korvex_dat";
  WriteBytes(path,
             "\r\n[ IniData ]\t\r\n\tZ1\t=\t2\t\r\nZ2 = 40   \r\n\r\nM=5,00 \t\r\nTypeWorm=zi \r\n"
             "TypeMach=\ttmShlif\r\nAlfx = 20.5\t\r\n[IniResourceData]  \r\nType_Cooling = "
             "thWithoutArtificialCooling \r\n");
  CalcState st = FreshState();
  const GeomFields f = ReadDataFile(st, path);
  EXPECT_EQ(f.Z1, 2);
  EXPECT_EQ(f.Z2, 40);
  EXPECT_EQ(f.ModuleItem, 7);
  EXPECT_EQ(f.WormTypeItem, 1);
  EXPECT_EQ(f.MachiningItem, 2);
  EXPECT_EQ(f.AlfMin, 30);
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thWithoutArtificialCooling);
}

// A worm type the list does not hold, read into the state as the module loads it: the pair is
// calculated as ZA and the result file names ZA, not an empty type.
TEST(DataFileAsEdited, UnknownWormTypeKeepsTypeAndItsText) {
  const std::string path = Dir("worm") + "/a.korvex_dat";
  WriteBytes(path, "[IniData]\r\nZ1=2\r\nZ2=40\r\nM=5\r\nTypeWorm=ZX\r\n");
  CalcState st;  // as at module load: every field empty
  PrepareStateForNewRun(st);
  const GeomFields f = ReadDataFile(st, path);
  EXPECT_EQ(f.WormTypeItem, -1);
  ASSERT_TRUE(ApplyGeomFields(st, f).InputComplete);
  EXPECT_EQ(st.TypeWorm, TTypeWorm::ZA);
  EXPECT_EQ(st.TypeWormText, "ZA ");

  const GeomResult r = CalcGeometry(st, [](const WormLengthProposal&) { return std::nullopt; });
  ASSERT_TRUE(r.Outcome.Completed());
  RunMode mode{Dir("worm_tas") + "/r.tas", true, false};
  CompleteGeometryRun(st, r, mode, "");
  const ProfileFile back(mode.ResultFileName);
  EXPECT_EQ(back.ReadString("CalcData", "TypeWorm", "?"), "ZA");
  EXPECT_EQ(back.ReadString("IniData", "TypeWorm", "?"), "ZA");

  // A type chosen before stays, text and all.
  st.TypeWorm = TTypeWorm::ZK1;
  st.TypeWormText = "ZK1";
  ApplyGeomFields(st, f);
  EXPECT_EQ(st.TypeWorm, TTypeWorm::ZK1);
  EXPECT_EQ(st.TypeWormText, "ZK1");
}
