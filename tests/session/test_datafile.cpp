#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "geometry/geometry_inputs.h"
#include "session/datafile.h"
#include "support/errors.h"

using namespace korvex;

namespace {

std::string TmpPath(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/" + name; }

using korvex::testing::ReadBytes;
using korvex::testing::WriteBytes;

// Non-empty lines of a file written with CRLF.
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes = ReadBytes(path), cur;
  for (char c : bytes) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      if (!cur.empty()) lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The state as the main window's creation leaves it.
CalcState FreshState() {
  CalcState st;
  PrepareStateForNewRun(st);
  return st;
}

// Reads a file into a fresh state and copies the fields into it as the geometry window does.
CalcState ReadIntoFreshState(const std::string& path, GeomFields* fields = nullptr) {
  CalcState st = FreshState();
  GeomFields f = ReadDataFile(st, path);
  EXPECT_TRUE(ApplyGeomFields(st, f).Copied);
  if (fields) *fields = f;
  return st;
}

}  // namespace

// A new calculation written with its defaults: every key, in order, with its width and decimals.
TEST(DataFileWrite, NewCalculationLayout) {
  CalcState st = FreshState();
  ASSERT_TRUE(ApplyGeomFields(st, NewCalculationFields()).Copied);
  const std::string path = TmpPath("new.korvex_dat");
  std::filesystem::remove(path);
  WriteDataFile(st, path);
  EXPECT_FALSE(st.FieldLoading);

  const std::vector<std::string> expected = {"[IniData]",
                                             "VariantCalc=vcX",
                                             "Z1=1",
                                             "Z2=0",
                                             "M=2.00",
                                             "Q=10.000",
                                             "X=0.000",
                                             "TypeWorm=ZA",
                                             "TypeMach=tmToch",
                                             "Alfx=20.000000",
                                             "Ha=1.000",
                                             "S=1.571",
                                             "C2=0.200",
                                             "Rof1=0.300",
                                             "DegreeOfAccuracy_1=7-C",
                                             "DegreeOfAccuracy_2=7-C",
                                             "[IniStrengthData]",
                                             "Mater_Group=1",
                                             "Mater_Gears=",
                                             "Sigma_Hd=0.000",
                                             "Sigma_Fd=0.000",
                                             "HRCHB=45",
                                             "Th=0.000",
                                             "NVed=0.000",
                                             "[IniResourceData]",
                                             "Type_Cooling=thByArtificialCooling",
                                             "Gr=0.000",
                                             "Kpd_Op=0.990",
                                             "Mark_Oil=",
                                             "Gm=0.000",
                                             "Kt=17.500",
                                             "Ssv=0.000",
                                             "T0=20.000",
                                             "Vt50=0.000",
                                             "Vt100=0.000",
                                             "rVt50=0.000",
                                             "rVt100=0.000",
                                             "DVent=0.000",
                                             "SVent=0.000"};
  EXPECT_EQ(FileLines(path), expected);
  EXPECT_NE(ReadBytes(path).find("Z1=1\r\n"), std::string::npos) << "lines end with CRLF";
}

// Write then read for every variant, worm type and machining type: the state after reading and
// copying the fields equals the state that was written.
TEST(DataFileRoundTrip, EveryVariantWormTypeAndMachining) {
  const std::string path = TmpPath("roundtrip.korvex_dat");
  int n = 0;
  for (TVariantCalc variant : {TVariantCalc::vcX, TVariantCalc::vcAw}) {
    for (int worm = 0; worm < 7; ++worm) {
      for (int mach = 0; mach < 3; ++mach, ++n) {
        SCOPED_TRACE("variant " + std::to_string(int(variant)) + " worm " + std::to_string(worm) + " mach " +
                     std::to_string(mach));
        CalcState st = FreshState();
        st.VariantCalc = variant;
        GeomFields f = NewCalculationFields();
        f.Z1 = 1 + n % 4;
        f.Z2 = 28 + n;
        f.ModuleItem = -1;
        f.ModuleText = n % 2 ? "6.30" : "3.5";
        f.Q = FieldValueAsShown(kLimitsQ, 8 + 0.125 * n);
        f.WormTypeItem = worm;
        f.MachiningItem = mach;
        f.ShiftOrCentreDistance =
            FieldValueAsShown(kLimitsShiftOrCentreDistance,
                              variant == TVariantCalc::vcX ? -0.5 + 0.125 * (n % 9) : 100 + 1.5 * n);
        f.AlfDeg = 15 + n % 20;
        f.AlfMin = n % 60;
        f.AlfSec = (7 * n) % 60;
        f.Ha = FieldValueAsShown(kLimitsHa, 0.8 + 0.05 * (n % 5));
        f.S = FieldValueAsShown(kLimitsS, 1.414 + 0.001 * n);
        f.Rof = 0.25;
        f.C = FieldValueAsShown(kLimitsC, 0.125 + 0.001 * n);
        f.Accuracy1 = n % 2 ? "8-7-6-Ba" : "7-C";
        f.Accuracy2 = "9-B";
        ASSERT_TRUE(ApplyGeomFields(st, f).Copied);
        st.SubjectCalc = "Редуктор " + std::to_string(n) + "\r\nвторая строка";
        st.Mater_Group = 1 + n % 3;
        st.Mater_Gears = "БрО10Ф1";
        st.Sigma_Hd = 180.5 + n;
        st.Sigma_Fd = 62.25;
        st.HRCHB = 40 + n;
        st.Th = 1234.567;
        st.NVed = 1450;
        st.Type_Cooling =
            n % 2 ? TTypeCooling::thWithoutArtificialCooling : TTypeCooling::thByArtificialCooling;
        st.Gr = 85;
        st.Kpd_Op = 0.98;
        st.Mark_Oil = "И-40А";
        st.Gm = 4.5;
        st.Kt = 15 + n;
        st.Ssv = 1.25;
        st.T0 = 25;
        st.Vt50 = 61;
        st.Vt100 = 9.5;
        st.rVt50 = 60.125;
        st.rVt100 = 9.75;
        st.DVent = 160;
        st.SVent = 0.375;

        std::filesystem::remove(path);
        WriteDataFile(st, path);
        GeomFields back;
        CalcState rd = ReadIntoFreshState(path, &back);

        EXPECT_EQ(back.WormTypeItem, worm);
        EXPECT_EQ(back.MachiningItem, mach);
        EXPECT_EQ(rd.VariantCalc, st.VariantCalc);
        EXPECT_FALSE(rd.VariantPending);
        EXPECT_EQ(rd.Z1, st.Z1);
        EXPECT_EQ(rd.Z2, st.Z2);
        EXPECT_EQ(rd.M, st.M);
        EXPECT_EQ(rd.Q, st.Q);
        if (variant == TVariantCalc::vcX) {
          EXPECT_EQ(rd.X, st.X);
        } else {
          EXPECT_EQ(rd.Aw, st.Aw);
        }
        EXPECT_EQ(back.AlfDeg, f.AlfDeg);
        EXPECT_EQ(back.AlfMin, f.AlfMin);
        EXPECT_EQ(back.AlfSec, f.AlfSec);
        EXPECT_EQ(rd.Alfx, st.Alfx);
        EXPECT_EQ(rd.Ha, st.Ha);
        EXPECT_EQ(rd.S, st.S);
        EXPECT_EQ(rd.C2, st.C2);
        EXPECT_EQ(rd.Rof1, st.Rof1);
        EXPECT_EQ(rd.TypeWorm, TTypeWorm(worm));
        EXPECT_EQ(rd.TypeWormText, st.TypeWormText);
        EXPECT_EQ(rd.TypeMach, st.TypeMach);
        EXPECT_EQ(rd.TypeMachining, st.TypeMachining);
        EXPECT_EQ(rd.DegreeOfAccuracy_1, st.DegreeOfAccuracy_1);
        EXPECT_EQ(rd.AccuracyWorm, st.AccuracyWorm);
        EXPECT_EQ(rd.DegreeOfAccuracy_2, st.DegreeOfAccuracy_2);
        EXPECT_EQ(rd.SubjectCalc, st.SubjectCalc);
        EXPECT_EQ(rd.Mater_Group, st.Mater_Group);
        EXPECT_EQ(rd.Mater_Gears, st.Mater_Gears);
        EXPECT_EQ(rd.Sigma_Hd, st.Sigma_Hd);
        EXPECT_EQ(rd.Sigma_Fd, st.Sigma_Fd);
        EXPECT_EQ(rd.HRCHB, st.HRCHB);
        EXPECT_EQ(rd.Th, st.Th);
        EXPECT_EQ(rd.NVed, st.NVed);
        EXPECT_EQ(rd.Type_Cooling, st.Type_Cooling);
        EXPECT_EQ(rd.Mark_Oil, st.Mark_Oil);
        for (auto m : {&CalcState::Gr, &CalcState::Kpd_Op, &CalcState::Gm, &CalcState::Kt, &CalcState::Ssv,
                       &CalcState::T0, &CalcState::Vt50, &CalcState::Vt100, &CalcState::rVt50,
                       &CalcState::rVt100, &CalcState::DVent, &CalcState::SVent}) {
          EXPECT_EQ(rd.*m, st.*m);
        }
      }
    }
  }
}

// A module typed with three decimals (standard modules below 1 mm) keeps them in the file;
// the standard two-decimal modules keep their two.
TEST(DataFileRoundTrip, ModuleKeepsTheDecimalsItNeeds) {
  const std::string path = TmpPath("module.korvex_dat");
  for (auto [text, written] : std::vector<std::pair<std::string, std::string>>{
           {"5", "M=5.00"},
           {"3.15", "M=3.15"},
           {"0.315", "M=0.315"},
           {"1.125", "M=1.125"},
           // five and six decimals are kept too; beyond six the value is cut to six
           {"0.12345", "M=0.12345"},
           {"0.123456", "M=0.123456"},
           {"0.1234567", "M=0.123457"}}) {
    CalcState st = FreshState();
    GeomFields f = NewCalculationFields();
    f.ModuleText = text;
    ApplyGeomFields(st, f);
    std::filesystem::remove(path);
    WriteDataFile(st, path);
    const auto lines = FileLines(path);
    EXPECT_NE(std::find(lines.begin(), lines.end(), written), lines.end()) << text;
    if (text != "0.1234567") {
      EXPECT_EQ(ReadIntoFreshState(path).M, st.M) << text;
    }
  }
}

// A module of more than six decimals in a hand-edited file is written rounded to six, in the
// shortest of the forms above, and the next save writes the same line.
TEST(DataFileRoundTrip, ModuleOfManyDecimalsSettlesOnTheFirstSave) {
  const std::string in = TmpPath("module_long.korvex_dat");
  const std::string once = TmpPath("module_once.korvex_dat");
  const std::string twice = TmpPath("module_twice.korvex_dat");
  for (auto [line, written] : std::vector<std::pair<std::string, std::string>>{
           {"M=5.000000004", "M=5.00"},
           {"M=1.1234567", "M=1.123457"},
           {"M=0.3150000001", "M=0.315"},
           // rounded to six decimals, then written in the shortest form: four and five decimals
           {"M=0.1234500001", "M=0.12345"},
           {"M=0.1234000004", "M=0.1234"}}) {
    WriteBytes(in, "[IniData]\r\n" + line + "\r\n");
    std::filesystem::remove(once);
    std::filesystem::remove(twice);
    CalcState st = ReadIntoFreshState(in);
    WriteDataFile(st, once);
    CalcState again = ReadIntoFreshState(once);
    WriteDataFile(again, twice);
    const auto lines = FileLines(once);
    EXPECT_NE(std::find(lines.begin(), lines.end(), written), lines.end()) << line;
    EXPECT_EQ(FileLines(twice), lines) << line;
  }
}

// What the reader puts into the module list and the state.
TEST(DataFileRead, ModuleTextAndListItem) {
  struct Case {
    const char* line;  // nullptr: key missing
    const char* text;
    int item;
    double m;
  } cases[] = {
      {"M=3.15", "3.15", 5, 3.15}, {"M=3.150", "3.15", 5, 3.15}, {"M=5", "5.00", 7, 5},
      {"M=3.2", "3.2", -1, 3.2},   {"M=2,5", "2.50", 4, 2.5},    {nullptr, "2.00", 3, 2},
      {"M=abc", "", 15, 0},  // reads as 0, which is the value of the empty item
  };
  const std::string path = TmpPath("module_read.korvex_dat");
  for (const Case& c : cases) {
    WriteBytes(path, std::string("[IniData]\r\n") + (c.line ? std::string(c.line) + "\r\n" : ""));
    CalcState st = FreshState();
    GeomFields f = ReadDataFile(st, path);
    EXPECT_EQ(f.ModuleText, c.text) << (c.line ? c.line : "missing");
    EXPECT_EQ(f.ModuleItem, c.item) << (c.line ? c.line : "missing");
    EXPECT_EQ(st.M, c.m) << (c.line ? c.line : "missing");
  }
}

// The profile angle is split into the three fields through their limits (10..40, 0..60, 0..60),
// each part taken from what the previous field shows.
TEST(DataFileRead, ProfileAngleSplit) {
  struct Case {
    const char* value;
    double deg, min, sec;
  } cases[] = {
      {"14.500000", 14, 30, 0}, {"20", 20, 0, 0},  {"20.333333", 20, 20, 0}, {"11.309932", 11, 18, 36},
      {"45", 40, 60, 60},       {"5.5", 10, 0, 0}, {"x", 10, 0, 0},
  };
  const std::string path = TmpPath("angle.korvex_dat");
  for (const Case& c : cases) {
    WriteBytes(path, std::string("[IniData]\r\nAlfx=") + c.value + "\r\n");
    CalcState st = FreshState();
    GeomFields f = ReadDataFile(st, path);
    EXPECT_EQ(f.AlfDeg, c.deg) << c.value;
    EXPECT_EQ(f.AlfMin, c.min) << c.value;
    EXPECT_EQ(f.AlfSec, c.sec) << c.value;
  }
}

// A hand-edited file: other letter case, keys out of order, comma decimals, a missing section,
// values that are not numbers.
TEST(DataFileRead, HandEditedFile) {
  const std::string path = TmpPath("hand.korvex_dat");
  WriteBytes(path,
             "; edited by hand\r\n"
             "[subjectcalc]\r\n"
             "S3=third\r\n"
             "s1=first\r\n"
             "[INIDATA]\r\n"
             "typemach=TMFREZ\r\n"
             "TYPEWORM=zn1\r\n"
             "q=12,5\r\n"
             "z2=41\r\n"
             "Z1=2\r\n"
             "m=4,00\r\n"
             "VariantCalc=VCAW\r\n"
             "x=0,25\r\n"
             "Aw=999\r\n"
             "Ha=abc\r\n"
             "S=1e999\r\n"
             "C2=0.2.5\r\n"
             "Alfx=20,5\r\n"
             "degreeofaccuracy_1=  8-B \r\n"
             "[IniStrengthData]\r\n"
             "HRCHB=4x5\r\n"
             "Mater_Group=2.0\r\n"
             "Sigma_Hd=210,5\r\n");
  CalcState st = FreshState();  // Kpd_Op 0.99, Kt 17.5, T0 20 after the reset
  st.VariantCalc = TVariantCalc::vcAw;
  GeomFields f = ReadDataFile(st, path);
  EXPECT_FALSE(st.FieldLoading);
  EXPECT_FALSE(st.VariantPending);
  EXPECT_EQ(st.SubjectCalc, "third\r\nfirst") << "file order, key names not interpreted";
  EXPECT_EQ(f.SubjectText, st.SubjectCalc);
  EXPECT_EQ(st.VariantCalc, TVariantCalc::vcAw) << "VCAW is not a variant name: the variant stays";
  EXPECT_EQ(f.MachiningItem, 0) << "TMFREZ is not tmFrez";
  EXPECT_EQ(f.WormTypeItem, 2) << "worm type compares without regard to case";
  EXPECT_EQ(f.Q, 12.5);
  EXPECT_EQ(f.Z1, 2);
  EXPECT_EQ(f.Z2, 41);
  EXPECT_EQ(f.ModuleItem, 6);
  EXPECT_EQ(f.ShiftOrCentreDistance, 999) << "variant vcAw reads Aw into field 7";
  EXPECT_EQ(f.Ha, 0);
  EXPECT_EQ(f.S, 0) << "a value too large to hold reads as 0";
  EXPECT_EQ(f.C, 0);
  EXPECT_EQ(f.AlfDeg, 20);
  EXPECT_EQ(f.AlfMin, 30);
  EXPECT_EQ(f.Rof, 0.3) << "missing key: default";
  EXPECT_EQ(f.Accuracy2, "7-C");
  EXPECT_EQ(st.HRCHB, 45) << "an integer that does not convert gives its default";
  EXPECT_EQ(st.Mater_Group, 1);
  EXPECT_EQ(st.Sigma_Hd, 210.5);
  EXPECT_EQ(st.Kpd_Op, 0);
  EXPECT_EQ(st.Kt, 0);
  EXPECT_EQ(st.T0, 0);
  EXPECT_EQ(st.DVent, 0);
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thByArtificialCooling);

