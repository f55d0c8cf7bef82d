#pragma once
// One strength calculation as the strength tests read it: the outcome, its words and the results.

#include <string>

#include "data/calc_state.h"
#include "session/finding_text.h"
#include "strength/strength_calc.h"

namespace korvex::testing {

struct StrengthRun {
  CalcOutcome outcome;
  StrengthResult result;
  bool ok() const { return outcome.Completed(); }
  std::string message() const {
    std::string text;
    for (const std::string& line : FindingLines(outcome)) text += line;
    return text;
  }
};

inline StrengthRun RunStrength(CalcState& st) {
  StrengthRun run;
  run.outcome = CalcStrength(st, run.result);
  return run;
}

}  // namespace korvex::testing
