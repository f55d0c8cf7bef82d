#include "geometry/geometry_report.h"

#include <vector>

#include "geometry/geometry_values.h"

namespace korvex {

std::optional<ReportValue> GeomReportValue(const CalcState& st, const GeomResult& r, std::string_view name) {
  return ReportValueOf(GeomValues(), st, r, name);
}

std::span<const std::string_view> GeomReportNames() {
  static const std::vector<std::string_view> names = ReportNamesOf(GeomValues());
  return names;
}

}  // namespace korvex
