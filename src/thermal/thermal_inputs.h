#pragma once
// The input rows of the thermal window as plain values, and the copy of those rows into the
// state that the window's ReadInputs does.

#include <array>
#include <cstdint>
#include <string>

#include "data/calc_outcome.h"
#include "data/calc_state.h"

namespace korvex {

/// What the thermal window's fields hold, each numeric field as reading it gives.
struct ThermalFields {
  int CoolingItem = 0;  ///< cbTypeCooling item, -1 when none
  double Gr = 0;
  double Kpd_Op = 0;
  std::string Mark_Oil;  ///< plain text field
  double Gm = 0;
  double Kt = 0;
  double Ssv = 0;
  double T0 = 0;
  double Vt50 = 0;
  double Vt100 = 0;
  double DVent = 0;
  double SVent = 0;
  double WormSpan = 0;  ///< span between the worm's bearings, mm; 0: the proposal

  bool operator==(const ThermalFields&) const = default;
};

/// The fields after the show step has put the state into them: the item of the cooling mode,
/// each number as its 3-decimal field shows it and reading the field gives it back.
ThermalFields ThermalFieldsFromState(const CalcState& st);

/// ReadInputs: copies the fields into the state; the cooling mode with its translated text only
/// when an item is selected. While st.FieldLoading is set nothing is copied and false is
/// returned.
bool ApplyThermalFields(CalcState& st, const ThermalFields& f);

/// PassThermalInputsThroughFields for many calculations in a row (the design search), value for
/// value the same: the mode's item and its translated text are worked out at the first pass, and
/// a field given the value it was given at the pass before gives back what it gave then. One
/// object serves one run of calculations (the dictionary's language does not change within it).
class RepeatedThermalFieldsPass {
 public:
  void operator()(CalcState& st);

 private:
  struct Shown {
    uint64_t bits = 0;
    double value = 0;
    bool known = false;
  };
  std::array<Shown, 11> shown_{};
  bool modeKnown_ = false;
  TTypeCooling modeGiven_ = TTypeCooling::thWithoutArtificialCooling;
  bool modeShown_ = false;  ///< the mode's item gives a mode (it always does for a mode of the list)
  TTypeCooling mode_ = TTypeCooling::thWithoutArtificialCooling;
  std::string modeText_;
};

/// The window's own inputs the thermal check refuses, in field order (the efficiency of the
/// bearings, the housing's heat transfer and free surface, the two viscosities not above zero),
/// with the findings the check itself would give; none when the fields can be calculated with.
CalcOutcome ThermalInputFindings(const CalcState& st);

/// The fan's fields (diameter and blown surface) are open only in the mode with a fan.
bool FanFieldsEnabled(int coolingItem);

}  // namespace korvex
