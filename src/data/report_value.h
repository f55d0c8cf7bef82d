#pragma once
// A value that a calculation hands to the report engine for a template variable: an integer
// (counts, hardness), a boolean (yes/no facts) or a text (numbers already formatted).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

struct ReportValue {
  enum class Kind { Int, Bool, Text };
  Kind kind = Kind::Text;
  long long i = 0;
  bool b = false;
  std::string text;

  static ReportValue Int(long long v) { return {Kind::Int, v, false, {}}; }
  static ReportValue Bool(bool v) { return {Kind::Bool, 0, v, {}}; }
  static ReportValue Text(std::string v) { return {Kind::Text, 0, false, std::move(v)}; }
  bool operator==(const ReportValue&) const = default;
};

/// Answers a variable by its exact name (case counts); nothing when the name is not the
/// calculation's own, so the engine keeps its value.
using ReportGetValue = std::function<std::optional<ReportValue>(std::string_view name)>;

/// The value as a report shows it: integers in decimal, booleans as "да"/"нет", texts as they are.
std::string ReportValueText(const ReportValue& v);

}  // namespace korvex
