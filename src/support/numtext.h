#pragma once
// Number text: every number the module shows, stores or reports goes through these functions.
// Texts are UTF-8; lengths and positions count characters (a text is never cut inside a UTF-8
// sequence). Character classes classify a character by the Windows-1251 byte it maps to; a
// character without such a byte is blank. Nothing here depends on the process locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

/// Fixed-point text of x: rounded first to 18 significant digits, then half away from zero at
/// the last shown decimal; "-" for negative values (also those that round to zero); a point
/// whatever the locale; right-aligned in `width` characters (capped at 255), never cut.
/// Infinity gives "+Inf"/"-Inf", not-a-number "Nan".
std::string FormatFixed(int width, int decimals, double x);
/// The value x takes when it is written as its shortest text with `decimals` decimals and read
/// back: TextToFloat(TidyNumber(FormatFixed(20, decimals, x))), the value a numeric field gives
/// after x was put into it. A pure function; most values are worked out without the text, and of
/// the others the last ones asked on a thread are remembered.
double FixedRoundTrip(int decimals, double x);
/// Decimal text of i right-aligned with spaces in `width` characters; never cut.
std::string FormatInt(int i, int width);
/// x to `significant` significant digits, trailing zeros dropped, in an exponent form where the
/// exponent is below -4 or not below `significant` (C's "%.*g" in the C locale): "3.15",
/// "2.43e+98".
std::string FormatGeneral(double x, int significant);

/// Lenient-strict number parse: first "," -> ".", leading spaces allowed, nothing may follow.
/// Returns false (and x = 0) when the text is not a number.
bool TextToFloat(std::string_view s, double& x);
double TextToFloat(std::string_view s);
/// w * 10^exp10 when one operation on exact operands gives it (w at most 2^53, |exp10| at most
/// 22, or w = 0): the correctly rounded value of the decimal, the bits TextToFloat gives for it.
/// False when that does not hold and a full conversion is needed.
inline bool ExactDecimal(uint64_t w, long long exp10, double& x) {
  // Powers of ten that a double holds exactly.
  static constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (w == 0) {
    x = 0;
    return true;
  }
  // One correctly rounded multiplication or division of two exact values is the correctly
  // rounded value of the decimal.
  if (w > (uint64_t{1} << 53) || exp10 < -22 || exp10 > 22) return false;
  const double m = static_cast<double>(w);
  x = exp10 >= 0 ? m * kExactTens[exp10] : m / kExactTens[-exp10];
  return true;
}
/// Decimal or hexadecimal ("$", "x", "X", "0x", "0X") signed 32-bit integer; no comma handling.
bool TextToInt(std::string_view s, int& i);
int TextToInt(std::string_view s);

std::string CommaToPoint(std::string_view s);  ///< first "," replaced by "."
std::string TrimBlank(std::string_view s);
std::string TrimBlankLeft(std::string_view s);
std::string TrimBlankRight(std::string_view s);
std::string StripZeros(std::string_view s);  ///< "12.500" -> "12.5", "3.000" -> "3"
std::string TidyNumber(std::string_view s);  ///< shortest display text of a fixed-point text
/// Exactly n characters: a shorter s gets copies of c in front, a longer one is cut.
std::string PadTo(std::string_view s, int n, char32_t c);
/// 1-based character position of the first c in s at or after `from`; 0 if none.
int CharPos(char32_t c, std::string_view s, int from);
char32_t LowerLetter(char32_t c);  ///< only A-Z are lowered
bool IsDigit(char32_t c);
bool IsLatinLetter(char32_t c);
bool IsPrintable(char32_t c);  ///< Windows-1251 bytes 32..126 and 192..255
bool IsBlank(char32_t c);      ///< the space, or not printable

/// Degrees-minutes-seconds text, e.g. 11.30993247 -> " 11°18'35\"".
std::string DegToDmsText(double x);

/// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Saturates at the int range.
int RoundHalfEven(double x);

}  // namespace korvex
