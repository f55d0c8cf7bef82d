#include "support/profile_file.h"

#include <sys/stat.h>

#include <algorithm>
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

/// The comment line that settles a file's code page (see Flush).
constexpr const char* kCodePageComment = "; Кодировка файла: Windows-1251";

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
  for (char& c : r) c = (c == '\r' || c == '\n') ? ' ' : c;
  return r;
}

/// Reads the whole file; false when it exists but cannot be read whole (`check` says why).
bool ReadAll(const std::string& path, std::string& bytes, ReadCheck& check) {
  check = CheckProfileReadable(path);
  if (check.problem != ReadProblem::None) return false;
  if (!check.exists) return true;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    check = {ReadProblem::CannotRead, errno, 0, true};
    return false;
  }
  // Read to the end rather than to the size seen before: the file may have changed in between,
  // and it is read whole or refused.
  bytes.clear();
  char buf[65536];
  size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, got);
    if (bytes.size() > kMaxProfileFileSize) {
      std::fclose(f);
      check = {ReadProblem::TooLarge, 0, bytes.size(), true};
      return false;
    }
  }
  const bool ok = !std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (!ok) check = {ReadProblem::CannotRead, error ? error : EIO, 0, true};
  return ok;
}

/// A character that a text of this program holds and that Windows-1251 bytes forming UTF-8 by
/// chance would hardly give: the Russian letters, "Ё", "ё", "№", "°" and the common punctuation
/// (no-break space, guillemets, dashes, quotation marks, ellipsis, bullet).
bool IsUtf8Evidence(char32_t c) {
  if ((c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451) return true;
  switch (c) {
    case 0x2116:  // №
    case 0x00B0:  // °
    case 0x00A0:  // no-break space
    case 0x00AB:  // «
    case 0x00BB:  // »
    case 0x2013:  // –
    case 0x2014:  // —
    case 0x2018:  // ‘
    case 0x2019:  // ’
    case 0x201A:  // ‚
    case 0x201C:  // “
    case 0x201D:  // ”
    case 0x201E:  // „
    case 0x2026:  // …
    case 0x2022:  // •
      return true;
    default:
      return false;
  }
}

/// True when s is well-formed UTF-8 holding at least one character beyond ASCII, each of them
/// evidence for UTF-8.
bool LooksLikeUtf8(std::string_view s) {
  bool beyond = false;
  for (size_t pos = 0; pos < s.size();) {
    const size_t from = pos;
    const char32_t c = NextUtf8(s, pos);
    if (c < 0x80) continue;
    if (c == 0xFFFD && pos - from == 1) return false;
    if (!IsUtf8Evidence(c)) return false;
    beyond = true;
  }
  return beyond;
}

/// True when ProfileBytesToText takes these bytes as Windows-1251.
bool ReadsAsWindows1251(std::string_view bytes) {
  return bytes.substr(0, 3) != "\xEF\xBB\xBF" && bytes.substr(0, 2) != "\xFF\xFE" && !LooksLikeUtf8(bytes);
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
  if (LooksLikeUtf8(bytes)) return std::string(bytes);
  return Cp1251ToUtf8(bytes);  // as ReadsAsWindows1251 says
}

ReadCheck CheckProfileReadable(const std::string& path) {
  ReadCheck c;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return c;  // missing: reads as empty
    c.exists = true;
    c.problem = ReadProblem::CannotRead;
    c.error = errno;
    return c;
  }
  c.exists = true;
  if (!S_ISREG(st.st_mode)) {
    c.problem = ReadProblem::NotRegularFile;
  } else if (static_cast<unsigned long long>(st.st_size) > kMaxProfileFileSize) {
    c.problem = ReadProblem::TooLarge;
    c.size = static_cast<unsigned long long>(st.st_size);
  }
  return c;
}

bool IsReadOnlyFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(st) && IsReadOnly(st);
}

ProfileFile::ProfileFile(std::string path, Start start) : path_(std::move(path)) {
  if (start == Start::Empty) return;
  std::string bytes;
  if (!ReadAll(path_, bytes, read_)) {
    // An existing file we could not read whole is never replaced by Flush: that would lose it.
    readFailed_ = true;
    return;
  }
  const std::string text = ProfileBytesToText(bytes);

  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line(text.data() + pos, end - pos);
    pos = end;
    if (pos < text.size())
      pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    const std::string_view t = Trim(line);
    if (!t.empty() && t.front() == '[') {
      std::string_view name = t.substr(1);
      const size_t close = name.find(']');
      if (close != std::string_view::npos) name = name.substr(0, close);
      if (current) AddToIndex(sections_.size() - 1);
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
  if (current) AddToIndex(sections_.size() - 1);
}

void ProfileFile::AddToIndex(size_t part) {
  SectionIndex& idx = index_[FoldCase(sections_[part].name)];
  idx.parts.push_back(part);
  if (idx.keysIndexed) IndexKeys(idx, part);
}

void ProfileFile::IndexKeys(const SectionIndex& idx, size_t part) const {
  const std::vector<Entry>& entries = sections_[part].entries;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].isRaw) idx.keys.try_emplace(FoldCase(entries[i].key), Place{part, i});
}

