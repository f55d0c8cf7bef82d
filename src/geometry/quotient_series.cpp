#include "geometry/quotient_series.h"

namespace korvex {

int QuotientRowFor(double module) {
  for (std::size_t i = 0; i < kQuotientRows.size(); ++i) {
    if (kQuotientRows[i].MIN_M <= module && module < kQuotientRows[i].MAX_M) return static_cast<int>(i);
  }
  return static_cast<int>(kQuotientRows.size()) - 1;
}

}  // namespace korvex
