#include "thermal/thermal_report.h"

#include "support/numtext.h"

namespace korvex {

namespace {

ReportValue Fixed(double x, int decimals) {
  return ReportValue::Text(TrimBlank(FormatFixed(8, decimals, x)));
}

}  // namespace

const std::vector<std::string_view>& ThermalReportNames() {
  static const std::vector<std::string_view> names = {
      "Z1",        "Z2",          "M",           "Q",     "TypeWorm", "TypeMachining",
      "Alfx",      "Gear_Step_1", "Gear_Step_2", "X",     "Aw",       "U",
      "Hrc",       "Mater_Gears", "Th",          "NVed",  "Vs",       "Type_Cooling",
      "isCooling", "Mark_Oil",    "Vt50",        "Vt100", "Gm",       "T0",
      "Ssv",       "Kt",          "Gr",          "DVent", "SVent",    "Kpd_Op",
      "Kpd",       "Tr",          "Vtr",         "Tmax",  "TimeR"};
  return names;
}

std::optional<ReportValue> ThermalReportValue(const CalcState& st, const ThermalResult& r,
                                              std::string_view name) {
  if (name == "Z1") return ReportValue::Int(st.Z1);
  if (name == "Z2") return ReportValue::Int(st.Z2);
  if (name == "M") return Fixed(st.M, 3);
  if (name == "Q") return Fixed(st.Q, 3);
  if (name == "TypeWorm") return ReportValue::Text(st.TypeWormText);
  if (name == "TypeMachining") return ReportValue::Text(st.TypeMachining);
  if (name == "Alfx") return ReportValue::Text(DegToDmsText(st.Alfx));
  if (name == "Gear_Step_1") return ReportValue::Text(st.DegreeOfAccuracy_1);
  if (name == "Gear_Step_2") return ReportValue::Text(st.DegreeOfAccuracy_2);
  if (name == "X") return Fixed(st.X, 3);
  if (name == "Aw") return Fixed(st.Aw, 3);
  if (name == "U") return Fixed(st.U, 3);
  if (name == "Hrc") return ReportValue::Int(st.Hrc);
  if (name == "Mater_Gears") return ReportValue::Text(st.Mater_Gears);
  if (name == "Th") return Fixed(st.Th, 3);
  if (name == "NVed") return Fixed(st.NVed, 3);
  if (name == "Vs") return Fixed(r.Vs, 3);
  if (name == "Type_Cooling") return ReportValue::Text(st.Type_CoolingText);
  if (name == "isCooling") return ReportValue::Bool(st.Type_Cooling == TTypeCooling::thByArtificialCooling);
  if (name == "Mark_Oil") return ReportValue::Text(st.Mark_Oil);
  if (name == "Vt50") return Fixed(st.Vt50, 0);
  if (name == "Vt100") return Fixed(st.Vt100, 0);
  if (name == "Gm") return Fixed(st.Gm, 3);
  if (name == "T0") return Fixed(st.T0, 1);
  if (name == "Ssv") return Fixed(st.Ssv, 3);
  if (name == "Kt") return Fixed(st.Kt, 3);
  if (name == "Gr") return Fixed(st.Gr, 3);
  if (name == "DVent") return Fixed(st.DVent, 1);
  if (name == "SVent") return Fixed(st.SVent, 3);
  if (name == "Kpd_Op") return Fixed(st.Kpd_Op, 3);
  if (name == "Kpd") return Fixed(r.Kpd, 3);
  if (name == "Tr") return Fixed(r.Tr, 1);
  if (name == "Vtr") return Fixed(r.Vtr, 1);
  if (name == "Tmax") return Fixed(kThermalTmax, 0);
  if (name == "TimeR") return Fixed(r.TimeR, 0);
  return std::nullopt;
}

}  // namespace korvex
