#include "geometry/quotient_series.h"

#include "geometry/geometry_inputs.h"

namespace korvex {

int QuotientRowFor(double module) {
  for (std::size_t i = 0; i < kQuotientRows.size(); ++i) {
    if (kQuotientRows[i].MIN_M <= module && module < kQuotientRows[i].MAX_M) return static_cast<int>(i);
  }
  return static_cast<int>(kQuotientRows.size()) - 1;
}

std::string QuotientText(const SeriesQuotient& q) {
  const std::string shown = FieldTextFor(kLimitsQ, q.Q);
  return q.first ? shown : "(" + shown + ")";
}

namespace {

template <class T, class Text>
std::string Joined(std::span<const T> items, Text text) {
  std::string out;
  for (const T& item : items) {
    if (!out.empty()) out += "; ";
    out += text(item);
  }
  return out;
}

}  // namespace

std::string RowModulesText(const TQuotientRow& row) {
  return Joined(row.Modules, [](double m) { return ModuleText(m, ModuleTextStyle::Short); });
}

std::string RowQuotientsText(const TQuotientRow& row) { return Joined(row.Quotients, QuotientText); }

}  // namespace korvex
