#include "thermal/thermal_inputs.h"

#include <bit>
#include <cmath>
#include <iterator>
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

namespace {

/// The numeric inputs of the thermal window's 3-decimal fields; the last one, the span, reads as
/// none (0) when its field shows 0 or less.
constexpr double CalcState::*kThermalFieldValues[] = {
    &CalcState::Gr,    &CalcState::Kpd_Op, &CalcState::Gm,      &CalcState::Kt,
    &CalcState::Ssv,   &CalcState::T0,     &CalcState::Vt50,    &CalcState::Vt100,
    &CalcState::DVent, &CalcState::SVent,  &CalcState::WormSpan};
constexpr size_t kThermalFieldCount = std::size(kThermalFieldValues);

/// What a field gives back of the value `shown` reads as: the span's "none" below zero.
double FieldReading(size_t field, double shown) {
  return field + 1 == kThermalFieldCount && !(shown > 0) ? 0 : shown;
}

/// The mode the cooling mode's list item gives back, if any.
std::optional<TTypeCooling> ShownCoolingMode(TTypeCooling mode) {
  return CoolingOfItem(static_cast<int>(CoolingOf(mode).Type));
}

}  // namespace

void PassThermalInputsThroughFields(CalcState& st) {
  // CopyFields(st, ThermalFieldsFromState(st)) without the fields' record: the oil grade stays.
  if (const std::optional<TTypeCooling> mode = ShownCoolingMode(st.Type_Cooling)) {
    st.Type_Cooling = *mode;
    st.Type_CoolingText = TypeCoolingText(*mode);
  }
  for (size_t i = 0; i < kThermalFieldCount; ++i) {
    double& v = st.*kThermalFieldValues[i];
    v = FieldReading(i, AsShown(v));
  }
}

void RepeatedThermalFieldsPass::operator()(CalcState& st) {
  static_assert(std::tuple_size_v<decltype(shown_)> == kThermalFieldCount);
  if (!modeKnown_ || st.Type_Cooling != modeGiven_) {
    modeKnown_ = true;
    modeGiven_ = st.Type_Cooling;
    const std::optional<TTypeCooling> mode = ShownCoolingMode(st.Type_Cooling);
    modeShown_ = mode.has_value();
    if (mode) {
      mode_ = *mode;
      modeText_ = TypeCoolingText(*mode);
    }
  }
  if (modeShown_) {
    st.Type_Cooling = mode_;
    if (st.Type_CoolingText != modeText_) st.Type_CoolingText = modeText_;
  }
  for (size_t i = 0; i < kThermalFieldCount; ++i) {
    double& v = st.*kThermalFieldValues[i];
    Shown& s = shown_[i];
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    if (!s.known || s.bits != bits) s = {bits, FieldReading(i, AsShown(v)), true};
    v = s.value;
  }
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
