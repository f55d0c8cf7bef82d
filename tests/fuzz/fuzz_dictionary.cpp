// The interface dictionary: any file loads (or is ignored) without a crash, and looking texts up
// in it, the file's own lines among them, gives texts back; released, every text is itself.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "support/codepage.h"
#include "support/dictionary.h"

using namespace korvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::ScratchPath("PelvanPlus.Dic");
  fuzz::WriteBytes(path, data, size);
  LoadDictionary(path);
  const std::string text = Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  // Every line's source part as the module would ask for it, and the text itself.
  size_t pos = 0;
  int asked = 0;
  while (pos < text.size() && asked < 64) {
    size_t end = text.find('\r', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(pos, end - pos);
    const size_t sep = line.find("\"=\"");
    (void)TranslateText(line.substr(line.empty() ? 0 : 1, sep == std::string_view::npos ? 0 : sep - 1));
    (void)TranslateText(line);
    pos = end + 1;
    ++asked;
  }
  (void)TranslateText(text);
  ReleaseDictionary();
  if (TranslateText(text.substr(0, 64)) != text.substr(0, 64) &&
      text.substr(0, 64).find('|') == std::string::npos && text.substr(0, 64).find('\r') == std::string::npos)
    fuzz::Fail("without a dictionary a text is not itself");
  fuzz::Remove(path);
  return 0;
}
