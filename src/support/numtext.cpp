#include "support/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>

#include "support/codepage.h"

namespace korvex {

namespace {

constexpr int kMaxWidth = 255;
// Decimals beyond this show only zeros of the 18-digit value; the cap keeps a stray argument
// from building a text of gigabytes.
constexpr int kMaxDecimals = 255;

std::string PadLeftSpaces(std::string text, int width) {
  width = std::clamp(width, 0, kMaxWidth);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Magnitudes from 10^36 up: d.ddd...E+XX with `decimals` digits of mantissa after the point.
std::string ExponentText(int decimals, double x) {
  char buf[64];
  const int prec = std::clamp(decimals, 1, 17);
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, prec);
  std::string text(buf, res.ptr);
  for (char& ch : text)
    if (ch == 'e') ch = 'E';
  return text;
}

}  // namespace

std::string FormatFixed(int width, int decimals, double x) {
  if (std::isnan(x)) return PadLeftSpaces("Nan", width);
  if (std::isinf(x)) return PadLeftSpaces(x > 0 ? "+Inf" : "-Inf", width);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (std::fabs(x) >= 1e36) return PadLeftSpaces(ExponentText(decimals, x), width);

  // Stage 1: the value to 18 significant digits, d.ddddddddddddddddde[+-]XX (exact decimal
  // rounding of the binary value, independent of the locale).
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17);
  const std::string_view sci(buf, res.ptr - buf);
  std::string digits;  // the 18 significant digits
  digits.reserve(18);
  digits.push_back(sci[0]);
  const size_t ePos = sci.find('e');
  digits.append(sci.substr(2, ePos - 2));
  int exponent = 0;  // weight of digits[0] is 10^exponent
  {
    std::string_view e = sci.substr(ePos + 1);
    const bool negExp = e.front() == '-';
    e.remove_prefix(1);
    std::from_chars(e.data(), e.data() + e.size(), exponent);
    if (negExp) exponent = -exponent;
  }
  if (x == 0) exponent = 0;

  auto digitAt = [&](int power) -> char {
    const int i = exponent - power;
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
  };

  // Stage 2: digits from the highest integer place down to the last shown decimal, rounded half
  // away from zero on the decimal string, the carry running into the integer part.
  const int intDigits = exponent >= 0 ? exponent + 1 : 1;
  std::string shown;
  shown.reserve(intDigits + decimals + 1);
  for (int p = intDigits - 1; p >= -decimals; --p) shown.push_back(digitAt(p));
  if (digitAt(-decimals - 1) >= '5') {
    int i = static_cast<int>(shown.size()) - 1;
    for (; i >= 0; --i) {
      if (shown[i] == '9') {
        shown[i] = '0';
      } else {
        ++shown[i];
        break;
      }
    }
    if (i < 0) shown.insert(shown.begin(), '1');
  }

  std::string text;
  text.reserve(shown.size() + 2);
  if (std::signbit(x)) text.push_back('-');
  const size_t intLen = shown.size() - decimals;
  text.append(shown, 0, intLen);
  if (decimals > 0) {
    text.push_back('.');
    text.append(shown, intLen, std::string::npos);
  }
  return PadLeftSpaces(std::move(text), width);
}

namespace {

/// FixedRoundTrip through the text; the last values asked on a thread are remembered. Kept out
/// of line, so that the path without the text stays short.
[[gnu::noinline]] double FixedRoundTripByText(int decimals, double x) {
  struct Entry {
    uint64_t bits = 0;
    int decimals = -1;  // no entry yet
    double value = 0;
  };
  thread_local std::array<Entry, 256> remembered;
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  uint64_t h = (bits ^ (bits >> 29) ^ static_cast<uint64_t>(decimals)) * 0x9E3779B97F4A7C15ull;
  Entry& e = remembered[static_cast<size_t>(h >> 56)];
  if (e.decimals == decimals && e.bits == bits) return e.value;
  const double value = TextToFloat(TidyNumber(FormatFixed(20, decimals, x)));
  e = {bits, decimals, value};
  return value;
}

}  // namespace

