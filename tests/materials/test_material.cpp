#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "materials/material.h"
#include "session/calc_session.h"
#include "session/material_library.h"
#include "support/codepage.h"

using namespace korvex;

namespace {

// The positions of a material text (pieces between "#", empty ones kept).
std::vector<std::string> Positions(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '#') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  EXPECT_TRUE(cur.empty()) << "a material text ends with #";
  return out;
}

const char* const kReferenceText =
    "БрО10Ф1#_#_#45#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#70.000#0.000#0.000#"
    "0.000#200.000#0.000#0.000#0.000#1#_#_#0#_#_#";

}  // namespace

TEST(MaterialText, BuildsTheReferenceText) {
  EXPECT_EQ(BuildMaterialText({.Name = "БрО10Ф1", .Group = 1, .SigmaHd = 200, .SigmaFd = 70, .Hardness = 45}),
            kReferenceText);
  EXPECT_EQ(Positions(kReferenceText).size(), 29u);
}

TEST(MaterialText, PlacesEveryValueAndFillsBlankTexts) {
  const auto p = Positions(BuildMaterialText({.Name = "   ",
                                              .Group = 2,
                                              .SigmaHd = -5,
                                              .SigmaFd = 12.3456,
                                              .Hardness = -3,
                                              .Extra11 = 11.25,
                                              .Extra14 = 14.5,
                                              .Extra21 = 21,
                                              .Extra22 = 22,
                                              .Extra23 = -23}));
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(p[0], "_");
  EXPECT_EQ(p[3], "-3");
  EXPECT_EQ(p[10], "11.250");
  EXPECT_EQ(p[13], "14.500");
  EXPECT_EQ(p[15], "12.346");
  EXPECT_EQ(p[19], "-5.000");
  EXPECT_EQ(p[20], "21.000");
  EXPECT_EQ(p[21], "22.000");
  EXPECT_EQ(p[22], "-23.000");
  EXPECT_EQ(p[23], "2");
  EXPECT_EQ(Positions(BuildMaterialText({.Name = ""}))[0], "_");
}

TEST(MaterialText, ParsesTheReferenceTextBack) {
  MaterialExchange ex;
  ex.Group = 3;
  std::string err;
  ASSERT_TRUE(ParseMaterialText(BuildMaterialText({.Name = "БрО10Ф1",
                                                   .Group = 1,
                                                   .SigmaHd = 200,
                                                   .SigmaFd = 70,
                                                   .Hardness = 45,
                                                   .Extra11 = 11,
                                                   .Extra14 = 14,
                                                   .Extra21 = 21,
                                                   .Extra22 = 22,
                                                   .Extra23 = 23}),
                                ex, err))
      << err;
  EXPECT_EQ(ex.Name, "БрО10Ф1");
  EXPECT_EQ(ex.Hardness, 45);
  EXPECT_DOUBLE_EQ(ex.SigmaHd, 200);
  EXPECT_DOUBLE_EQ(ex.SigmaFd, 70);
  EXPECT_DOUBLE_EQ(ex.Extra11, 11);
  EXPECT_DOUBLE_EQ(ex.Extra14, 14);
  EXPECT_DOUBLE_EQ(ex.Extra21, 21);
  EXPECT_DOUBLE_EQ(ex.Extra22, 22);
  EXPECT_DOUBLE_EQ(ex.Extra23, 23);
  EXPECT_EQ(ex.Group, 1) << "the group comes back from position 24";
}

