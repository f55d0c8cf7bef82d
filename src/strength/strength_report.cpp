#include "strength/strength_report.h"

#include "support/numtext.h"

namespace korvex {

namespace {

ReportValue Fixed(double x) { return ReportValue::Text(TrimBlank(FormatFixed(8, 3, x))); }

}  // namespace

const std::vector<std::string_view>& StrengthReportNames() {
  static const std::vector<std::string_view> names = {
      "Z1",          "Z2",      "M",        "Q",      "TypeWorm", "TypeMachining", "Alfx",  "Gear_Step_1",
      "Gear_Step_2", "X",       "Aw",       "U",      "Hrc",      "Mater_Gears",   "Th",    "NVed",
      "Vs",          "Sigma_H", "Sigma_Hd", "KHSave", "Sigma_F",  "Sigma_Fd",      "KFSave"};
  return names;
}

std::optional<ReportValue> StrengthReportValue(const CalcState& st, const StrengthResult& r,
                                               std::string_view name) {
  if (name == "Z1") return ReportValue::Int(st.Z1);
  if (name == "Z2") return ReportValue::Int(st.Z2);
  if (name == "M") return Fixed(st.M);
  if (name == "Q") return Fixed(st.Q);
  if (name == "TypeWorm") return ReportValue::Text(st.TypeWormText);
  if (name == "TypeMachining") return ReportValue::Text(st.TypeMachining);
  if (name == "Alfx") return ReportValue::Text(DegToDmsText(st.Alfx));
  if (name == "Gear_Step_1") return ReportValue::Text(st.DegreeOfAccuracy_1);
  if (name == "Gear_Step_2") return ReportValue::Text(st.DegreeOfAccuracy_2);
  if (name == "X") return Fixed(st.X);
  if (name == "Aw") return Fixed(st.Aw);
  if (name == "U") return Fixed(st.U);
  if (name == "Hrc") return ReportValue::Int(st.Hrc);
  if (name == "Mater_Gears") return ReportValue::Text(st.Mater_Gears);
  if (name == "Th") return Fixed(st.Th);
  if (name == "NVed") return Fixed(st.NVed);
  if (name == "Vs") return Fixed(r.Vs);
  if (name == "Sigma_H") return Fixed(r.Sigma_H);
  if (name == "Sigma_Hd") return Fixed(st.Sigma_Hd);
  if (name == "KHSave") return Fixed(r.KHSave);
  if (name == "Sigma_F") return Fixed(r.Sigma_F);
  if (name == "Sigma_Fd") return Fixed(st.Sigma_Fd);
  if (name == "KFSave") return Fixed(r.KFSave);
  return std::nullopt;
}

}  // namespace korvex
