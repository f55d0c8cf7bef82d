// The life, duty cycle, peak ratio and worm span in the data file: a file without them reads
// and is written back as before; a file with them keeps them, and an earlier reader's keys stay
// where they stood.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "session/datafile.h"

using namespace korvex;
using korvex::testing::FreshFolder;
using korvex::testing::ReadBytes;

TEST(DataFileLife, AFileWithoutTheNewKeysStaysAsItWas) {
  const std::string dir = FreshFolder("datafile_life_plain");
  const std::string path = dir + "/pair.korvex_dat";
  std::filesystem::copy_file(KORVEX_FIXTURES_DIR "/strength/reference.korvex_dat", path);
  CalcState st;
  ReadDataFile(st, path);
  EXPECT_EQ(st.LifeHours, 0.0);
  EXPECT_EQ(st.DutyMode, 0);
  EXPECT_TRUE(st.DutySteps.empty());
  EXPECT_EQ(st.PeakRatio, 0.0);
  EXPECT_EQ(st.WormSpan, 0.0);
  WriteDataFile(st, path);
  const std::string written = ReadBytes(path);
  for (const char* key : {"LifeHours", "DutyMode", "DutySteps", "PeakRatio", "WormSpan"})
    EXPECT_EQ(written.find(key), std::string::npos) << key;
}

TEST(DataFileLife, TheNewKeysRoundTrip) {
  const std::string dir = FreshFolder("datafile_life_keys");
  const std::string path = dir + "/pair.korvex_dat";
  std::filesystem::copy_file(KORVEX_FIXTURES_DIR "/strength/reference.korvex_dat", path);
  CalcState st;
  ReadDataFile(st, path);
  st.LifeHours = 10000;
  st.DutySteps = "1:0.2;0.6:0.5;0.3:0.3";
  st.PeakRatio = 2.2;
  st.WormSpan = 320;
  WriteDataFile(st, path);
  const std::string written = ReadBytes(path);
  EXPECT_NE(written.find("LifeHours=10000.0\r\n"), std::string::npos);
  EXPECT_NE(written.find("DutySteps=1:0.2;0.6:0.5;0.3:0.3\r\n"), std::string::npos);
  EXPECT_NE(written.find("PeakRatio=2.200\r\n"), std::string::npos);
  EXPECT_NE(written.find("WormSpan=320.000\r\n"), std::string::npos);
  EXPECT_EQ(written.find("DutyMode"), std::string::npos);  // mode 0 is not written
  CalcState back;
  ReadDataFile(back, path);
  EXPECT_EQ(back.LifeHours, 10000);
  EXPECT_EQ(back.DutySteps, "1:0.2;0.6:0.5;0.3:0.3");
  EXPECT_EQ(back.PeakRatio, 2.2);
  EXPECT_EQ(back.WormSpan, 320);
  // Cleared again, a key the file holds is written as "not given" in its place.
  back.LifeHours = 0;
  WriteDataFile(back, path);
  EXPECT_NE(ReadBytes(path).find("LifeHours=0.0\r\n"), std::string::npos);
  CalcState again;
  ReadDataFile(again, path);
  EXPECT_EQ(again.LifeHours, 0.0);
}