// Position 24 is read back only when it holds a group 1..3; otherwise the exchange keeps its
// group. Without this a cast iron from a picker would be computed as group 1.
TEST(MaterialText, GroupComesBackFromPosition24OnlyWhenItIsAGroup) {
  const std::string head = "СЧ18#_#_#45#0#0#0#0#0#0#0#0#0#0#0#42.360#0#0#0#70.000#0#0#0#";
  const struct {
    std::string text;
    int expected;  // the exchange starts at group 2
  } cases[] = {
      {head + "3#_#_#0#_#_#", 3},
      {head + "1#_#_#0#_#_#", 1},
      {head + "2#", 2},
      {head + "0#_#_#0#_#_#", 2},
      {head + "4#_#_#0#_#_#", 2},
      {head + "-1#_#_#0#_#_#", 2},
      {head + "2.5#_#_#0#_#_#", 2},
      {head + "три#_#_#0#_#_#", 2},
      {head + "_#_#_#0#_#_#", 2},
      {head, 2},  // no position 24 at all
  };
  for (const auto& c : cases) {
    MaterialExchange ex;
    ex.Group = 2;
    std::string err;
    ASSERT_TRUE(ParseMaterialText(c.text, ex, err)) << c.text << ": " << err;
    EXPECT_EQ(ex.Group, c.expected) << c.text;
    EXPECT_DOUBLE_EQ(ex.SigmaHd, 70) << c.text;
  }
  // A conversion error leaves the group alone too.
  MaterialExchange ex;
  ex.Group = 2;
  std::string err;
  EXPECT_FALSE(ParseMaterialText("СЧ18#_#_#много#0#0#0#0#0#0#0#0#0#0#0#42#0#0#0#70#0#0#0#3#", ex, err));
  EXPECT_EQ(ex.Group, 2);
}

TEST(MaterialText, ParseSkipsEmptyPiecesAndReadsMissingWordsAsZero) {
  MaterialExchange ex;
  ex.SigmaHd = 99;
  ex.SigmaFd = 99;
  std::string err;
  // "##" between values and at the start: the values are neighbouring words; 16 words only.
  ASSERT_TRUE(ParseMaterialText("##Ст45#a#b#44.5#5##6#7#8#9#10#11#12#13#14#15#16.5#", ex, err)) << err;
  EXPECT_EQ(ex.Name, "Ст45");
  EXPECT_EQ(ex.Hardness, 44) << "44.5 rounds to the even neighbour";
  EXPECT_DOUBLE_EQ(ex.Extra11, 11);
  EXPECT_DOUBLE_EQ(ex.Extra14, 14);
  EXPECT_DOUBLE_EQ(ex.SigmaFd, 16.5);
  EXPECT_DOUBLE_EQ(ex.SigmaHd, 0);
  EXPECT_DOUBLE_EQ(ex.Extra23, 0);

  ASSERT_TRUE(ParseMaterialText("", ex, err));
  EXPECT_EQ(ex.Name, "");
  EXPECT_DOUBLE_EQ(ex.SigmaFd, 0);
}

TEST(MaterialText, ANonNumberInANumberPositionIsAConversionError) {
  std::string text = kReferenceText;
  text.replace(text.find("70.000"), 6, "семьдесят");
  MaterialExchange ex;
  ex.Name = "old";
  ex.SigmaFd = 1;
  std::string err;
  EXPECT_FALSE(ParseMaterialText(text, ex, err));
  EXPECT_NE(err.find("16"), std::string::npos) << err;
  EXPECT_NE(err.find("семьдесят"), std::string::npos) << err;
  EXPECT_EQ(ex.Name, "old");
  EXPECT_DOUBLE_EQ(ex.SigmaFd, 1);
  // A text in a position nobody reads is no error.
  std::string other = kReferenceText;
  other.replace(other.find("#0.000#"), 7, "#x#");
  EXPECT_TRUE(ParseMaterialText(other, ex, err)) << err;
}

TEST(MaterialText, HostTextWithoutAPickComesFromTheState) {
  CalcState st;
  st.Mater_Gears = "БрА9Ж3Л";
  st.HRCHB = 280;
  st.Mater_Group = 2;
  st.Sigma_Hd = 180;
  st.Sigma_Fd = 81.5;
  st.Material.PickedText = "left over";
  const auto p = Positions(MaterialTextForHost(st));
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(p[0], "БрА9Ж3Л");
  EXPECT_EQ(p[3], "280");
  EXPECT_EQ(p[23], "2");
  EXPECT_EQ(p[19], "180.000");
  EXPECT_EQ(p[15], "81.500");

  st.Material.PickerUsed = true;
  EXPECT_EQ(MaterialTextForHost(st), "left over");
}

