#include "report/report_name.h"

#include <cmath>

#include "geometry/geometry_inputs.h"

namespace korvex {

std::string ProposedReportName(std::string_view calculation, const CalcState& st) {
  std::string name(calculation);
  if (st.Z1 <= 0 || st.Z2 <= 0 || !std::isfinite(st.M) || st.M <= 0) return name;
  name += " " + std::to_string(st.Z1) + "-" + std::to_string(st.Z2) + "-" +
          ModuleText(st.M, ModuleTextStyle::Short);
  return name;
}

}  // namespace korvex