double FixedRoundTrip(int decimals, double x) {
  // Most values lie well inside a step of the last decimal: then the shown text is the integer
  // nearest to x * 10^decimals over 10^decimals, and the value read back is that quotient (one
  // division of two exact values, correctly rounded as the reading is). The rounded product is
  // off the exact one by at most 2^-53 of it, the 18-digit rounding of the text moves the value
  // by at most 5e-18 of it: a margin of 10^-15 of the product (or of one step) holds both. A zero
  // shown reads back as a zero of the sign of x ("-0.000"). Whatever lies within the margin of a
  // half step or beyond 10^15 steps (not-a-number and infinities too) takes the text.
  static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (decimals >= 0 && decimals <= 22) {
    const double scale = kTens[decimals];
    const double p = x * scale;
    if (std::fabs(p) < 1e15) {
      // The nearest integer, ties to even, as nearbyint gives it in the default rounding mode:
      // below 2^52 adding and taking away 2^52 leaves exactly the rounded magnitude.
      const double n = std::copysign((std::fabs(p) + 0x1p52) - 0x1p52, p);
      const double step = std::fabs(p - n);  // exact: p and n are close
      if (0.5 - step > 1e-15 * std::max(std::fabs(p), 1.0))
        return n != 0 ? n / scale : std::copysign(0.0, x);  // a zero shown keeps the sign of x
    }
  }
  return FixedRoundTripByText(decimals, x);
}

std::string FormatInt(int i, int width) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, i);
  return PadLeftSpaces(std::string(buf, res.ptr), width);
}

std::string FormatGeneral(double x, int significant) {
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, std::clamp(significant, 1, 17));
  return std::string(buf, res.ptr);
}

namespace {

/// The decimal digits `intPart` `fracPart` times 10^exp10 as ExactDecimal gives it; false when
/// the digits do not make a whole number of at most 2^53 or the scale is out of its reach.
bool ExactDigits(std::string_view intPart, std::string_view fracPart, long long exp10, double& x) {
  uint64_t w = 0;
  int digits = 0;  // significant digits taken into w
  for (std::string_view part : {intPart, fracPart})
    for (char ch : part) {
      if (digits == 0 && ch == '0') continue;
      if (++digits > 16) return false;
      w = w * 10 + static_cast<uint64_t>(ch - '0');
    }
  return ExactDecimal(w, exp10 - static_cast<long long>(fracPart.size()), x);
}

}  // namespace

