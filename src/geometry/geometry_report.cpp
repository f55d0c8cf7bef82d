#include "geometry/geometry_report.h"

#include <array>
#include <cmath>
#include <string>

#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

ReportValue Fixed(double x) { return ReportValue::Text(TrimBlank(FormatFixed(8, 3, x))); }
/// Degrees, minutes and whole seconds (truncated).
ReportValue Dms(double x) { return ReportValue::Text(DegToDmsText(x)); }
ReportValue Text(const std::string& s) { return ReportValue::Text(s); }

/// A passed check prints two spaces before "выполнено", a failed one "не" joined to it, so both
/// texts take the same width in the sheet.
ReportValue Check(bool passed) {
  const std::string done = TranslateText("выполнено");
  return ReportValue::Text(passed ? "  " + done : TranslateText("не") + done);
}

using Getter = ReportValue (*)(const CalcState&, const GeomResult&);
struct Variable {
  std::string_view name;
  Getter get;
};

// clang-format off
constexpr std::array<Variable, 44> kVariables{{
    {"Z1", [](const CalcState& s, const GeomResult&) { return ReportValue::Int(s.Z1); }},
    {"Z2", [](const CalcState& s, const GeomResult&) { return ReportValue::Int(s.Z2); }},
    {"M", [](const CalcState& s, const GeomResult&) { return Fixed(s.M); }},
    {"Q", [](const CalcState& s, const GeomResult&) { return Fixed(s.Q); }},
    {"TypeWorm", [](const CalcState& s, const GeomResult&) { return Text(s.TypeWormText); }},
    {"TypeMachining", [](const CalcState& s, const GeomResult&) { return Text(s.TypeMachining); }},
    {"Alfx", [](const CalcState& s, const GeomResult&) { return Dms(s.Alfx); }},
    {"Ha", [](const CalcState& s, const GeomResult&) { return Fixed(s.Ha); }},
    {"S", [](const CalcState& s, const GeomResult&) { return Fixed(s.S); }},
    {"Rof1", [](const CalcState& s, const GeomResult&) { return Fixed(s.Rof1); }},
    {"C2", [](const CalcState& s, const GeomResult&) { return Fixed(s.C2); }},
    {"Gear_Step_1", [](const CalcState& s, const GeomResult&) { return Text(s.DegreeOfAccuracy_1); }},
    {"Gear_Step_2", [](const CalcState& s, const GeomResult&) { return Text(s.DegreeOfAccuracy_2); }},
    {"X", [](const CalcState& s, const GeomResult&) { return Fixed(s.X); }},
    {"Aw", [](const CalcState& s, const GeomResult&) { return Fixed(s.Aw); }},
    {"U", [](const CalcState& s, const GeomResult&) { return Fixed(s.U); }},
    {"D1", [](const CalcState& s, const GeomResult&) { return Fixed(s.D1); }},
    {"D2", [](const CalcState& s, const GeomResult&) { return Fixed(s.D2); }},
    {"Dw1", [](const CalcState& s, const GeomResult&) { return Fixed(s.Dw1); }},
    {"V", [](const CalcState& s, const GeomResult&) { return Dms(s.V); }},
    {"Vw", [](const CalcState& s, const GeomResult&) { return Dms(s.Vw); }},
    {"Vb", [](const CalcState&, const GeomResult& r) { return Dms(r.Vb); }},
    {"Db", [](const CalcState&, const GeomResult& r) { return Fixed(r.Db); }},
    {"H1", [](const CalcState&, const GeomResult& r) { return Fixed(r.H1); }},
    {"Ha1", [](const CalcState&, const GeomResult& r) { return Fixed(r.Ha1); }},
    {"Da1", [](const CalcState&, const GeomResult& r) { return Fixed(r.Da1); }},
    {"Da2", [](const CalcState&, const GeomResult& r) { return Fixed(r.Da2); }},
    {"Dam2", [](const CalcState&, const GeomResult& r) { return Fixed(r.Dam2); }},
    {"B1", [](const CalcState& s, const GeomResult&) { return Fixed(s.B1); }},
    {"B2", [](const CalcState& s, const GeomResult&) { return Fixed(s.B2); }},
    {"Rf1", [](const CalcState&, const GeomResult& r) { return Fixed(r.Rf1); }},
    {"Ra2", [](const CalcState&, const GeomResult& r) { return Fixed(r.Ra2); }},
    {"Rf2", [](const CalcState&, const GeomResult& r) { return Fixed(r.Rf2); }},
    {"Fi2", [](const CalcState& s, const GeomResult&) { return Dms(s.Fi2); }},
    {"P1", [](const CalcState&, const GeomResult& r) { return Fixed(r.P1); }},
    {"Pz1", [](const CalcState&, const GeomResult& r) { return Fixed(r.Pz1); }},
    {"Sa1", [](const CalcState&, const GeomResult& r) { return Fixed(r.Sa1); }},
    {"Ha1_", [](const CalcState&, const GeomResult& r) { return Fixed(r.Ha1_); }},
    {"Dr", [](const CalcState&, const GeomResult& r) { return Fixed(r.Dr); }},
    {"Mr", [](const CalcState&, const GeomResult& r) { return Fixed(r.Mr); }},
    {"Flag_1", [](const CalcState&, const GeomResult& r) { return Check(r.Flag_1); }},
    {"Flag_2", [](const CalcState&, const GeomResult& r) { return Check(r.Flag_2); }},
    {"E", [](const CalcState&, const GeomResult& r) { return Fixed(r.E); }},
    {"Lmin", [](const CalcState&, const GeomResult& r) { return Fixed(r.Lmin); }},
}};
// clang-format on

constexpr std::array<std::string_view, kVariables.size()> kNames = [] {
  std::array<std::string_view, kVariables.size()> names{};
  for (size_t i = 0; i < kVariables.size(); ++i) names[i] = kVariables[i].name;
  return names;
}();

}  // namespace

std::optional<ReportValue> GeomReportValue(const CalcState& st, const GeomResult& r, std::string_view name) {
  for (const Variable& v : kVariables)
    if (v.name == name) return v.get(st, r);
  return std::nullopt;
}

std::span<const std::string_view> GeomReportNames() { return kNames; }

}  // namespace korvex
