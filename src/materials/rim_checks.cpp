#include "materials/rim_checks.h"

#include <cmath>

#include "strength/strength_calc.h"
#include "support/dictionary.h"

namespace korvex {

bool DutyCycleOf(const CalcState& st, DutyCycle& duty, std::string& error) {
  duty.Mode = 0;
  duty.Steps.clear();
  error.clear();
  if (st.DutyMode < 0 || st.DutyMode > 5) {
    error = TranslateText("Типовой режим нагружения задается числом от 0 до 5 (DutyMode)");
    return false;
  }
  duty.Mode = st.DutyMode;
  return ParseDutySteps(st.DutySteps, duty.Steps, error);
}

bool RimCheckInputsOf(const CalcState& st, const RimMaterial* material, RimCheckInputs& in,
                      std::string& error) {
  in.material = material;
  in.LifeHours = st.LifeHours;
  in.WheelSpeed = RimWheelSpeed(st);
  in.PeakRatio = st.PeakRatio;
  in.WormHrc = HardnessToHrc(st.HRCHB);
  return DutyCycleOf(st, in.Duty, error);
}

AllowableStresses CatalogueAllowables(const RimCheckInputs& in, double vs) {
  AllowableConditions c;
  c.Vs = vs;
  c.WormHrc = in.WormHrc;
  c.LifeHours = in.LifeHours;
  c.WheelSpeed = in.WheelSpeed;
  c.Duty = in.Duty;
  return AllowableFor(*in.material, c);
}

void AddRimChecks(StrengthResult& r, const RimCheckInputs& in) {
  const int group = in.material ? in.material->Group : 0;
  AddRimChecks(r, in, LifeFactorsFor(in.LifeHours, in.WheelSpeed, in.Duty, group ? group : 1));
}

void AddRimChecks(StrengthResult& r, const RimCheckInputs& in, const LifeFactors& life) {
  const int group = in.material ? in.material->Group : 0;
  r.AllowablesFromCatalogue = in.material != nullptr;
  r.LifeGiven = life.given;
  r.LifeHours = life.given ? in.LifeHours : 0;
  r.NHE = life.NHE;
  r.NFE = life.NFE;
  r.KHL = life.KHL;
  r.KFL = life.KFL;
  r.Cv = 0;
  r.SpeedChecked = false;
  if (in.material) {
    if (group == 1 && r.Vs > 0) r.Cv = SpeedFactor(r.Vs);
    r.SpeedChecked = true;
    r.VsMax = in.material->VsMax;
  }
  r.PeakGiven = in.PeakRatio > 0 && std::isfinite(in.PeakRatio);
  r.PeakChecked = false;
  r.PeakRatio = r.PeakGiven ? in.PeakRatio : 0;
  r.SigmaHmax = r.SigmaFmax = r.SigmaHmaxLimit = r.SigmaFmaxLimit = 0;
  if (r.PeakGiven) {
    // The contact stress grows with the root of the load, the bending stress with the load.
    r.SigmaHmax = r.Sigma_H * std::sqrt(in.PeakRatio);
    r.SigmaFmax = r.Sigma_F * in.PeakRatio;
    if (in.material) {
      const PeakLimits p = PeakLimitsFor(*in.material);
      r.SigmaHmaxLimit = p.SigmaHmax;
      r.SigmaFmaxLimit = p.SigmaFmax;
      r.PeakChecked = true;
    }
  }
}

}  // namespace korvex