// The whole call through a scripted picker library.
class Picker : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"KORVEX_TEST_PICKER_ANSWER", "KORVEX_TEST_PICKER_LONG", "KORVEX_TEST_PICKER_FLAG"})
      unsetenv(v);
    log_ = std::string(KORVEX_TEST_TMP) + "/strength_picker.log";
    std::filesystem::remove(log_);
    setenv("KORVEX_TEST_PICKER_LOG", log_.c_str(), 1);
    ex_.Name = "БрО10Ф1";
    ex_.Group = 1;
    ex_.Hardness = 45;
    ex_.SigmaHd = 200;
    ex_.SigmaFd = 70;
    ex_.PickVs = 4.25;
    ex_.Mode = 2;
    ex_.Flag = 1;  // left over from an earlier pick
  }
  void Answer(const std::string& utf8, int flag) {
    setenv("KORVEX_TEST_PICKER_ANSWER", Utf8ToCp1251(utf8).c_str(), 1);
    setenv("KORVEX_TEST_PICKER_FLAG", std::to_string(flag).c_str(), 1);
  }
  std::string Log() { return korvex::testing::ReadBytes(log_); }
  void ExpectUnchanged(const MaterialExchange& before) {
    EXPECT_EQ(ex_.Name, before.Name);
    EXPECT_EQ(ex_.Hardness, before.Hardness);
    EXPECT_EQ(ex_.SigmaHd, before.SigmaHd);
    EXPECT_EQ(ex_.SigmaFd, before.SigmaFd);
    EXPECT_EQ(ex_.PickedText, before.PickedText);
    EXPECT_EQ(ex_.PickerUsed, before.PickerUsed);
  }
  std::string log_;
  MaterialExchange ex_;
};

const std::string kPicked =
    "БрА10Ж4Н4Л#_#_#250#0#0#0#0#0#0#1.5#0#0#2.5#0#90.000#0#0#0#230.000#21#22#23#2#_#_#0#_#_#";

TEST_F(Picker, AcceptedPickIsReadIntoTheExchange) {
  Answer(kPicked, 1);
  const PickResult r = PickFromLibrary(ex_, KORVEX_PICKER_DIR);
  ASSERT_EQ(r.status, PickStatus::Accepted) << r.message;
  EXPECT_EQ(r.code(), 1);
  EXPECT_EQ(ex_.Name, "БрА10Ж4Н4Л");
  EXPECT_EQ(ex_.Hardness, 250);
  EXPECT_DOUBLE_EQ(ex_.SigmaHd, 230);
  EXPECT_DOUBLE_EQ(ex_.SigmaFd, 90);
  EXPECT_DOUBLE_EQ(ex_.Extra11, 1.5);
  EXPECT_DOUBLE_EQ(ex_.Extra14, 2.5);
  EXPECT_DOUBLE_EQ(ex_.Extra23, 23);
  EXPECT_EQ(ex_.Group, 2) << "the group of position 24";
  EXPECT_EQ(ex_.PickedText, kPicked);
  EXPECT_FALSE(ex_.PickerUsed) << "set by the window after an accepted pick";

  // The picker got the speed, the mode, a cleared flag and the exchange's text in Windows-1251.
  std::istringstream log(Log());
  std::string vs, mode, flag, text;
  std::getline(log, vs);
  std::getline(log, mode);
  std::getline(log, flag);
  std::getline(log, text);
  EXPECT_EQ(vs, "4.25");
  EXPECT_EQ(mode, "2");
  EXPECT_EQ(flag, "0");
  EXPECT_EQ(text, Utf8ToCp1251(kReferenceText));
}