void ProfileFile::RebuildIndex() {
  index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) AddToIndex(i);
}

const ProfileFile::SectionIndex* ProfileFile::Find(std::string_view section) const {
  const auto it = index_.find(FoldCase(Trim(section)));
  return it == index_.end() ? nullptr : &it->second;
}

// A section that stands twice in a hand-edited file is one section: its keys are looked up in
// each part in file order, so a key is never lost and the first of two equal keys is the one read
// and replaced.
const ProfileFile::Entry* ProfileFile::FindEntry(std::string_view section, std::string_view key) const {
  const SectionIndex* idx = Find(section);
  if (!idx) return nullptr;
  if (!idx->keysIndexed) {
    idx->keysIndexed = true;
    for (const size_t part : idx->parts) IndexKeys(*idx, part);
  }
  const auto it = idx->keys.find(FoldCase(Trim(key)));
  if (it == idx->keys.end()) return nullptr;
  return &sections_[it->second.part].entries[it->second.entry];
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
  if (const SectionIndex* idx = Find(section))
    for (const size_t part : idx->parts)
      for (const Entry& e : sections_[part].entries)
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
  const std::string sectionName = OneLine(Trim(section));
  const std::string keyName = OneLine(Trim(key));
  dirty_ = true;
  if (Entry* e = const_cast<Entry*>(FindEntry(sectionName, keyName))) {
    e->value = OneLine(value);
    return;
  }
  const SectionIndex* found = Find(sectionName);
  if (!found) {
    sections_.push_back(Section{sectionName, {}});
    AddToIndex(sections_.size() - 1);
    found = Find(sectionName);
  }
  // A new key joins the first part of its section, after its last key and before the blank lines
  // that part it from the next section (only blank lines follow it, so no indexed line moves).
  const size_t part = found->parts.front();
  std::vector<Entry>& entries = sections_[part].entries;
  size_t at = entries.size();
  while (at > 0 && entries[at - 1].isRaw && Trim(entries[at - 1].value).empty()) --at;
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{keyName, OneLine(value), false});
  if (found->keysIndexed) found->keys.try_emplace(FoldCase(keyName), Place{part, at});
}

void ProfileFile::EraseSection(std::string_view section) {
  const std::string name = FoldCase(Trim(section));
  const auto gone = std::remove_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return FoldCase(s.name) == name; });
  if (gone == sections_.end()) return;
  sections_.erase(gone, sections_.end());
  dirty_ = true;
  RebuildIndex();
}

void ProfileFile::ReplaceSection(std::string_view section,
                                 std::vector<std::pair<std::string, std::string>> entries) {
  EraseSection(section);
  if (entries.empty()) return;
  dirty_ = true;
  Section s{OneLine(Trim(section)), {}};
  s.entries.reserve(entries.size());
  for (auto& [key, value] : entries) {
    Entry e{OneLine(Trim(key)), std::move(value), false};
    for (char& c : e.value) c = (c == '\r' || c == '\n') ? ' ' : c;
    s.entries.push_back(std::move(e));
  }
  sections_.push_back(std::move(s));
  AddToIndex(sections_.size() - 1);
}

void ProfileFile::Flush(bool force) {
  if (!dirty_ && !force) return;
  if (readFailed_) throw WriteError(path_);
  std::string text;
  auto putEntries = [&](const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      if (!e.isRaw) {
        text += e.key;
        text += '=';
      }
      text += e.value;
      text += "\r\n";
    }
  };
  putEntries(preamble_);
  for (const Section& s : sections_) {
    text += '[';
    text += s.name;
    text += "]\r\n";
    putEntries(s.entries);
  }
  std::string bytes = Utf8ToCp1251(text);
  // Windows-1251 bytes whose letters each stand before a sign ("Рў-Р”") may happen to form UTF-8
  // that the next read would take for other letters ("Т-Д"). Such a file gets a comment line of
  // its own before the first section, which no UTF-8 text could hold, and so reads back as it was
  // written; a host's reader skips it. It is kept on later saves like any line there.
  if (!ReadsAsWindows1251(bytes)) {
    preamble_.insert(preamble_.begin(), Entry{"", kCodePageComment, true});
    bytes.insert(0, Utf8ToCp1251(std::string(kCodePageComment) + "\r\n"));
  }
  ReplaceFileContents(path_, bytes);
  dirty_ = false;
}

}  // namespace korvex
