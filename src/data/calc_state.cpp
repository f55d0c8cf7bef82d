#include "data/calc_state.h"

namespace korvex {

CalcState& TheCalcState() {
  static CalcState state;
  return state;
}

void ResetCalcState(CalcState& st) {
  st.Mater_Group = 1;
  st.Mater_Gears.clear();
  st.Sigma_Hd = 0;
  st.Sigma_Fd = 0;
  st.HRCHB = 45;
  st.Th = 0;
  st.NVed = 0;
  st.LifeHours = 0;
  st.DutyMode = 0;
  st.DutySteps.clear();
  st.PeakRatio = 0;
  st.WormSpan = 0;
  st.Type_Cooling = TTypeCooling::thByArtificialCooling;
  st.Mark_Oil.clear();
  st.Gr = 0;
  st.Kpd_Op = 0.99;
  st.Gm = 0;
  st.Kt = 17.5;
  st.Ssv = 0;
  st.T0 = 20;
  st.DVent = 0;
  st.SVent = 0;
  st.Vt50 = 0;
  st.Vt100 = 0;
  st.rVt50 = 0;
  st.rVt100 = 0;
  st.SubjectCalc.clear();
  st.CalcStage = 0;
}

void PrepareStateForNewRun(CalcState& st) {
  st.VariantCalc = TVariantCalc::vcX;
  st.VariantPending = true;
  st.DataFileName = "default.korvex_dat";
  ResetCalcState(st);
}

}  // namespace korvex
