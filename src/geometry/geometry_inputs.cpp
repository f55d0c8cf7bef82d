#include "geometry/geometry_inputs.h"

#include <cmath>
#include <optional>

#include "geometry/accuracy.h"
#include "geometry/geometry_calc.h"
#include "support/dictionary.h"
#include "support/field_text.h"
#include "support/numtext.h"

namespace korvex {

double ClampToField(const FieldLimits& lim, double v) {
  if (!lim.Clamps()) return v;
  if (v < lim.MinValue) return lim.MinValue;
  if (v > lim.MaxValue) return lim.MaxValue;
  return v;
}

std::string FieldTextFor(const FieldLimits& lim, double v) {
  return RealFieldText(ClampToField(lim, v), lim.Decimals);
}

double FieldValueAsShown(const FieldLimits& lim, double v) {
  if (!std::isfinite(v)) return 0;
  return FixedRoundTrip(lim.Decimals, ClampToField(lim, v));  // RealFromText(FieldTextFor(lim, v))
}

GeomFields NewCalculationFields() { return GeomFields{}; }

double ModuleOfItem(size_t item) { return item < kModuleSeries.size() ? kModuleSeries[item] : 0.0; }

namespace {

std::string Fixed(int decimals, double v) { return TrimBlank(FormatFixed(8, decimals, v)); }

// The data file's text: the fewest decimals from two up that read back as m. A module of more
// than six decimals (only a hand-edited file has one) is rounded to six and written as that value
// is, so that the next save writes the same text.
std::string DataFileModuleText(double m) {
  for (int d = 2; d <= 6; ++d) {
    std::string t = Fixed(d, m);
    if (ModuleFromText(t) == m) return t;
  }
  const double rounded = ModuleFromText(Fixed(6, m));
  for (int d = 2; d < 6; ++d) {
    std::string t = Fixed(d, rounded);
    if (ModuleFromText(t) == rounded) return t;
  }
  return Fixed(6, rounded);
}

}  // namespace

std::string ModuleText(double m, ModuleTextStyle style) {
  switch (style) {
    case ModuleTextStyle::List:
      return Fixed(m < 10 ? 2 : 1, m);
    case ModuleTextStyle::DataFile:
      return DataFileModuleText(m);
    case ModuleTextStyle::Short:
      return RealFieldText(m, 3);
  }
  return {};
}

std::string ModuleItemText(size_t item) {
  if (item >= kModuleSeries.size()) return {};
  return ModuleText(kModuleSeries[item], ModuleTextStyle::List);
}

double ModuleFromText(std::string_view text) { return RealFromText(text); }

int ModuleItemFor(double m) {
  for (size_t i = 0; i < kModuleItemCount; ++i) {
    if (ModuleOfItem(i) == m) return static_cast<int>(i);
  }
  return -1;
}

void ChooseWormType(GeomFields& f, int item) {
  f.WormTypeItem = item;
  const WormTypeInfo& w = *FindWormType(WormTypeOfItem(item).value_or(TTypeWorm::ZA));
  f.S = FieldValueAsShown(kLimitsS, w.Thickness);
  f.Rof = FieldValueAsShown(kLimitsRof, w.Fillet);
}

bool ChooseWormType(CalcState& st, GeomFields& f, int item) {
  const std::optional<TTypeWorm> type = WormTypeOfItem(item);
  if (st.FieldLoading || !type) return false;
  st.TypeWorm = *type;
  st.TypeWormText = std::string(FindWormType(*type)->Text);
  ChooseWormType(f, item);
  return true;
}

void ResetPairForNewVariant(CalcState& st) {
  const WormTypeInfo& za = *FindWormType(TTypeWorm::ZA);
  st.Alfx = 20;
  st.Ha = 1;
  st.S = za.Thickness;
  st.C2 = 0.2;
  st.Rof1 = za.Fillet;
  st.TypeWorm = za.Type;
  st.TypeMach = TTypeMach::tmToch;
  st.Aw = 0;
  st.X = 0;
  st.Z1 = 1;
}

void SplitAngleIntoFields(GeomFields& f, double alfx) {
  if (!std::isfinite(alfx)) alfx = 0;
  const double a = alfx + 0.0001;
  f.AlfDeg = FieldValueAsShown(kLimitsAlfDeg, std::trunc(a));
  f.AlfMin = FieldValueAsShown(kLimitsAlfMin, std::trunc((a - f.AlfDeg) * 60));
  f.AlfSec = FieldValueAsShown(kLimitsAlfSec, std::trunc((a - f.AlfDeg) * 3600 - f.AlfMin * 60));
}

bool PageOneComplete(const CalcState& st, const GeomFields& f) {
  return GeometryInputsComplete(st) && kLimitsAlfDeg.InRange(f.AlfDeg) && kLimitsAlfMin.InRange(f.AlfMin) &&
         kLimitsAlfSec.InRange(f.AlfSec);
}

CalcOutcome PageOneFindings(const CalcState& st, const GeomFields& f) {
  CalcOutcome o;
  auto notPositive = [](double v) { return !(std::isfinite(v) && v > 0); };
  if (st.Z1 <= 0) o.Add(FindingCode::GeomZ1NotPositive);
  if (st.Z2 <= 0) o.Add(FindingCode::GeomZ2NotPositive);
  if (notPositive(st.M)) o.Add(FindingCode::GeomModuleNotPositive);
  if (notPositive(st.Q)) o.Add(FindingCode::GeomQNotPositive);
  const bool byCentreDistance = st.VariantCalc == TVariantCalc::vcAw;
  if (byCentreDistance && std::isfinite(st.Aw) && st.Aw <= 0) o.Add(FindingCode::GeomCentreDistanceMissing);
  auto whole = [](double v) { return std::isfinite(v) ? static_cast<long long>(std::llround(v)) : 0LL; };
  if (!kLimitsAlfDeg.InRange(f.AlfDeg)) o.Add(FindingCode::GeomAngleDegreesRange, {whole(f.AlfDeg)});
  if (!kLimitsAlfMin.InRange(f.AlfMin)) o.Add(FindingCode::GeomAngleMinutesRange, {whole(f.AlfMin)});
  if (!kLimitsAlfSec.InRange(f.AlfSec)) o.Add(FindingCode::GeomAngleSecondsRange, {whole(f.AlfSec)});
  if (notPositive(st.Ha)) o.Add(FindingCode::GeomHaNotPositive);
  if (notPositive(st.S)) o.Add(FindingCode::GeomSNotPositive);
  const double pairInput = byCentreDistance ? st.Aw : st.X;
  if (!std::isfinite(st.Alfx) || !std::isfinite(st.C2) || !std::isfinite(st.Rof1) ||
      !std::isfinite(pairInput))
    o.Add(FindingCode::GeomInputNotANumber);
  if (!o.findings.empty()) o.status = CalcStatus::Stopped;
  return o;
}

ReadInputsResult ApplyGeomFields(CalcState& st, const GeomFields& f) {
  ReadInputsResult r;
  if (st.FieldLoading) return r;
  r.Copied = true;

  r.Accuracy1Valid = ApplyAccuracy(st, AccuracyTarget::Worm, f.Accuracy1);
  r.Accuracy2Valid = ApplyAccuracy(st, AccuracyTarget::Wheel, f.Accuracy2);

  st.Z1 = RoundHalfEven(f.Z1);
  st.Z2 = RoundHalfEven(f.Z2);
  st.M = ModuleFromText(f.ModuleText);
  st.Q = f.Q;

  st.Alfx = f.AlfDeg + f.AlfMin / 60 + f.AlfSec / 3600;

  st.Ha = f.Ha;
  st.C2 = f.C;
  st.S = f.S;
  st.Rof1 = f.Rof;

  if (st.VariantCalc == TVariantCalc::vcAw) {
    st.Aw = f.ShiftOrCentreDistance;
  } else {
    st.X = f.ShiftOrCentreDistance;
  }

  if (const std::optional<TTypeWorm> worm = WormTypeOfItem(f.WormTypeItem)) {
    st.TypeWorm = *worm;
    st.TypeWormText = std::string(FindWormType(*worm)->Text);
  } else if (const WormTypeInfo* kept = FindWormType(st.TypeWorm)) {
    // No item selected (a worm type the list does not hold): the type stays, and its text names
    // the type the pair is calculated with, also when no type had been chosen since the module
    // was loaded (the text is then still empty).
    st.TypeWormText = std::string(kept->Text);
  }
  if (const std::optional<TTypeMach> mach = MachiningOfItem(f.MachiningItem)) {
    st.TypeMach = *mach;
    st.TypeMachining = TranslateText(FindMachining(*mach)->Text);
  }

  r.AngleDegInRange = kLimitsAlfDeg.InRange(f.AlfDeg);
  r.AngleMinInRange = kLimitsAlfMin.InRange(f.AlfMin);
  r.AngleSecInRange = kLimitsAlfSec.InRange(f.AlfSec);
  r.InputComplete = PageOneComplete(st, f);
  return r;
}

}  // namespace korvex
