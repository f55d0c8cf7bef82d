#include "data/profile_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_set>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "support/codepage.h"
#include "support/errors.h"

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

void SyncToDisk(std::FILE* f) {
#ifdef _WIN32
  _commit(_fileno(f));
#else
  fsync(fileno(f));
#endif
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::string bytes;
  bool exists = false;
  if (!ReadAll(path_, bytes, exists)) {
    // An existing file we could not read whole is never replaced by Flush: that would lose it.
    readFailed_ = true;
    return;
  }
  const std::string text = Cp1251ToUtf8(bytes);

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

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  if (const Section* s = Find(section))
    if (const Entry* e = FindKey(s->entries, key)) return e->value;
  return std::string(def);
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  return s && FindKey(s->entries, key);
}

bool ProfileFile::HasSection(std::string_view section) const { return Find(section) != nullptr; }

std::vector<std::string> ProfileFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = Find(section);
  if (!s) return keys;
  // A key written twice is listed once, where it first stands (the one that is read).
  std::unordered_set<std::string> seen;
  for (const Entry& e : s->entries)
    if (!e.isRaw && seen.insert(FoldCase(e.key)).second) keys.push_back(e.key);
  return keys;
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
  Section* s = Find(section);
  if (!s) {
    sections_.push_back(Section{OneLine(Trim(section)), {}});
    s = &sections_.back();
  }
  dirty_ = true;
  if (Entry* e = FindKey(s->entries, keyName)) {
    e->value = OneLine(value);
    return;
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
  const std::string bytes = Utf8ToCp1251(text);

  // Write beside the file, then replace it in one step: a failure at any point leaves the old
  // file whole.
  namespace fs = std::filesystem;
  std::random_device rd;
  std::string tmp;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 16 && !f; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    tmp = path_ + suffix;
    f = std::fopen(tmp.c_str(), "wbx");
    if (!f && errno != EEXIST) break;
  }
  if (!f) throw WriteError(path_);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  if (ok) SyncToDisk(f);
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    // Keep the permissions of the file being replaced.
    const fs::file_status st = fs::status(path_, ec);
    if (!ec && fs::exists(st)) fs::permissions(tmp, st.permissions(), ec);
    ec.clear();
    fs::rename(tmp, path_, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    throw WriteError(path_);
  }
  dirty_ = false;
}

}  // namespace korvex
