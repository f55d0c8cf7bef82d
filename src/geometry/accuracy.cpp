#include "geometry/accuracy.h"

#include <string>

#include "support/codepage.h"
#include "support/numtext.h"

namespace korvex {

std::optional<AccuracyGrade> ParseAccuracy(std::string_view text) {
  const std::string trimmed = Utf8Left(TrimBlank(text), 255);

  int numbers[3] = {0, 0, 0};
  int n = 0;
  char32_t letters[3] = {0, 0, 0};
  int k = 0;
  std::string acc;

  auto endNumber = [&] {
    // A fourth number has no room in the grade and is ignored.
    if (n < 3) numbers[n] = TextToInt(acc);
    ++n;
    acc.clear();
  };

  size_t pos = 0;
  while (pos < trimmed.size()) {
    const char32_t c = NextUtf8(trimmed, pos);
    if (IsDigit(c)) {
      acc.push_back(static_cast<char>(c));
    } else if (c == U'-') {
      if (!acc.empty()) endNumber();
    } else if (IsLatinLetter(c)) {
      if (k == 0 && !acc.empty()) endNumber();
      if (k < 3) letters[k] = c;
      ++k;
    }
  }
  // Digits left at the end of the text are dropped.

  if (n == 0) return std::nullopt;
  if (n == 1) numbers[1] = numbers[2] = numbers[0];
  if (n == 2) numbers[2] = numbers[1];
  for (int d : numbers)
    if (d < 3 || d > 12) return std::nullopt;

  AccuracyGrade g;
  g.KinematicDegree = static_cast<int16_t>(numbers[0]);
  g.SmoothnessDegree = static_cast<int16_t>(numbers[1]);
  g.ContactDegree = static_cast<int16_t>(numbers[2]);

  auto upper = [](char32_t c) -> char { return static_cast<char>(c >= U'a' && c <= U'z' ? c - 32 : c); };
  auto lower = [](char32_t c) -> char { return static_cast<char>(LowerLetter(c)); };
  if (k == 0) return std::nullopt;
  if (k == 1) {
    g.MatingType = upper(letters[0]);
    g.ClearanceTolerance = lower(letters[0]);
  } else if (k == 2) {
    g.MatingType = upper(letters[0]);
    g.ClearanceTolerance = lower(letters[1]);
  } else {
    // Three letters or more: the first two as typed, without case normalisation.
    g.MatingType = static_cast<char>(letters[0]);
    g.ClearanceTolerance = static_cast<char>(letters[1]);
  }
  if (std::string_view("HEDCBA").find(g.MatingType) == std::string_view::npos) return std::nullopt;
  if (std::string_view("hdcbaxyz").find(g.ClearanceTolerance) == std::string_view::npos) return std::nullopt;
  return g;
}

bool ApplyAccuracy(CalcState& st, AccuracyTarget target, std::string_view text) {
  const auto grade = ParseAccuracy(text);
  if (!grade) return false;
  const std::string trimmed = Utf8Left(TrimBlank(text), 255);
  if (target == AccuracyTarget::Worm) {
    st.DegreeOfAccuracy_1 = trimmed;
    st.AccuracyWorm = *grade;
  } else {
    st.DegreeOfAccuracy_2 = trimmed;
    st.AccuracyWheel = *grade;
  }
  return true;
}

}  // namespace korvex