  ApplyGeomFields(st, f);
  EXPECT_EQ(st.DegreeOfAccuracy_1, "8-B") << "the designation is stored trimmed";
  EXPECT_EQ(st.TypeWormText, "ZN1");
}

// A missing file reads as a file without keys.
TEST(DataFileRead, MissingFileGivesDefaults) {
  CalcState st = FreshState();
  st.SubjectCalc = "old";
  GeomFields f = ReadDataFile(st, TmpPath("no-such-dir/none.korvex_dat"));
  EXPECT_EQ(f.Z1, 0);
  EXPECT_EQ(f.Z2, 0);
  EXPECT_EQ(f.ModuleText, "2.00");
  EXPECT_EQ(f.Q, 10);
  EXPECT_EQ(f.S, 1.571);
  EXPECT_EQ(f.WormTypeItem, 0);
  EXPECT_EQ(f.Accuracy1, "7-C");
  EXPECT_EQ(st.SubjectCalc, "");
  EXPECT_EQ(st.Mater_Group, 1);
  EXPECT_EQ(st.HRCHB, 45);
  EXPECT_EQ(st.Type_Cooling, TTypeCooling::thByArtificialCooling);
  EXPECT_EQ(st.Kt, 0);
}

// Variant by centre distance written over a file from the shift variant keeps the old X; the
// reader takes Aw.
TEST(DataFileWrite, VariantKeyOfTheOtherVariantStays) {
  const std::string path = TmpPath("variant.korvex_dat");
  std::filesystem::remove(path);
  CalcState st = FreshState();
  GeomFields f = NewCalculationFields();
  f.Z2 = 40;
  f.ShiftOrCentreDistance = 0.5;
  ApplyGeomFields(st, f);
  WriteDataFile(st, path);
  st.VariantCalc = TVariantCalc::vcAw;
  f.ShiftOrCentreDistance = 121.5;
  ApplyGeomFields(st, f);
  WriteDataFile(st, path);

  const auto lines = FileLines(path);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "X=0.500"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Aw=121.500"), lines.end());
  GeomFields back;
  ReadIntoFreshState(path, &back);
  EXPECT_EQ(back.ShiftOrCentreDistance, 121.5);
}

