// Number text: parsing any text never crashes, and a number shown, read back and shown again
// gives the same text (what a numeric field relies on when it reads its own text).

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "support/numtext.h"

using namespace korvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the decimals and width; the rest is the text.
  const int decimals = data[0] % 7;
  const int width = (data[0] >> 3) % 24;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  double x = 0;
  const bool isFloat = TextToFloat(text, x);
  if (!isFloat && x != 0) fuzz::Fail("TextToFloat: x not 0 on failure");
  int i = 0;
  const bool isInt = TextToInt(text, i);

  // The text helpers on anything.
  (void)TrimBlank(text);
  (void)StripZeros(text);
  (void)TidyNumber(text);
  (void)CommaToPoint(text);
  (void)PadTo(text, width, U'0');
  (void)CharPos(U'.', text, decimals);

  if (isInt) {
    const std::string shown = FormatInt(i, width);
    int back = 0;
    if (!TextToInt(TrimBlank(shown), back) || back != i) fuzz::Fail("FormatInt/TextToInt round trip");
  }
  if (isFloat) {
    const std::string shown = FormatFixed(width, decimals, x);
    if (!std::isfinite(x)) return 0;
    (void)DegToDmsText(x);
    (void)RoundHalfEven(x);
    if (std::fabs(x) > 1e15) return 0;  // beyond the digits a double holds at these decimals
    double y = 0;
    if (!TextToFloat(TrimBlank(shown), y)) fuzz::Fail("FormatFixed text does not read back");
    if (FormatFixed(width, decimals, y) != shown) fuzz::Fail("FormatFixed/TextToFloat round trip");
    double z = 0;
    if (!TextToFloat(TidyNumber(shown), z) || z != y) fuzz::Fail("TidyNumber changes the number");
  }
  return 0;
}
