#include "thermal/thermal_report.h"

#include "thermal/thermal_values.h"

namespace korvex {

const std::vector<std::string_view>& ThermalReportNames() {
  static const std::vector<std::string_view> names = ReportNamesOf(ThermalValues());
  return names;
}

std::optional<ReportValue> ThermalReportValue(const CalcState& st, const ThermalResult& r,
                                              std::string_view name) {
  return ReportValueOf(ThermalValues(), st, r, name);
}

}  // namespace korvex
