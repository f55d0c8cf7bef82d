// korvex-mkdic: an interface dictionary from its reviewed source (UTF-8) to the file the module
// reads: lines ended by carriage return and line feed, in Windows-1251 when every text fits in
// it, otherwise in UTF-8 behind the byte order mark (the module's texts hold "σ", "²", "γ").
//
//   korvex-mkdic SOURCE OUTPUT
//
// The source holds one entry a line, "source text"="target text", as the module reads them, with
// "||" for a line break inside a text; empty lines and lines starting with "#" are comments. The
// source is refused, with its line number, when a line is not an entry, a source text comes twice
// (letter case aside: the module would only ever find the first), a target's report placeholders
// "[Name]" differ from its source's, or a line is not valid UTF-8.

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "support/codepage.h"
#include "support/errors.h"
#include "support/replace_file.h"

using namespace korvex;

namespace {

/// The report placeholders "[Name]" of a text (a name: a Latin letter or "_", then letters, digits
/// or "_"), as the sheets' templates expand them.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> names;
  const auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  const auto part = [&](char c) { return start(c) || (c >= '0' && c <= '9'); };
  for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
    size_t end = at + 1;
    if (end >= text.size() || !start(text[end])) continue;
    while (end < text.size() && part(text[end])) ++end;
    if (end < text.size() && text[end] == ']') names.insert(text.substr(at, end - at + 1));
  }
  return names;
}

int Fail(const std::string& where, const std::string& what) {
  std::cerr << "korvex-mkdic: " << where << ": " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: korvex-mkdic SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(argv[1], "cannot be read");
  std::string out;
  std::set<std::string> seen;
  std::string line;
  int number = 0, entries = 0;
  bool fitsCp1251 = true;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = std::string(argv[1]) + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t sep = line.find("\"=\"");
    if (line.size() < 5 || line.front() != '"' || line.back() != '"' || sep == std::string::npos || sep == 0)
      return Fail(where, "not an entry \"source\"=\"target\"");
    const std::string source = line.substr(1, sep - 1);
    if (!seen.insert(FoldCase(source)).second) return Fail(where, "the source text comes twice: " + source);
    // A sheet would expand a placeholder the target brings and its source lacks (or drop one).
    const std::string target = line.substr(sep + 3, line.size() - sep - 4);
    if (Placeholders(source) != Placeholders(target))
      return Fail(where, "the target's placeholders [Name] differ from the source's");
    for (size_t pos = 0; pos < line.size();) {
      const size_t at = pos;
      const char32_t c = NextUtf8(line, pos);
      if (c == 0xFFFD && line.compare(at, 3, "\xEF\xBF\xBD") != 0) return Fail(where, "not valid UTF-8");
    }
    if (Cp1251ToUtf8(Utf8ToCp1251(line)) != line) fitsCp1251 = false;
    out += line + "\r\n";
    ++entries;
  }
  if (!in.eof()) return Fail(argv[1], "cannot be read");
  if (entries == 0) return Fail(argv[1], "no entries");
  out = fitsCp1251 ? Utf8ToCp1251(out) : "\xEF\xBB\xBF" + out;
  // Replaced in one step: a failed write or a kill leaves the old dictionary whole, never an empty
  // one that the module would load without a word.
  try {
    korvex::ReplaceFile(argv[2], out);
  } catch (const korvex::WriteError& e) {
    std::cerr << "korvex-mkdic: " << e.what() << (e.reason().empty() ? "" : ": " + e.reason()) << "\n";
    return 1;
  }
  return 0;
}
