#include "support/field_text.h"

#include <cmath>

#include "support/numtext.h"

namespace korvex {

bool RealFromText(std::string_view text, double& v) {
  if (TextToFloat(text, v) && std::isfinite(v)) return true;
  v = 0;
  return false;
}

double RealFromText(std::string_view text) {
  double v = 0;
  RealFromText(text, v);
  return v;
}

std::string RealFieldText(double v, int decimals) { return TidyNumber(FormatFixed(20, decimals, v)); }

bool CountFromText(std::string_view text, int& v) { return TextToInt(text, v); }

}  // namespace korvex