// The subject section is rewritten whole: a shorter text leaves no surplus keys; an empty
// text leaves no section.
TEST(DataFileWrite, SubjectSectionRewrittenWhole) {
  const std::string path = TmpPath("subject.korvex_dat");
  std::filesystem::remove(path);
  CalcState st = FreshState();
  st.SubjectCalc = "one\r\ntwo\r\nthree";
  WriteDataFile(st, path);
  auto lines = FileLines(path);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "S3=three"), 1);

  st.SubjectCalc = "only";
  WriteDataFile(st, path);
  lines = FileLines(path);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "S1=only"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("S2=", 0) == 0; }), 0);

  st.SubjectCalc.clear();
  WriteDataFile(st, path);
  lines = FileLines(path);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[SubjectCalc]"), 0);
}

// The file is Windows-1251 on disk: Russian subject lines written by another program read back
// as the same text, and the writer puts the same bytes on disk.
TEST(DataFileCodePage, Windows1251AtTheEdge) {
  // "Редуктор РЧУ-125" and "Привод конвейера" in Windows-1251.
  const std::string line1 = "\xD0\xE5\xE4\xF3\xEA\xF2\xEE\xF0 \xD0\xD7\xD3-125";
  const std::string line2 = "\xCF\xF0\xE8\xE2\xEE\xE4 \xEA\xEE\xED\xE2\xE5\xE9\xE5\xF0\xE0";
  const std::string path = TmpPath("cp1251.korvex_dat");
  WriteBytes(path, "[SubjectCalc]\r\nS1=" + line1 + "\r\nS2=" + line2 +
                       "\r\n[IniStrengthData]\r\nMater_Gears=\xC1\xF0\xCE\x31\x30\xD4\x31\r\n");
  CalcState st = FreshState();
  ReadDataFile(st, path);
  EXPECT_EQ(st.SubjectCalc, "Редуктор РЧУ-125\r\nПривод конвейера");
  EXPECT_EQ(st.Mater_Gears, "БрО10Ф1");

  const std::string out = TmpPath("cp1251_out.korvex_dat");
  std::filesystem::remove(out);
  WriteDataFile(st, out);
  const std::string bytes = ReadBytes(out);
  EXPECT_NE(bytes.find("S1=" + line1 + "\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("S2=" + line2 + "\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\xD0\xA0"), std::string::npos) << "no UTF-8 on disk";
}

// A file that cannot be written raises "Unable to write to %s"; the field-loading flag is
// cleared all the same.
TEST(DataFileWrite, UnwritablePathRaisesWriteError) {
  CalcState st = FreshState();
  const std::string path = TmpPath("no-such-dir/x.korvex_dat");
  try {
    WriteDataFile(st, path);
    FAIL() << "no error raised";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  EXPECT_FALSE(st.FieldLoading);
}

// The copy of the fields into the state (the geometry window's ReadInputs).
TEST(GeomFieldsCopy, CopiesAndDecidesPageComplete) {
  CalcState st = FreshState();
  GeomFields f = NewCalculationFields();
  f.Z2 = 40;
  f.ModuleText = "5.00";
  f.AlfDeg = 20;
  f.AlfMin = 30;
  f.WormTypeItem = 1;
  f.MachiningItem = 2;
  f.ShiftOrCentreDistance = -0.7;
  ReadInputsResult r = ApplyGeomFields(st, f);
  EXPECT_TRUE(r.InputComplete);
  EXPECT_EQ(st.Alfx, 20.5);
  EXPECT_EQ(st.M, 5);
  EXPECT_EQ(st.X, -0.7);
  EXPECT_EQ(st.TypeWormText, "ZI ");
  EXPECT_EQ(st.TypeMach, TTypeMach::tmShlif);
  EXPECT_EQ(st.TypeMachining, "шлифование");

  // Field 7 follows the variant; no selected item leaves type and machining as they were.
  st.VariantCalc = TVariantCalc::vcAw;
  f.ShiftOrCentreDistance = 125;
  f.WormTypeItem = -1;
  f.MachiningItem = -1;
  ApplyGeomFields(st, f);
  EXPECT_EQ(st.Aw, 125);
  EXPECT_EQ(st.X, -0.7);
  EXPECT_EQ(st.TypeWorm, TTypeWorm::ZI);
  EXPECT_EQ(st.TypeMach, TTypeMach::tmShlif);

  // An invalid designation is reported and keeps the stored one.
  f.Accuracy1 = "13-Q";
  r = ApplyGeomFields(st, f);
  EXPECT_FALSE(r.Accuracy1Valid);
  EXPECT_EQ(st.DegreeOfAccuracy_1, "7-C");

  // Nothing is copied while fields are being loaded.
  st.FieldLoading = true;
  f.Z2 = 77;
  EXPECT_FALSE(ApplyGeomFields(st, f).Copied);
  EXPECT_EQ(st.Z2, 40);
}

TEST(GeomFieldsCopy, IncompletePage) {
  struct Case {
    const char* what;
    void (*edit)(GeomFields&);
  } cases[] = {
      {"Z1 = 0", [](GeomFields& f) { f.Z1 = 0; }},
      {"Z2 = 0 (defaults)", [](GeomFields& f) { f.Z2 = 0; }},
      {"Z1 negative from a file", [](GeomFields& f) { f.Z1 = -2; }},
      {"empty module item", [](GeomFields& f) { f.ModuleText = ""; }},
      {"module not a number", [](GeomFields& f) { f.ModuleText = "abc"; }},
      {"negative module", [](GeomFields& f) { f.ModuleText = "-5"; }},
      {"Q = 0", [](GeomFields& f) { f.Q = 0; }},
      {"negative Q", [](GeomFields& f) { f.Q = -10; }},
      {"Ha = 0", [](GeomFields& f) { f.Ha = 0; }},
      {"negative S", [](GeomFields& f) { f.S = -1.571; }},
      {"45 degrees", [](GeomFields& f) { f.AlfDeg = 45; }},
      {"61 minutes", [](GeomFields& f) { f.AlfMin = 61; }},
      {"negative seconds", [](GeomFields& f) { f.AlfSec = -1; }},
  };
  for (const Case& c : cases) {
    CalcState st = FreshState();
    GeomFields f = NewCalculationFields();
    f.Z2 = 40;
    ASSERT_TRUE(ApplyGeomFields(st, f).InputComplete);
    c.edit(f);
    EXPECT_FALSE(ApplyGeomFields(st, f).InputComplete) << c.what;
  }
  // A negative shift coefficient and a zero clearance coefficient are allowed.
  CalcState st = FreshState();
  GeomFields f = NewCalculationFields();
  f.Z2 = 40;
  f.ShiftOrCentreDistance = -1;
  f.C = 0;
  EXPECT_TRUE(ApplyGeomFields(st, f).InputComplete);
}

// A numeric field of 3 decimals shows and reads back its value rounded; the limits clamp.
TEST(GeomFieldsCopy, FieldValueAsShown) {
  EXPECT_EQ(FieldValueAsShown(kLimitsB, 61.2045), 61.205);
  EXPECT_EQ(FieldValueAsShown(kLimitsS, kThicknessZI), 1.414);
  EXPECT_EQ(FieldValueAsShown(kLimitsS, kThicknessOther), 1.571);
  EXPECT_EQ(FieldValueAsShown(kLimitsQ, -0.0004), 0);
  EXPECT_EQ(FieldValueAsShown(kLimitsAlfDeg, 45), 40);
  EXPECT_EQ(FieldValueAsShown(kLimitsAlfDeg, 3), 10);
  EXPECT_EQ(FieldValueAsShown(kLimitsQ, NAN), 0);
  EXPECT_EQ(FieldTextFor(kLimitsQ, 12.5), "12.5");

  GeomFields f = NewCalculationFields();
  ChooseWormType(f, int(TTypeWorm::ZI));
  EXPECT_EQ(f.S, 1.414);
  EXPECT_EQ(f.Rof, 0.2);
  ChooseWormType(f, 6);
  EXPECT_EQ(f.S, 1.571);
  EXPECT_EQ(f.Rof, 0.3);
}

// Writing into an existing file replaces known keys where they stand and leaves sections and
// keys the writer does not know as they are.
TEST(DataFileWrite, ForeignSectionsAndKeysStay) {
  const std::string path = TmpPath("foreign.korvex_dat");
  WriteBytes(path, "[CalcData]\r\nD1=50.000\r\n[IniData]\r\nZ2=99\r\nCustom=kept\r\n");
  CalcState st = FreshState();
  GeomFields f = NewCalculationFields();
  f.Z2 = 40;
  ApplyGeomFields(st, f);
  WriteDataFile(st, path);
  const auto lines = FileLines(path);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "[CalcData]");
  EXPECT_EQ(lines[1], "D1=50.000");
  EXPECT_EQ(lines[2], "[IniData]");
  EXPECT_EQ(lines[3], "Z2=40");
  EXPECT_EQ(lines[4], "Custom=kept");
  EXPECT_EQ(lines[5], "VariantCalc=vcX");
}

// The keys a data file may carry, as korvex-calc --set names them: a subject line is "S" and its
// number, never the bare "S" (which is a key of IniData only); names compare without case.
TEST(DataFileKeys, SubjectLinesAndKeysByName) {
  struct Case {
    const char* section;
    const char* key;
    bool known;
  };
  const Case cases[] = {
      {"SubjectCalc", "S1", true},
      {"subjectcalc", "s12", true},
      {"SubjectCalc", "S", false},
      {"SubjectCalc", "S1x", false},
      {"SubjectCalc", "1", false},
      {"SubjectCalc", "", false},
      {"SubjectCalc", "T1", false},
      {"IniData", "S", true},
      {"inidata", "m", true},
      {"IniData", "", false},
      {"", "M", false},
      {"IniData", "S1", false},
  };
  for (const Case& c : cases) {
    const DataKey* k = FindDataKey(c.section, c.key);
    EXPECT_EQ(k != nullptr, c.known) << c.section << "." << c.key;
  }
  EXPECT_EQ(FindDataKey("SubjectCalc", "S7")->kind, DataKeyKind::Text);
  EXPECT_EQ(FindDataKey("IniData", "S")->kind, DataKeyKind::Real);
}

// A negative life, peak ratio or worm span in a hand-edited file reads as "not given" (0), as a
// text that is not a number does; a positive one is kept.
TEST(DataFileKeys, NegativeLifePeakAndSpanReadAsNotGiven) {
  const std::string path = TmpPath("negative_life.korvex_dat");
  for (const auto& [value, kept] :
       std::vector<std::pair<std::string, double>>{{"-2", 0}, {"-0.001", 0}, {"abc", 0}, {"2.5", 2.5}}) {
    WriteBytes(path, "[IniStrengthData]\r\nLifeHours=" + value + "\r\nPeakRatio=" + value +
                         "\r\n[IniResourceData]\r\nWormSpan=" + value + "\r\n");
    CalcState st = ReadIntoFreshState(path);
    EXPECT_EQ(st.LifeHours, kept) << value;
    EXPECT_EQ(st.PeakRatio, kept) << value;
    EXPECT_EQ(st.WormSpan, kept) << value;
  }
}
