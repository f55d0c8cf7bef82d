#include "strength/strength_inputs.h"

#include "geometry/geometry_inputs.h"
#include "strength/strength_calc.h"
#include "support/field_text.h"
#include "support/numtext.h"

namespace korvex {

namespace {
constexpr FieldLimits kStrengthField{0, 0, 3};  // every numeric row: 3 decimals, no limits
}

double StrengthFieldAsShown(double v) { return FieldValueAsShown(kStrengthField, v); }

StrengthFields StrengthFieldsFromState(const CalcState& st) {
  StrengthFields f;
  f.GroupMaterial = FieldValueAsShown(kStrengthField, st.Mater_Group);
  f.Material = st.Mater_Gears;
  f.SigmaHd = FieldValueAsShown(kStrengthField, st.Sigma_Hd);
  f.SigmaFd = FieldValueAsShown(kStrengthField, st.Sigma_Fd);
  f.HRCHB = FieldValueAsShown(kStrengthField, st.HRCHB);
  f.Th = FieldValueAsShown(kStrengthField, st.Th);
  f.NVed = FieldValueAsShown(kStrengthField, st.NVed);
  f.LifeHours = FieldValueAsShown(kStrengthField, st.LifeHours);
  f.Duty = DutyFieldText(st);
  f.PeakRatio = FieldValueAsShown(kStrengthField, st.PeakRatio);
  return f;
}

std::string DutyFieldText(const CalcState& st) {
  return st.DutySteps.empty() ? std::to_string(st.DutyMode) : st.DutySteps;
}

bool ApplyStrengthFields(CalcState& st, const StrengthFields& f) {
  if (st.FieldLoading) return false;
  st.Mater_Group = RoundHalfEven(f.GroupMaterial);
  st.Mater_Gears = f.Material;
  st.Sigma_Hd = f.SigmaHd;
  st.Sigma_Fd = f.SigmaFd;
  st.HRCHB = RoundHalfEven(f.HRCHB);
  st.Th = f.Th;
  st.NVed = f.NVed;
  st.LifeHours = f.LifeHours > 0 ? f.LifeHours : 0;
  st.PeakRatio = f.PeakRatio > 0 ? f.PeakRatio : 0;
  // A whole number is the typical mode; anything else the steps (read, and refused with a
  // message, by the calculation).
  const std::string duty = TrimBlank(f.Duty);
  int mode = 0;
  if (duty.empty() || (duty.find(':') == std::string::npos && CountFromText(duty, mode))) {
    st.DutyMode = mode;
    st.DutySteps.clear();
  } else {
    st.DutyMode = 0;
    st.DutySteps = duty;
  }
  return StrengthDataComplete(st);
}

}  // namespace korvex
