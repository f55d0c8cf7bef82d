#pragma once
// Checks every value table of a result set must pass: unique names and places, readings that
// suit their formats, and agreement with the report template the table feeds.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "data/value_table.h"
#include "file_bytes.h"

namespace korvex::testing {

/// Names, places within each output and result-file keys are unique; every listed row has a
/// place in the listing's order and every row a description.
template <class Result>
void ExpectWellFormed(std::span<const ValueRow<Result>> table) {
  std::set<std::string_view> names, keys;
  std::set<std::pair<int, int>> listing;
  std::set<int> report, json, file;
  for (const ValueRow<Result>& row : table) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "name twice";
    EXPECT_FALSE(row.description.empty());
    EXPECT_NE(row.read, nullptr);
    if (row.at.report) {
      EXPECT_TRUE(report.insert(row.at.report).second) << "report place twice";
    }
    if (row.at.json) {
      EXPECT_TRUE(json.insert(row.at.json).second) << "JSON place twice";
    }
    if (row.at.listing) {
      EXPECT_TRUE(listing.insert({row.section, row.at.listing}).second) << "listing place twice";
    }
    if (row.at.file) {
      EXPECT_TRUE(file.insert(row.at.file).second) << "file place twice";
      EXPECT_TRUE(keys.insert(row.FileKey()).second) << "file key twice";
    }
  }
}

/// Every format a row prints in suits what its accessor reads (a wrong row throws here, not in
/// a user's report).
template <class Result>
void ExpectReadingsSuitFormats(std::span<const ValueRow<Result>> table, const CalcState& st,
                               const Result& r) {
  for (const ValueRow<Result>& row : table) {
    SCOPED_TRACE(std::string(row.name));
    const ValueReading v = row.read(st, r);
    if (row.at.report) {
      EXPECT_NO_THROW(ValueReport(row.format, v));
    }
    if (row.at.listing) {
      EXPECT_NO_THROW(ListingValueText(row, st, r));
    }
    if (row.at.file) {
      EXPECT_NO_THROW(ValueText(row.FileFormat(), v));
    }
  }
}

inline std::string ReadTemplate(const std::string& name) {
  return ReadBytes(std::string(KORVEX_BIN_DIR) + "/Forms/Report/" + name);
}

/// Every variable the template names is answered by the table's report rows (or is one of
/// `others`, answered by the window), and every table row of the template that shows one
/// variable in its last cell carries the table's description in its first.
template <class Result>
void ExpectTemplateAgrees(std::span<const ValueRow<Result>> table, const std::string& templateName,
                          const std::set<std::string>& others) {
  const std::string html = ReadTemplate(templateName);
  ASSERT_FALSE(html.empty()) << templateName;
  const std::regex variable(R"(\[([A-Za-z_][A-Za-z0-9_]*)\]|<!--if(?:not)?:([A-Za-z_][A-Za-z0-9_]*)-->)");
  int seen = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), variable); it != std::sregex_iterator();
       ++it) {
    const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    if (others.count(name)) continue;
    const ValueRow<Result>* row = FindValue(table, name);
    EXPECT_TRUE(row && row->at.report) << templateName << " names " << name;
    ++seen;
  }
  EXPECT_GT(seen, 10);

  const std::regex line(R"(<tr><td>([^<]+)</td>.*?\[([A-Za-z_][A-Za-z0-9_]*)\]</td></tr>)");
  int described = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), line); it != std::sregex_iterator(); ++it) {
    const ValueRow<Result>* row = FindValue(table, (*it)[2].str());
    if (!row) continue;  // reported above
    EXPECT_EQ(std::string(row->description), (*it)[1].str()) << templateName << " [" << row->name << "]";
    ++described;
  }
  EXPECT_GT(described, 10);
}

}  // namespace korvex::testing
