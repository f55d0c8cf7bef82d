#include "thermal/thermal_inputs.h"

#include <cmath>
#include <optional>
#include <utility>

#include "support/numtext.h"
#include "thermal/thermal_calc.h"

namespace korvex {

namespace {

/// A number written into a 3-decimal field and read back (a text that is no number reads as 0).
double AsShown(double v) { return FixedRoundTrip(3, v); }

void CopyFields(CalcState& st, const ThermalFields& f) {
  if (const std::optional<TTypeCooling> mode = CoolingOfItem(f.CoolingItem)) {
    st.Type_Cooling = *mode;
    st.Type_CoolingText = TypeCoolingText(*mode);
  }
  st.Gr = f.Gr;
  st.Kpd_Op = f.Kpd_Op;
  st.Mark_Oil = f.Mark_Oil;
  st.Gm = f.Gm;
  st.Kt = f.Kt;
  st.Ssv = f.Ssv;
  st.T0 = f.T0;
  st.Vt50 = f.Vt50;
  st.Vt100 = f.Vt100;
  st.DVent = f.DVent;
  st.SVent = f.SVent;
  st.WormSpan = f.WormSpan > 0 ? f.WormSpan : 0;
}

}  // namespace

ThermalFields ThermalFieldsFromState(const CalcState& st) {
  ThermalFields f;
  f.CoolingItem = static_cast<int>(CoolingOf(st.Type_Cooling).Type);
  f.Gr = AsShown(st.Gr);
  f.Kpd_Op = AsShown(st.Kpd_Op);
  f.Mark_Oil = st.Mark_Oil;
  f.Gm = AsShown(st.Gm);
  f.Kt = AsShown(st.Kt);
  f.Ssv = AsShown(st.Ssv);
  f.T0 = AsShown(st.T0);
  f.Vt50 = AsShown(st.Vt50);
  f.Vt100 = AsShown(st.Vt100);
  f.DVent = AsShown(st.DVent);
  f.SVent = AsShown(st.SVent);
  f.WormSpan = AsShown(st.WormSpan);
  return f;
}

bool ApplyThermalFields(CalcState& st, const ThermalFields& f) {
  if (st.FieldLoading) return false;
  CopyFields(st, f);
  return true;
}

bool FanFieldsEnabled(int coolingItem) {
  return CoolingOfItem(coolingItem) == TTypeCooling::thByArtificialCooling;
}

void PassThermalInputsThroughFields(CalcState& st) {
  // CopyFields(st, ThermalFieldsFromState(st)) without the fields' record: the oil grade stays.
  if (const std::optional<TTypeCooling> mode =
          CoolingOfItem(static_cast<int>(CoolingOf(st.Type_Cooling).Type))) {
    st.Type_Cooling = *mode;
    st.Type_CoolingText = TypeCoolingText(*mode);
  }
  for (double* v :
       {&st.Gr, &st.Kpd_Op, &st.Gm, &st.Kt, &st.Ssv, &st.T0, &st.Vt50, &st.Vt100, &st.DVent, &st.SVent})
    *v = AsShown(*v);
  const double span = AsShown(st.WormSpan);
  st.WormSpan = span > 0 ? span : 0;
}

CalcOutcome ThermalInputFindings(const CalcState& st) {
  CalcOutcome o;
  const std::pair<double, FindingCode> checks[] = {
      {st.Kpd_Op, FindingCode::ThermalKpdOpNotPositive}, {st.Ssv, FindingCode::ThermalSsvNotPositive},
      {st.Kt, FindingCode::ThermalKtNotPositive},        {st.Vt50, FindingCode::ThermalVt50NotPositive},
      {st.Vt100, FindingCode::ThermalVt100NotPositive},
  };
  for (const auto& [v, code] : checks)
    if (!(std::isfinite(v) && v > 0)) o.Add(code);
  if (!o.findings.empty()) o.status = CalcStatus::Stopped;
  return o;
}

}  // namespace korvex
