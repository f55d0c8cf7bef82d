#include <gtest/gtest.h>

#include <map>

#include "report/report_template.h"

using namespace korvex;

namespace {

ReportGetValue Vars(std::map<std::string, ReportValue> m, int* calls = nullptr) {
  return [m = std::move(m), calls](std::string_view name) -> std::optional<ReportValue> {
    if (calls) ++*calls;
    auto it = m.find(std::string(name));
    if (it == m.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace

TEST(ReportTemplate, PlaceholdersTakeTheValuesOfTheirKind) {
  const auto get = Vars({{"Aw", ReportValue::Text("125.000")},
                         {"Z2", ReportValue::Int(40)},
                         {"Flag_1", ReportValue::Bool(true)},
                         {"Flag_2", ReportValue::Bool(false)}});
  EXPECT_EQ(ExpandReportTemplate("<td>[Aw]</td><td>[Z2]</td>[Flag_1]/[Flag_2]", get),
            "<td>125.000</td><td>40</td>да/нет");
}

TEST(ReportTemplate, UnknownNamesAndCaseGiveTheEngineEmptyValue) {
  const auto get = Vars({{"Aw", ReportValue::Text("125.000")}});
  EXPECT_EQ(ExpandReportTemplate("a[aw]b[Unknown]c", get), "abc");
}

TEST(ReportTemplate, TextIsEscapedAndLineBreaksKept) {
  const auto get = Vars({{"SubjectCalc", ReportValue::Text("Редуктор <Ч-125>\r\n& \"цех 3\"")}});
  EXPECT_EQ(ExpandReportTemplate("[SubjectCalc]", get), "Редуктор &lt;Ч-125&gt;<br/>&amp; &quot;цех 3&quot;");
}

TEST(ReportTemplate, BracketsThatAreNoPlaceholderStay) {
  const auto get = Vars({});
  EXPECT_EQ(ExpandReportTemplate("[1] [a b] [] [x", get), "[1] [a b] [] [x");
  EXPECT_EQ(ExpandReportTemplate("<b>x</b> <!-- note -->", get), "<b>x</b> <!-- note -->");
}

TEST(ReportTemplate, ConditionalBlocksFollowTheBoolean) {
  const std::string tpl =
      "A<!--if:isCooling--><tr>[DVent]</tr><!--endif:isCooling-->"
      "<!--ifnot:isCooling-->без вентилятора<!--endif:isCooling-->B";
  EXPECT_EQ(ExpandReportTemplate(
                tpl, Vars({{"isCooling", ReportValue::Bool(true)}, {"DVent", ReportValue::Text("150")}})),
            "A<tr>150</tr>B");
  int calls = 0;
  EXPECT_EQ(
      ExpandReportTemplate(
          tpl, Vars({{"isCooling", ReportValue::Bool(false)}, {"DVent", ReportValue::Text("150")}}, &calls)),
      "Aбез вентилятораB");
  EXPECT_EQ(calls, 2);  // the hidden block's variables are not asked for
  // Unknown condition: the block stays hidden.
  EXPECT_EQ(ExpandReportTemplate(tpl, Vars({})), "Aбез вентилятораB");
}

TEST(ReportTemplate, ATextConditionHoldsWhenTheTextSaysSomething) {
  // The subject's heading is printed only above a subject.
  const std::string tpl = "<!--if:SubjectCalc--><h2>Предмет</h2>[SubjectCalc]<!--endif:SubjectCalc-->|";
  for (const auto& [text, shown] : std::initializer_list<std::pair<const char*, bool>>{
           {"", false}, {" \r\n \r\n", false}, {"Редуктор", true}, {"\r\n x", true}}) {
    const std::string out = ExpandReportTemplate(tpl, Vars({{"SubjectCalc", ReportValue::Text(text)}}));
    EXPECT_EQ(out.find("Предмет") != std::string::npos, shown) << '"' << text << '"';
  }
}

TEST(ReportTemplate, UnclosedConditionIsLeftAsText) {
  EXPECT_EQ(ExpandReportTemplate("<!--if:x-->abc", Vars({})), "<!--if:x-->abc");
}