bool TextToFloat(std::string_view s, double& x) {
  x = 0;
  // The first "," counts as the decimal point.
  const size_t comma = s.find(',');
  const auto at = [&](size_t i) { return i == comma ? '.' : s[i]; };
  size_t p = 0;
  while (p < s.size() && at(p) == ' ') ++p;

  bool negative = false;
  if (p < s.size() && (at(p) == '+' || at(p) == '-')) {
    negative = at(p) == '-';
    ++p;
  }
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  const size_t intStart = p;
  while (p < s.size() && isDigit(at(p))) ++p;
  const std::string_view intPart = s.substr(intStart, p - intStart);
  bool point = false;
  std::string_view fracPart;
  if (p < s.size() && at(p) == '.') {
    point = true;
    const size_t fracStart = ++p;
    while (p < s.size() && isDigit(at(p))) ++p;
    fracPart = s.substr(fracStart, p - fracStart);
  }
  if (intPart.empty() && !point) return false;  // empty text, a sign alone, a bare exponent

  long long exp10 = 0;
  if (p < s.size() && (at(p) == 'e' || at(p) == 'E')) {
    ++p;
    bool negExp = false;
    if (p < s.size() && (at(p) == '+' || at(p) == '-')) negExp = at(p++) == '-';
    const size_t expStart = p;
    while (p < s.size() && isDigit(at(p))) {
      // Beyond any double's range either way; saturating keeps the arithmetic defined.
      if (exp10 < 100000) exp10 = exp10 * 10 + (at(p) - '0');
      ++p;
    }
    if (p == expStart) return false;
    if (negExp) exp10 = -exp10;
  }
  if (p != s.size()) return false;

  // The texts of fields and edits are short decimals: most take the exact path.
  double value = 0;
  if (ExactDigits(intPart, fracPart, exp10, value)) {
    x = negative ? -value : value;
    return true;
  }

  // Rebuilt in the one form std::from_chars accepts: -I.FeX.
  std::string norm;
  norm.reserve(intPart.size() + fracPart.size() + 12);
  if (negative) norm.push_back('-');
  norm.append(intPart.empty() ? std::string_view("0") : intPart);
  norm.push_back('.');
  norm.append(fracPart.empty() ? std::string_view("0") : fracPart);
  if (exp10 != 0) {
    norm.push_back('e');
    norm.append(std::to_string(exp10));
  }
  const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Decimal order of magnitude of the leading significant digit decides overflow or underflow.
    long long order = exp10;
    const size_t firstSig = intPart.find_first_not_of('0');
    if (firstSig != std::string_view::npos) {
      order += static_cast<long long>(intPart.size() - firstSig);
    } else {
      const size_t f = fracPart.find_first_not_of('0');
      if (f == std::string_view::npos) return x = 0, true;
      order -= static_cast<long long>(f);
    }
    if (order > 0) return false;  // too large for a double: not a usable number
    x = negative ? -0.0 : 0.0;
    return true;
  }
  if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return false;
  x = value;
  return true;
}

double TextToFloat(std::string_view s) {
  double x = 0;
  TextToFloat(s, x);
  return x;
}

bool TextToInt(std::string_view s, int& i) {
  i = 0;
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  int base = 10;
  if (p < s.size() && (s[p] == '$' || s[p] == 'x' || s[p] == 'X')) {
    base = 16;
    ++p;
  } else if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p == s.size()) return false;
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; p < s.size(); ++p) {
    const char ch = s[p];
    int d;
    if (ch >= '0' && ch <= '9') {
      d = ch - '0';
    } else if (base == 16 && ch >= 'a' && ch <= 'f') {
      d = ch - 'a' + 10;
    } else if (base == 16 && ch >= 'A' && ch <= 'F') {
      d = ch - 'A' + 10;
    } else {
      return false;
    }
    value = value * base + d;
    if (value > limit) return false;
  }
  i = static_cast<int>(negative ? -value : value);
  return true;
}

int TextToInt(std::string_view s) {
  int i = 0;
  TextToInt(s, i);
  return i;
}

std::string CommaToPoint(std::string_view s) {
  std::string t(s);
  const size_t p = t.find(',');
  if (p != std::string::npos) t[p] = '.';
  return t;
}

namespace {

// Texts of numbers are plain ASCII: their blanks (space, control characters, DEL) are found
// without decoding UTF-8 and looking each character up in the code page.
bool AsciiOnly(std::string_view s) {
  for (unsigned char ch : s)
    if (ch >= 0x80) return false;
  return true;
}
bool AsciiBlank(unsigned char ch) { return ch <= 0x20 || ch == 0x7F; }

}  // namespace

namespace {

std::string_view LeftTrimmed(std::string_view s) {
  if (AsciiOnly(s)) {
    size_t from = 0;
    while (from < s.size() && AsciiBlank(static_cast<unsigned char>(s[from]))) ++from;
    return s.substr(from);
  }
  size_t pos = 0;
  while (pos < s.size()) {
    size_t next = pos;
    if (!IsBlank(NextUtf8(s, next))) break;
    pos = next;
  }
  return s.substr(pos);
}

std::string_view RightTrimmed(std::string_view s) {
  if (AsciiOnly(s)) {
    size_t last = s.size();
    while (last > 0 && AsciiBlank(static_cast<unsigned char>(s[last - 1]))) --last;
    return s.substr(0, last);
  }
  size_t end = 0;  // byte just after the last non-blank character
  size_t pos = 0;
  while (pos < s.size()) {
    const char32_t c = NextUtf8(s, pos);
    if (!IsBlank(c)) end = pos;
  }
  return s.substr(0, end);
}

}  // namespace

