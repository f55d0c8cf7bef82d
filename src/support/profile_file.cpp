#include "support/profile_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "support/codepage.h"
#include "support/errors.h"
#include "support/replace_file.h"

namespace korvex {

namespace {

// Data files hold a few kilobytes; a file beyond this is not one of ours and is not read.
constexpr uintmax_t kMaxFileSize = 64u << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

/// A line break inside a name or value would split it into lines of their own (a forged key or
/// section on the next read); it is written as a blank.
std::string OneLine(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

/// Reads the whole file; false when it exists but cannot be read whole.
bool ReadAll(const std::string& path, std::string& bytes, bool& exists) {
  std::error_code ec;
  exists = std::filesystem::exists(path, ec);
  if (!exists) return !ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileSize) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.resize(static_cast<size_t>(size));
  const size_t got = size ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
  bytes.resize(got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

/// True when s is well-formed UTF-8 holding at least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view s) {
  bool beyond = false;
  for (size_t pos = 0; pos < s.size();) {
    const size_t from = pos;
    const char32_t c = NextUtf8(s, pos);
    if (c == 0xFFFD && pos - from == 1) return false;
    if (c >= 0x80) beyond = true;
  }
  return beyond;
}

/// UTF-8 text with every ill-formed sequence replaced by U+FFFD.
std::string WellFormedUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) AppendUtf8(out, NextUtf8(s, pos));
  return out;
}

std::string Utf16LeToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const auto unit = [&](size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1])
                                                                        << 8);
  };
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool IsReadOnly(const std::filesystem::file_status& st) {
  using std::filesystem::perms;
  return (st.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

}  // namespace

std::string ProfileBytesToText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return WellFormedUtf8(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16LeToUtf8(bytes.substr(2));
  if (IsUtf8BeyondAscii(bytes)) return std::string(bytes);
  return Cp1251ToUtf8(bytes);
}

bool IsReadOnlyFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(st) && IsReadOnly(st);
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::string bytes;
  bool exists = false;
  if (!ReadAll(path_, bytes, exists)) {
    // An existing file we could not read whole is never replaced by Flush: that would lose it.
    readFailed_ = true;
    return;
  }
  const std::string text = ProfileBytesToText(bytes);

  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end;
    if (pos < text.size())
      pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    const std::string_view t = Trim(line);
    if (!t.empty() && t.front() == '[') {
      std::string_view name = t.substr(1);
      const size_t close = name.find(']');
      if (close != std::string_view::npos) name = name.substr(0, close);
      sections_.push_back(Section{std::string(Trim(name)), {}});
      current = &sections_.back();
      continue;
    }
    Entry e;
    const size_t eq = t.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(t.substr(0, eq));
    if (key.empty()) {
      e.isRaw = true;
      e.value = std::string(line);
    } else {
      e.key = std::string(key);
      e.value = std::string(Trim(t.substr(eq + 1)));
    }
    (current ? current->entries : preamble_).push_back(std::move(e));
  }
}

const ProfileFile::Section* ProfileFile::Find(std::string_view section) const {
  const std::string_view name = Trim(section);
  for (const Section& s : sections_)
    if (EqualNoCase(s.name, name)) return &s;
  return nullptr;
}

ProfileFile::Section* ProfileFile::Find(std::string_view section) {
  return const_cast<Section*>(static_cast<const ProfileFile*>(this)->Find(section));
}

namespace {
template <typename Entries>
auto FindKey(Entries& entries, std::string_view key) -> decltype(&entries.front()) {
  const std::string_view name = Trim(key);
  for (auto& e : entries)
    if (!e.isRaw && EqualNoCase(e.key, name)) return &e;
  return nullptr;
}
}  // namespace

// A section that stands twice in a hand-edited file is one section: its keys are looked up in
// each part in file order, so a key is never lost and the first of two equal keys is the one read
// and replaced.
const ProfileFile::Entry* ProfileFile::FindEntry(std::string_view section, std::string_view key) const {
  const std::string_view name = Trim(section);
  for (const Section& s : sections_)
    if (EqualNoCase(s.name, name))
      if (const Entry* e = FindKey(s.entries, key)) return e;
  return nullptr;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  if (const Entry* e = FindEntry(section, key)) return e->value;
  return std::string(def);
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

bool ProfileFile::HasSection(std::string_view section) const { return Find(section) != nullptr; }

std::vector<std::string> ProfileFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  // A key written twice is listed once, where it first stands (the one that is read).
  std::unordered_set<std::string> seen;
  for (const auto& [key, value] : ReadSectionEntries(section))
    if (seen.insert(FoldCase(key)).second) keys.push_back(key);
  return keys;
}

std::vector<std::pair<std::string, std::string>> ProfileFile::ReadSectionEntries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  const std::string_view name = Trim(section);
  for (const Section& s : sections_)
    if (EqualNoCase(s.name, name))
      for (const Entry& e : s.entries)
        if (!e.isRaw) entries.emplace_back(e.key, e.value);
  return entries;
}

std::vector<std::string> ProfileFile::ReadSections() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const Section& s : sections_)
    if (seen.insert(FoldCase(s.name)).second) names.push_back(s.name);
  return names;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string keyName = OneLine(Trim(key));
  dirty_ = true;
  if (Entry* e = const_cast<Entry*>(FindEntry(section, keyName))) {
    e->value = OneLine(value);
    return;
  }
  Section* s = Find(section);
  if (!s) {
    sections_.push_back(Section{OneLine(Trim(section)), {}});
    s = &sections_.back();
  }
  // A new key goes after the last key of its section, before the blank lines that part it from
  // the next section.
  auto at = s->entries.end();
  while (at != s->entries.begin() && (at - 1)->isRaw && Trim((at - 1)->value).empty()) --at;
  s->entries.insert(at, Entry{keyName, OneLine(value), false});
}

void ProfileFile::EraseSection(std::string_view section) {
  const std::string_view name = Trim(section);
  for (auto it = sections_.begin(); it != sections_.end();) {
    if (EqualNoCase(it->name, name)) {
      it = sections_.erase(it);
      dirty_ = true;
    } else {
      ++it;
    }
  }
}

void ProfileFile::Flush(bool force) {
  if (!dirty_ && !force) return;
  if (readFailed_) throw WriteError(path_);
  std::string text;
  auto putEntries = [&](const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      if (e.isRaw)
        text += e.value;
      else
        text += e.key + "=" + e.value;
      text += "\r\n";
    }
  };
  putEntries(preamble_);
  for (const Section& s : sections_) {
    text += "[" + s.name + "]\r\n";
    putEntries(s.entries);
  }
  ReplaceFileContents(path_, Utf8ToCp1251(text));
  dirty_ = false;
}

}  // namespace korvex
