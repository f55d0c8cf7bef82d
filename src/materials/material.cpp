#include "materials/material.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/codepage.h"
#include "support/numtext.h"

namespace korvex {

namespace {

constexpr int kPositions = 29;
constexpr size_t kMaxWords = 30;

bool IsTextPosition(int pos) {
  return pos == 1 || pos == 2 || pos == 3 || pos == 24 || pos == 25 || pos == 26 || pos == 28 || pos == 29;
}

bool IsBlankText(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}

// A number position: FormatFixed(10, 3, x) without blanks. Most positions hold a plain zero,
// whose text is known.
std::string NumberText(double x) {
  if (x == 0 && !std::signbit(x)) return "0.000";
  return TrimBlank(FormatFixed(10, 3, x));
}

// Words of a material text: pieces between "#", empty pieces skipped, at most kMaxWords.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= text.size() && words.size() < kMaxWords) {
    size_t end = text.find('#', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A word of a number position as a number; false when it is neither an integer nor a number.
bool WordNumber(const std::vector<std::string_view>& words, size_t pos, double& x) {
  x = 0;
  if (pos > words.size()) return true;  // a missing word counts as 0
  const std::string_view w = words[pos - 1];
  int i = 0;
  if (TextToInt(w, i)) {
    x = i;
    return true;
  }
  return TextToFloat(w, x);
}

}  // namespace

double MaterialTextNumber(double x) {
  // As ParseMaterialText reads the word: an integer if it is one, else a number.
  const std::string word = NumberText(x);
  int i = 0;
  if (TextToInt(word, i)) return i;
  double v = 0;
  TextToFloat(word, v);
  return v;
}

std::string BuildMaterialText(const MaterialValues& v) {
  // Positions in the order of the text; every position not set here holds its cleared value
  // (an empty text, which becomes "_", or the number 0).
  std::array<double, kPositions + 1> number{};  // index 0 unused
  number[11] = v.Extra11;
  number[14] = v.Extra14;
  number[16] = v.SigmaFd;
  number[20] = v.SigmaHd;
  number[21] = v.Extra21;
  number[22] = v.Extra22;
  number[23] = v.Extra23;

  std::string text;
  text.reserve(160 + v.Name.size());
  for (int p = 1; p <= kPositions; ++p) {
    if (p == 1) {
      text += IsBlankText(v.Name) ? std::string_view("_") : std::string_view(v.Name);
    } else if (p == 24) {
      text += std::to_string(v.Group);  // never empty, so never "0" by the empty-text rule
    } else if (IsTextPosition(p)) {
      text += '_';
    } else if (p == 4) {
      text += std::to_string(v.Hardness);
    } else if (p == 27) {
      text += '0';
    } else {
      text += NumberText(number[p]);
    }
    text += '#';
  }
  return text;
}

bool ParseMaterialText(std::string_view text, MaterialValues& values, std::string& error) {
  const std::vector<std::string_view> words = SplitWords(text);
  MaterialValues parsed = values;
  parsed.Name = words.empty() ? std::string() : std::string(words[0]);

  struct Target {
    size_t pos;
    double* value;
  };
  double hardness = 0;
  const std::array<Target, 8> targets = {{{4, &hardness},
                                          {11, &parsed.Extra11},
                                          {14, &parsed.Extra14},
                                          {16, &parsed.SigmaFd},
                                          {20, &parsed.SigmaHd},
                                          {21, &parsed.Extra21},
                                          {22, &parsed.Extra22},
                                          {23, &parsed.Extra23}}};
  for (const Target& t : targets) {
    if (!WordNumber(words, t.pos, *t.value)) {
      error = "Ошибка преобразования текста материала: в позиции " + std::to_string(t.pos) +
              " вместо числа стоит \"" + std::string(words[t.pos - 1]) + "\".";
      return false;
    }
  }
  parsed.Hardness = RoundHalfEven(hardness);
  // Position 24 carries the group. It is read back when it holds a group the calculation knows,
  // so that a cast iron picked from a picker is computed as a cast iron; anything else (a
  // missing word, "0", a text, a number outside 1..3) keeps the group as it was.
  if (words.size() >= 24) {
    int group = 0;
    if (TextToInt(words[23], group) && group >= 1 && group <= 3) parsed.Group = group;
  }
  values = std::move(parsed);
  error.clear();
  return true;
}

std::string MaterialTextForHost(const CalcState& st) {
  if (st.Material.PickerUsed) return st.Material.PickedText;
  return BuildMaterialText({.Name = st.Mater_Gears,
                            .Group = st.Mater_Group,
                            .SigmaHd = st.Sigma_Hd,
                            .SigmaFd = st.Sigma_Fd,
                            .Hardness = st.HRCHB});
}

PickResult AcceptPickedText(MaterialExchange& ex, unsigned char flag, const std::string& returned) {
  PickResult result;
  ex.Flag = flag;
  if (ex.Flag != 1) return result;
  size_t visible = 0;
  for (char c : returned)
    if (c != ' ') ++visible;
  if (visible <= 15) return result;

  const std::string utf8 = Cp1251ToUtf8(returned);
  MaterialExchange parsed = ex;
  std::string error;
  if (!ParseMaterialText(utf8, parsed, error)) {
    result.status = PickStatus::ConversionError;
    result.message = error;
    return result;
  }
  parsed.PickedText = utf8;
  ex = std::move(parsed);
  result.status = PickStatus::Accepted;
  return result;
}

void TakeMaterialPick(StrengthFields& fields, const MaterialPick& pick) {
  fields.GroupMaterial = pick.Group;
  fields.Material = pick.Name;
  fields.SigmaHd = pick.SigmaHd;
  fields.SigmaFd = pick.SigmaFd;
}

}  // namespace korvex