std::string TrimBlankLeft(std::string_view s) { return std::string(LeftTrimmed(s)); }
std::string TrimBlankRight(std::string_view s) { return std::string(RightTrimmed(s)); }
// The right end first, then the left, as TrimBlankLeft(TrimBlankRight(s)), with one copy.
std::string TrimBlank(std::string_view s) { return std::string(LeftTrimmed(RightTrimmed(s))); }

std::string StripZeros(std::string_view s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return TrimBlankLeft(t);
}

std::string TidyNumber(std::string_view s) {
  std::string t = StripZeros(s);
  std::replace(t.begin(), t.end(), ',', '.');
  return TrimBlank(t);
}

std::string PadTo(std::string_view s, int n, char32_t c) {
  if (n <= 0) return {};
  const size_t len = Utf8Length(s);
  const size_t want = static_cast<size_t>(n);
  if (len >= want) return Utf8Left(s, want);
  std::string out;
  for (size_t k = len; k < want; ++k) AppendUtf8(out, c);
  out.append(s);
  return out;
}

int CharPos(char32_t c, std::string_view s, int from) {
  if (from < 1) from = 1;
  size_t pos = 0;
  int index = 0;
  while (pos < s.size()) {
    const char32_t ch = NextUtf8(s, pos);
    ++index;
    if (index >= from && ch == c) return index;
  }
  return 0;
}

char32_t LowerLetter(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsLatinLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool IsPrintable(char32_t c) {
  const int b = Cp1251ByteOf(c);
  return (b >= 32 && b <= 126) || (b >= 192 && b <= 255);
}

bool IsBlank(char32_t c) { return c == U' ' || !IsPrintable(c); }

std::string DegToDmsText(double x) {
  if (!std::isfinite(x)) return TrimBlank(FormatFixed(0, 0, x));
  // Truncation of the products in extended precision: (x - d) is exact, its product with 60 is
  // exact in a 64-bit mantissa, so a whole number of minutes is never lost to rounding.
  // The sign goes in front of the degrees; minutes and seconds are those of the magnitude.
  // An angle typed as degrees, minutes and seconds is held as d + m/60 + s/3600, which in binary
  // often lies a few units of the 15th digit below the typed value, so 20 deg 20 min would
  // truncate to 20 deg 19 min 59 s. The magnitude is raised by 1e-9 deg (0.0000036 s) first:
  // far above that noise and far below a second, so computed angles still truncate as before.
  const long double ax = std::fabs(static_cast<long double>(x)) + 1e-9L;
  const long double d = std::trunc(ax);
  const long double frac = ax - d;
  const long double m = std::trunc(frac * 60.0L);
  const long double sec = std::trunc(frac * 3600.0L - 60.0L * m);
  std::string degText = TrimBlank(FormatFixed(0, 0, static_cast<double>(d)));
  if (std::signbit(x) && (d != 0 || m != 0 || sec != 0)) degText = "-" + degText;
  std::string text = degText.size() < 3 ? PadTo(degText, 3, U' ') : degText;
  text += "\xC2\xB0";  // degree sign U+00B0
  text += PadTo(TrimBlank(FormatInt(static_cast<int>(m), 2)), 2, U'0');
  text += '\'';
  text += PadTo(TrimBlank(FormatInt(static_cast<int>(sec), 2)), 2, U'0');
  text += '"';
  return text;
}

int RoundHalfEven(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  const double fl = std::floor(x);
  const double diff = x - fl;  // exact for |x| < 2^31
  double r = fl;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(fl, 2.0) != 0)) r = fl + 1;
  return static_cast<int>(r);
}

}  // namespace korvex