TEST_F(Picker, AnythingButAnAcceptedTextIsNoPick) {
  const struct {
    const char* what;
    std::string answer;
    int flag;  // -1: the picker leaves the flag alone
  } cases[] = {
      {"refused flag", kPicked, 0},
      {"flag 2", kPicked, 2},
      {"flag untouched", kPicked, -1},
      {"15 characters", "БрО#1#2#3#4#5#6", 1},
      {"short once spaces go", "  Б  р  О  1  0  #  1  #  2  #  3  #  ", 1},
      {"null text", "<null>", 1},
  };
  for (const auto& c : cases) {
    SetUp();
    setenv("KORVEX_TEST_PICKER_ANSWER", c.answer == "<null>" ? "<null>" : Utf8ToCp1251(c.answer).c_str(), 1);
    if (c.flag >= 0) setenv("KORVEX_TEST_PICKER_FLAG", std::to_string(c.flag).c_str(), 1);
    const MaterialExchange before = ex_;
    const PickResult r = PickFromLibrary(ex_, KORVEX_PICKER_DIR);
    EXPECT_EQ(r.status, PickStatus::NoPick) << c.what;
    EXPECT_TRUE(r.message.empty()) << c.what;
    ExpectUnchanged(before);
  }
}

TEST_F(Picker, OverlongTextIsNoPick) {
  setenv("KORVEX_TEST_PICKER_FLAG", "1", 1);
  setenv("KORVEX_TEST_PICKER_LONG", std::to_string(kMaxPickedTextBytes + 1).c_str(), 1);
  EXPECT_EQ(PickFromLibrary(ex_, KORVEX_PICKER_DIR).status, PickStatus::NoPick);
  // At the limit it is a text like any other (a single word here, so it reads as a name).
  setenv("KORVEX_TEST_PICKER_LONG", std::to_string(kMaxPickedTextBytes).c_str(), 1);
  EXPECT_EQ(PickFromLibrary(ex_, KORVEX_PICKER_DIR).status, PickStatus::Accepted);
  EXPECT_EQ(ex_.Name.size(), kMaxPickedTextBytes);
}

