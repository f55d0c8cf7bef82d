#include "thermal/oil_catalogue.h"

#include <cmath>

#include "support/codepage.h"
#include "support/degmath.h"
#include "support/errors.h"
#include "support/numtext.h"

namespace korvex {

namespace {

/// True when the text holds anything besides blanks and NUL characters.
bool HasContent(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\0') return true;
  return false;
}

}  // namespace

OilLaw OilLawOf(const OilRecord& oil) {
  return {oil.KOEF_A_T * IntPower(10, -6), oil.KOEF_B_T, oil.KOEF_C_T, oil.KOEF_D_T * IntPower(10, -3),
          oil.KOEF_E_T};
}

void TakeOilCoefficients(CalcState& st, const OilRecord& oil) {
  const OilLaw law = OilLawOf(oil);
  st.KoefA = law.A;
  st.KoefB = law.B;
  st.KoefC = law.C;
  st.KoefD = law.D;
  st.KoefE = law.E;
}

size_t LocateCurrentOil(const OilTable& table, const std::string& grade) {
  size_t row = 0;
  if (HasContent(grade))
    for (size_t i = 0; i < table.rows.size(); ++i)
      if (table.rows[i].MARK_OIL == grade) row = i;
  return row;
}

OilChoice ChooseOil(CalcState& st, const OilTable& table, size_t row) {
  const OilRecord oil = row < table.rows.size() ? table.rows[row] : OilRecord{};
  OilChoice choice{oil.MARK_OIL, oil.VT_50, oil.VT_100};
  st.rVt50 = choice.vt50;
  st.rVt100 = choice.vt100;
  TakeOilCoefficients(st, oil);
  return choice;
}

std::optional<size_t> FindOilGrade(const OilTable& table, std::string_view grade) {
  const std::string wanted(grade);
  const size_t exact = LocateCurrentOil(table, wanted);
  if (exact < table.rows.size() && table.rows[exact].MARK_OIL == wanted) return exact;
  const std::string trimmed = TrimBlank(wanted);
  std::optional<size_t> found;
  for (size_t i = 0; i < table.rows.size(); ++i)
    if (EqualNoCase(table.rows[i].MARK_OIL, trimmed)) found = i;
  return found;
}

}  // namespace korvex
