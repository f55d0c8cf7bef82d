#include "support/dbfwriter.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "support/replace_file.h"

namespace korvex {

namespace {

void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8 & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  for (unsigned char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
      return false;
  return true;
}

/// Date of last update for the header: SOURCE_DATE_EPOCH when set (reproducible builds), else today.
std::tm UpdateDate() {
  std::time_t t = std::time(nullptr);
  if (const char* e = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long v = std::strtoll(e, &end, 10);
    if (end != e && *end == '\0' && v >= 0) t = static_cast<std::time_t>(v);
  }
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &t);
#else
  gmtime_r(&t, &tm);
#endif
  return tm;
}

std::string BuildFile(const DbfTableDef& def) {
  const size_t n = def.fields.size();
  if (n == 0) throw std::invalid_argument("dBase table without fields");
  size_t recordLength = 1;
  for (const DbfFieldDef& f : def.fields) {
    if (!ValidName(f.name)) throw std::invalid_argument("bad dBase field name \"" + f.name + "\"");
    if (f.length < 1 || f.length > 255)
      throw std::invalid_argument("field " + f.name + ": length must be 1 to 255");
    if (f.decimals < 0 || f.decimals > 15 || (f.decimals > 0 && f.decimals > f.length - 2))
      throw std::invalid_argument("field " + f.name + ": bad decimal count");
    recordLength += f.length;
  }
  const size_t headerLength = 32 + 32 * n + 1;
  if (headerLength > 0xFFFF || recordLength > 0xFFFF) throw std::invalid_argument("dBase table too wide");
  if (def.records.size() > 0xFFFFFFFFu) throw std::invalid_argument("too many records");

  std::string out(headerLength, '\0');
  out[0] = 0x03;  // dBase III without memo
  const std::tm tm = UpdateDate();
  out[1] = char(tm.tm_year % 100);
  out[2] = char(tm.tm_mon + 1);
  out[3] = char(tm.tm_mday);
  Put32(out, 4, static_cast<uint32_t>(def.records.size()));
  Put16(out, 8, static_cast<uint32_t>(headerLength));
  Put16(out, 10, static_cast<uint32_t>(recordLength));
  for (size_t i = 0; i < n; ++i) {
    const DbfFieldDef& f = def.fields[i];
    const size_t d = 32 + 32 * i;
    out.replace(d, f.name.size(), f.name);
    out[d + 11] = f.type;
    out[d + 16] = char(f.length);
    out[d + 17] = char(f.decimals);
  }
  out[headerLength - 1] = 0x0D;

  out.reserve(headerLength + def.records.size() * recordLength + 1);
  for (size_t r = 0; r < def.records.size(); ++r) {
    const std::vector<std::string>& rec = def.records[r];
    if (rec.size() != n)
      throw std::invalid_argument("record " + std::to_string(r + 1) + ": " + std::to_string(rec.size()) +
                                  " values for " + std::to_string(n) + " fields");
    out += ' ';  // not deleted
    for (size_t i = 0; i < n; ++i) {
      const DbfFieldDef& f = def.fields[i];
      const std::string& v = rec[i];
      const size_t len = static_cast<size_t>(f.length);
      if (v.size() > len)
        throw std::invalid_argument("record " + std::to_string(r + 1) + ", field " + f.name + ": value \"" +
                                    v + "\" longer than " + std::to_string(len));
      const std::string pad(len - v.size(), ' ');
      const bool rightAligned = f.type == 'N' || f.type == 'F';
      out += rightAligned ? pad + v : v + pad;
    }
  }
  out += char(0x1A);  // end of file mark
  return out;
}

}  // namespace

void WriteDbf(const std::string& path, const DbfTableDef& table) {
  // Written beside the old table and renamed over it: a failed write leaves the previous table
  // whole and no partial one that could look finished to the build.
  ReplaceFile(path, BuildFile(table));
}

}  // namespace korvex
