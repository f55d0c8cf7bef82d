#include <gtest/gtest.h>

#include <stdexcept>

#include "data/value_table.h"

using namespace korvex;

TEST(ValueTable, FormatsGiveTheTextsOfTheOutputs) {
  const struct {
    ValueFormat format;
    ValueReading reading;
    std::string text;
  } cases[] = {
      {kInt, 40, "40"},
      {kFixed3, 125.0, "125.000"},
      {kFixed3, 7, "7.000"},  // an integer prints as a real where the format asks for one
      {FixedFormat(0), 109.6, "110"},
      {FixedFormat(1), -1.0, "-1.0"},
      {FixedFormat(6, 10), 20.0, "20.000000"},
      {kDms, 11.309932474020213, " 11°18'35\""},
      {kDmsTrimmed, 11.309932474020213, "11°18'35\""},
      {kDmsDegrees, 51.500049590752141, "51°30'00\" (51.500°)"},
      {kText, std::string("ZA "), "ZA "},
      {kTrimmed, std::string("ZA "), "ZA"},
      {kCheck, true, "  выполнено"},
      {kCheck, false, "невыполнено"},
      {kDone, true, "выполнено"},
      {kDone, false, "не выполнено"},
      {kYesNo, true, "да"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueText(c.format, c.reading), c.text) << c.text;
}

TEST(ValueTable, ReportKeepsIntegersAndFactsAndRefusesUnsuitedReadings) {
  EXPECT_EQ(ValueReport(kInt, 2), ReportValue::Int(2));
  EXPECT_EQ(ValueReport(kYesNo, false), ReportValue::Bool(false));
  EXPECT_EQ(ValueReport(kFixed3, 0.2), ReportValue::Text("0.200"));
  EXPECT_THROW(ValueText(kFixed3, std::string("5")), std::logic_error);
  EXPECT_THROW(ValueText(kInt, 2.0), std::logic_error);
  EXPECT_THROW(ValueText(kText, 2), std::logic_error);
  EXPECT_THROW(ValueReport(kYesNo, 1), std::logic_error);
}

namespace {

struct Record {
  double a = 1.5;
  int b = 3;
};

using Row = ValueRow<Record>;
constexpr Row kRows[] = {
    {.name = "A",
     .description = "a",
     .unit = "",
     .format = kFixed3,
     .read = &ReadResult<Record, &Record::a>,
     .at = {.report = 20, .json = 10}},
    {.name = "B",
     .description = "b",
     .unit = "",
     .format = kInt,
     .read = &ReadResult<Record, &Record::b>,
     .at = {.report = 10}},
    {.name = "C",
     .description = "c",
     .unit = "",
     .format = kInt,
     .read = &ReadResult<Record, &Record::b>,
     .at = {.json = 5}},
};

}  // namespace

TEST(ValueTable, OutputsTakeTheirRowsInTheirOwnOrder) {
  const std::span<const Row> table = kRows;
  EXPECT_EQ(ReportNamesOf(table), (std::vector<std::string_view>{"B", "A"}));
  const auto json = RowsIn(table, &ValuePlaces::json);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]->name, "C");
  EXPECT_EQ(json[1]->name, "A");
  EXPECT_TRUE(RowsIn(table, &ValuePlaces::file).empty());

  const CalcState st;
  const Record r;
  EXPECT_EQ(ReportValueOf(table, st, r, "A"), ReportValue::Text("1.500"));
  EXPECT_EQ(ReportValueOf(table, st, r, "B"), ReportValue::Int(3));
  EXPECT_FALSE(ReportValueOf(table, st, r, "C").has_value()) << "not a report variable";
  EXPECT_FALSE(ReportValueOf(table, st, r, "a").has_value()) << "case counts";
}
