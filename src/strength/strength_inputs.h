#pragma once
// The input rows of the strength window as plain values, and the copy of those rows into the
// state that the window's ReadInputs does.

#include <string>

#include "data/calc_state.h"

namespace korvex {

/// What the strength window's fields hold, each numeric field as reading it gives.
struct StrengthFields {
  double GroupMaterial = 1;  ///< read-only field, changed only by the program
  std::string Material;      ///< plain text field
  double SigmaHd = 0;
  double SigmaFd = 0;
  double HRCHB = 0;  ///< integer field
  double Th = 0;
  double NVed = 0;
  // Beside the design load (0 or empty: not given).
  double LifeHours = 0;  ///< required life, h
  std::string Duty{};    ///< the typical mode as a number ("0") or the steps "Ti/T:ti/t;..."
  double PeakRatio = 0;  ///< Tpk/T
};

/// The duty cycle of the state as its field shows it: the steps when given, else the mode.
std::string DutyFieldText(const CalcState& st);

/// The fields after the show step has put the state into them: each number as its 3-decimal
/// field shows it and reading the field gives it back (500.0004 becomes 500).
StrengthFields StrengthFieldsFromState(const CalcState& st);
/// One numeric row of those fields: the value as its 3-decimal field shows it.
double StrengthFieldAsShown(double v);

/// ReadInputs: copies the fields into the state in the window's order (Mater_Group and HRCHB
/// rounded to the nearest integer, halves to even) and returns whether the data are complete
/// (Th, NVed, Sigma_Hd, Sigma_Fd and HRCHB positive), which enables the calculate button.
/// While st.FieldLoading is set nothing is copied and false is returned.
bool ApplyStrengthFields(CalcState& st, const StrengthFields& f);

}  // namespace korvex