TEST_F(Picker, ConversionErrorChangesNothing) {
  std::string bad = kPicked;
  bad.replace(bad.find("230.000"), 7, "много");
  Answer(bad, 1);
  const MaterialExchange before = ex_;
  const PickResult r = PickFromLibrary(ex_, KORVEX_PICKER_DIR);
  EXPECT_EQ(r.status, PickStatus::ConversionError);
  EXPECT_EQ(r.code(), 0);
  EXPECT_NE(r.message.find("много"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("20"), std::string::npos) << r.message;
  ExpectUnchanged(before);
}

TEST_F(Picker, MissingLibraryOrExportIsNoPick) {
  Answer(kPicked, 1);
  // A folder without the library, a library without the export, and relative or empty
  // directories, which must never reach the current directory or the search path.
  const std::string here = KORVEX_TEST_TMP;
  std::filesystem::copy_file(std::string(KORVEX_PICKER_DIR) + "/material.so", here + "/material.so",
                             std::filesystem::copy_options::overwrite_existing);
  for (const std::string& dir : {here + "/no-such-folder", std::string(KORVEX_PICKER_NOSYM_DIR),
                                 std::string("."), std::string(""), std::string("picker")}) {
    const MaterialExchange before = ex_;
    EXPECT_EQ(PickFromLibrary(ex_, dir).status, PickStatus::NoPick) << "'" << dir << "'";
    ExpectUnchanged(before);
  }
  std::filesystem::remove(here + "/material.so");
  EXPECT_FALSE(std::filesystem::exists(log_)) << "no picker may have been called";
}

TEST_F(Picker, MaterialButtonFillsTheExchangeAndTakesThePickBack) {
  CalcState st;
  st.DllDir = std::string(KORVEX_PICKER_DIR) + "/";
  st.Dw1 = 50;
  st.Vw = 11.309932474020213;
  st.Material = ex_;
  st.Material.Extra11 = 5;     // left over from an earlier pick: the button sends zeros
  st.Material.Hardness = 250;  // likewise: the hardness field (45) goes to position 4
  RunMode mode;
  CalcSession session(st, mode);
  StrengthFields fields;
  fields.GroupMaterial = 1;
  fields.Material = "БрО10Ф1";
  fields.SigmaHd = 200;
  fields.SigmaFd = 70;
  fields.HRCHB = 45;
  fields.NVed = 1500;

  Answer(kPicked, 0);  // the user closes the picker without a choice
  EXPECT_EQ(session.PickStrengthMaterial(fields).status, PickStatus::NoPick);
  EXPECT_FALSE(st.Material.PickerUsed);
  EXPECT_EQ(fields.Material, "БрО10Ф1");
  EXPECT_EQ(st.NVed, 1500);
  std::istringstream log(Log());
  std::string vs, mode2, flag, text;
  std::getline(log, vs);
  std::getline(log, mode2);
  std::getline(log, flag);
  std::getline(log, text);
  EXPECT_NEAR(std::stod(vs), 4.00476, 5e-6);
  EXPECT_EQ(mode2, "2");
  EXPECT_EQ(text, Utf8ToCp1251(kReferenceText));

  Answer(kPicked, 1);
  fields.NVed = 0;
  const PickResult r = session.PickStrengthMaterial(fields);
  EXPECT_EQ(r.code(), 1);
  EXPECT_TRUE(st.Material.PickerUsed);
  EXPECT_EQ(fields.GroupMaterial, 2) << "the picked text's group replaces the field's 1";
  EXPECT_EQ(fields.Material, "БрА10Ж4Н4Л");
  EXPECT_DOUBLE_EQ(fields.SigmaHd, 230);
  EXPECT_DOUBLE_EQ(fields.SigmaFd, 90);
  EXPECT_EQ(r.picked.Group, 2);
  EXPECT_EQ(r.picked.Name, "БрА10Ж4Н4Л");
  EXPECT_EQ(Log().substr(0, 2), "0\n") << "a worm speed of 0 hands the picker a sliding speed of 0";
  EXPECT_EQ(MaterialTextForHost(st), kPicked);
}

// A picker given in the process answers through the same step: a cancelled one changes nothing
// but the flag, an accepted one sets PickerUsed.
TEST(MaterialStep, PickerCallbackIsTheOnlyWayIn) {
  CalcState st;
  RunMode mode;
  CalcSession session(st, mode);
  MaterialRequest request;
  request.current = {1, "БрО10Ф1", 200, 70};
  request.Hardness = 45;
  request.Vs = 3.5;
  int calls = 0;
  const PickResult none = session.PickMaterial(request, [&](MaterialExchange& ex) {
    ++calls;
    EXPECT_EQ(ex.Name, "БрО10Ф1");
    EXPECT_EQ(ex.Hardness, 45);
    EXPECT_EQ(ex.PickVs, 3.5);
    EXPECT_EQ(ex.Mode, 2);
    return PickResult{};
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(none.status, PickStatus::NoPick);
  EXPECT_FALSE(st.Material.PickerUsed);

  const PickResult taken = session.PickMaterial(
      request, [](MaterialExchange& ex) { return AcceptPickedText(ex, 1, Utf8ToCp1251(kPicked)); });
  EXPECT_EQ(taken.status, PickStatus::Accepted);
  EXPECT_TRUE(st.Material.PickerUsed);
  EXPECT_EQ(taken.picked.Name, "БрА10Ж4Н4Л");
  EXPECT_EQ(taken.picked.Group, 2);
  EXPECT_DOUBLE_EQ(taken.picked.SigmaHd, 230);
  EXPECT_EQ(st.Material.PickedText, kPicked);
}
