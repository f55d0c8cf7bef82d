// The reader's preview in the core: every coded value a data file stores is shown under its
// meaning, and a bare file name is looked for in the module's directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/data_preview.h"

namespace korvex {
namespace {

TEST(DataPreview, CodedValuesShowTheirMeaning) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"VariantCalc=vcAw", "Вариант расчета", "По межосевому расстоянию"},
      {"VariantCalc=vcX", "Вариант расчета", "По коэффициенту смещения червяка"},
      {"TypeMach=tmToch", "Вид обработки червяка", "точение"},
      {"TypeMach=tmFrez", "Вид обработки червяка", "фрезерование"},
      {"TypeMach=tmShlif", "Вид обработки червяка", "шлифование"},
      {"TypeMach=tmOther", "Вид обработки червяка", "tmOther"},
      {"TypeWorm=ZI", "Вид червяка", "ZI"},
      {"Type_Cooling=thByArtificialCooling", "Режим работы передачи", "С искусcтвенным охлаждением"},
      {"Type_Cooling=thWithoutArtificialCooling", "Режим работы передачи", "Без искусcтвенного охлаждения"},
  };
  for (const Case& c : cases) {
    const std::vector<TPreviewRecord> rows = BuildDataPreview({"[IniData]", c.line});
    ASSERT_EQ(rows.size(), 2u) << c.line;
    EXPECT_EQ(rows[1], (TPreviewRecord{1, c.name, c.value})) << c.line;
  }

  // The grid is sized for every meaning a value can have.
  bool machining = false, cooling = false;
  for (const PreviewDescription& d : PreviewDescriptions()) {
    machining |= d.Value && d.Text == "фрезерование";
    cooling |= d.Value && d.Text == "Без искусcтвенного охлаждения";
  }
  EXPECT_TRUE(machining);
  EXPECT_TRUE(cooling);
}

TEST(DataPreview, BareNameIsTakenFromTheModuleDirectory) {
  CalcState st;
  st.DllDir = "modules/korvex/";
  st.DataFileName = "Default.korvex_dat";
  EXPECT_EQ(ReaderFileName(st), "modules/korvex/Default.korvex_dat");
  st.DataFileName = "data/pair.korvex_dat";
  EXPECT_EQ(ReaderFileName(st), "data/pair.korvex_dat");
  st.DataFileName = "/home/a/pair.korvex_dat";
  EXPECT_EQ(ReaderFileName(st), "/home/a/pair.korvex_dat");
}

}  // namespace
}  // namespace korvex
