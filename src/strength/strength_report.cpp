#include "strength/strength_report.h"

#include "strength/strength_values.h"

namespace korvex {

const std::vector<std::string_view>& StrengthReportNames() {
  static const std::vector<std::string_view> names = ReportNamesOf(StrengthValues());
  return names;
}

std::optional<ReportValue> StrengthReportValue(const CalcState& st, const StrengthResult& r,
                                               std::string_view name) {
  return ReportValueOf(StrengthValues(), st, r, name);
}

}  // namespace korvex
