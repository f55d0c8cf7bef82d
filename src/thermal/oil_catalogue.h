#pragma once
// The oil catalogue gear_b17.DBF (one record per oil: MARK_OIL, VT_50, VT_100, NOTE and the five
// coefficients KOEF_A_T..KOEF_E_T of ln(nu) = A*1e-6*T^2 + B*ln T + C/T + D*1e-3*T + E) and what
// the oil dialog does with it: the in-memory oil table, the row of the current grade and the
// effect of OK on the calculation state.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/calc_state.h"
#include "data/catalogues.h"

namespace korvex {

/// The catalogue's viscosity law with its coefficients scaled (A by 1e-6, D by 1e-3):
/// nu(T) = exp(A*T^2 + B*ln T + C/T + D*T + E), mm2/s, T in degC.
struct OilLaw {
  double A = 0, B = 0, C = 0, D = 0, E = 0;
};
/// The law of one catalogue oil.
OilLaw OilLawOf(const OilRecord& oil);
/// The viscosity the law gives at T degC, mm2/s (not a number or infinite where the law is).
/// Inline: the temperature iteration takes it at each pass.
inline double OilLawViscosity(const OilLaw& law, double T) {
  return std::exp(law.A * T * T + law.B * std::log(T) + law.C / T + law.D * T + law.E);
}

/// The oil's coefficients into KoefA..KoefE, scaled (A by 1e-6, D by 1e-3).
void TakeOilCoefficients(CalcState& st, const OilRecord& oil);

/// 0-based row to select for the grade: the last row whose grade equals it exactly, or row 0
/// when the grade is blank or occurs nowhere (also 0 for an empty table).
size_t LocateCurrentOil(const OilTable& table, const std::string& grade);

/// The row of a grade typed by a user (korvex-calc --oil): the row LocateCurrentOil takes when
/// the grade stands in the catalogue exactly, otherwise the last row whose grade equals it
/// without regard to letter case (Latin and Cyrillic) and surrounding blanks; none when the
/// catalogue has no such grade.
std::optional<size_t> FindOilGrade(const OilTable& table, std::string_view grade);

/// The dialog's three exchange values.
struct OilChoice {
  std::string grade;
  double vt50 = 0;
  double vt100 = 0;
};

/// OK on the selected row: the choice that goes back into the thermal window's fields, and
/// rVt50, rVt100 and KoefA..KoefE set in the state. An empty table (or a row outside it) gives
/// an empty grade and zeros.
OilChoice ChooseOil(CalcState& st, const OilTable& table, size_t row);

}  // namespace korvex
