#include "support/dictionary.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "support/codepage.h"

namespace korvex {

namespace {

constexpr const char* kUtf8Mark = "\xEF\xBB\xBF";

// A dictionary holds a few thousand lines; a file beyond this is not one and is not loaded.
constexpr uintmax_t kMaxDictionarySize = 64u << 20;

struct Dictionary {
  std::vector<std::string> SourceTexts;
  std::vector<std::string> TargetTexts;
  std::unordered_map<std::string, size_t> index;  ///< folded source -> first entry with it
};

std::unique_ptr<Dictionary>& TheDictionary() {
  static std::unique_ptr<Dictionary> dict;
  return dict;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string r;
  r.reserve(s.size());
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    r.append(s, pos, hit - pos);
    r.append(to);
  }
  r.append(s, pos);
  return r;
}

/// Byte offsets of the characters of a UTF-8 line, with the end of the line as last element.
std::vector<size_t> CharStarts(std::string_view line) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < line.size();) {
    starts.push_back(pos);
    NextUtf8(line, pos);
  }
  starts.push_back(line.size());
  return starts;
}

/// Characters from 1-based position `from`, `count` of them; an empty text when count < 1 or the
/// start lies beyond the line.
std::string_view CopyChars(std::string_view line, const std::vector<size_t>& starts, long from, long count) {
  const long len = static_cast<long>(starts.size()) - 1;
  if (from < 1) from = 1;
  if (count < 1 || from > len) return {};
  const long last = std::min(len, from - 1 + count);
  return line.substr(starts[from - 1], starts[last] - starts[from - 1]);
}

/// One dictionary line: `"source"="target"`. p is the character position of the first `"="`
/// (0 when there is none); source = p - 2 characters from the second, target = from p + 3 up to,
/// not including, the last character. A line without separator thus gives an empty source and its
/// third to last-but-one characters as target.
void AddLine(Dictionary& d, std::string_view line) {
  const std::vector<size_t> starts = CharStarts(line);
  const long len = static_cast<long>(starts.size()) - 1;
  const size_t sepByte = line.find("\"=\"");
  long p = 0;
  if (sepByte != std::string_view::npos) {
    p = 1;
    while (starts[p - 1] < sepByte) ++p;
  }
  std::string source(CopyChars(line, starts, 2, p - 2));
  std::string target(CopyChars(line, starts, p + 3, len - (p + 3)));
  d.index.emplace(FoldCase(source), d.SourceTexts.size());
  d.SourceTexts.push_back(std::move(source));
  d.TargetTexts.push_back(std::move(target));
}

}  // namespace

void LoadDictionary(const std::string& path) {
  ReleaseDictionary();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxDictionarySize) return;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  std::string bytes(static_cast<size_t>(size), '\0');
  bytes.resize(size ? std::fread(bytes.data(), 1, bytes.size(), f) : 0);
  std::fclose(f);

  auto d = std::make_unique<Dictionary>();
  // A line ends at a carriage return; line feeds are ignored wherever they stand; the last line
  // may end at the end of the file.
  // A file that begins with the UTF-8 byte order mark is UTF-8 (a Windows-1251 dictionary never
  // does: its lines begin with a quote), so a dictionary can hold texts such as "σH" or "мм²"
  // that Windows-1251 has no character for.
  const bool utf8 = bytes.compare(0, 3, kUtf8Mark) == 0;
  const std::string text = ReplaceAll(utf8 ? bytes.substr(3) : Cp1251ToUtf8(bytes), "\n", "");
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\r', pos);
    if (end == std::string::npos) end = text.size();
    AddLine(*d, std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
  }
  TheDictionary() = std::move(d);
}

void ReleaseDictionary() { TheDictionary().reset(); }

bool DictionaryLoaded() { return TheDictionary() != nullptr; }

std::string TranslateText(std::string_view text) {
  // Without a dictionary a text without line breaks and "||" comes back as it is.
  const bool plain = text.find("\r\n") == std::string_view::npos && text.find("||") == std::string_view::npos;
  if (plain && !TheDictionary()) return std::string(text);
  std::string result = ReplaceAll(text, "\r\n", "||");
  if (const Dictionary* d = TheDictionary().get()) {
    const auto it = d->index.find(FoldCase(result));
    if (it != d->index.end()) result = d->TargetTexts[it->second];
  }
  return ReplaceAll(result, "||", "\r\n");
}

}  // namespace korvex
