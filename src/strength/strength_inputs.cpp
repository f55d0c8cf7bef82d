#include "strength/strength_inputs.h"

#include "geometry/geometry_inputs.h"
#include "strength/strength_calc.h"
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
  return f;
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
  return StrengthDataComplete(st);
}

}  // namespace korvex
