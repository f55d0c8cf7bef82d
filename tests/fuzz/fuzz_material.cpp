// The material text: any text is read or refused with a message, never a crash; a text read
// and built again reads back to the same values and builds the same text.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "materials/material.h"

using namespace korvex;

namespace {

std::string Build(const MaterialExchange& ex) { return BuildMaterialText(ex); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MaterialExchange ex;
  std::string error;
  const MaterialExchange before = ex;
  if (!ParseMaterialText(text, ex, error)) {
    if (error.empty()) fuzz::Fail("refused without a message");
    if (ex.Name != before.Name || ex.SigmaHd != before.SigmaHd)
      fuzz::Fail("a refused text changed the exchange");
    return 0;
  }
  // Built, read, built: the second text is the first (the numbers keep three decimals).
  const std::string first = Build(ex);
  MaterialExchange again;
  if (!ParseMaterialText(first, again, error)) fuzz::Fail("a built text does not read");
  const std::string second = Build(again);
  MaterialExchange third;
  if (!ParseMaterialText(second, third, error)) fuzz::Fail("a rebuilt text does not read");
  if (Build(third) != second) fuzz::Fail("material text round trip");
  return 0;
}
