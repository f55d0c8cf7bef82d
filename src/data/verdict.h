#pragma once
// A verdict of a calculation: whether one of its conditions is met, in words for the sheets and
// the listing, and what to change when it is not.

#include <string>
#include <string_view>
#include <vector>

namespace korvex {

struct Verdict {
  std::string_view key;  ///< the condition's name: "ContactStrength", "BendingStrength", ...
  bool met = false;
  std::string text;  ///< "Условие контактной прочности выполнено" / "... не выполнено"
  std::string advice;  ///< what to change when not met; empty when met
};

/// True when every verdict is met (also for none).
inline bool AllMet(const std::vector<Verdict>& verdicts) {
  for (const Verdict& v : verdicts)
    if (!v.met) return false;
  return true;
}

}  // namespace korvex
