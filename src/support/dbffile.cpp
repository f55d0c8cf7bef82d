#include "support/dbffile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/errors.h"
#include "support/numtext.h"

namespace korvex {

namespace {

constexpr int kIoFileNotOpen = 103;  // run-time error number "file not open"

/// Where the table's `n` bytes go: inside the object when they fit, else a block of their own.
unsigned char* Buffer(dbffile& table, size_t n) {
  if (n <= dbffile::kInlineBytes) {
    table.largeContents.reset();
    table.contents = table.inlineContents;
    return table.inlineContents;
  }
  table.largeContents.reset(new unsigned char[n]);
  table.contents = table.largeContents.get();
  return table.largeContents.get();
}

/// Reads the whole of `path` into the table's contents (see Buffer) when it is a regular file of
/// at most `limit` bytes, and gives its size; false for anything else. A directory or a pipe is no table: it
/// could not be read, or opening it would block. The bytes are not zeroed first: the read fills every one of
/// them, or the file is refused. The file is closed again before this returns.
bool ReadWholeFile(const std::string& path, uint64_t limit, dbffile& table, uint64_t& size) {
#ifdef _WIN32
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  size = std::filesystem::file_size(path, ec);
  if (ec || size > limit) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char* out = Buffer(table, static_cast<size_t>(size));
  const bool whole = size == 0 || std::fread(out, 1, static_cast<size_t>(size), f) == size;
  std::fclose(f);
  return whole;
#else
  // Read only: a catalogue in a read-only installation must stay readable. O_NONBLOCK keeps a
  // FIFO from blocking the open; the type is then checked on what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat sb {};
  bool whole = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size >= 0 &&
               static_cast<uint64_t>(sb.st_size) <= limit;
  if (whole) {
    size = static_cast<uint64_t>(sb.st_size);
    unsigned char* out = Buffer(table, static_cast<size_t>(size));
    // One read as a rule; a short read (a signal) goes on where it stopped.
    for (size_t done = 0; whole && done < size;) {
      const ssize_t n = ::read(fd, out + done, static_cast<size_t>(size) - done);
      if (n > 0)
        done += static_cast<size_t>(n);
      else if (!(n < 0 && errno == EINTR))
        whole = false;  // an error, or the file ended early (it shrank)
    }
  }
  ::close(fd);
  return whole;
#endif
}

bool IsNameChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

/// Length of a descriptor's name: the characters before the first one that is not a digit, a Latin
/// letter or "_", among the 11 of the name area; a name filling all 11 counts as 0.
size_t NameLength(const unsigned char* desc) {
  size_t n = 0;
  while (n < 11 && IsNameChar(desc[n])) ++n;
  return n == 11 ? 0 : n;
}

/// Offset in the record and length of the named field, the first descriptor carrying the name;
/// false when none does. The names' lengths and the offsets were taken when the table was opened.
bool FindField(const dbffile& t, std::string_view name, size_t& offset, size_t& length) {
  for (int i = 0; i < t.fieldCount; ++i) {
    if (t.nameLength[i] == name.size() && std::memcmp(t.fields[i], name.data(), name.size()) == 0) {
      offset = t.fieldOffset[i];
      length = t.fields[i][16];
      return true;
    }
  }
  return false;
}

void Reset(dbffile& t) {
  std::memset(t.header, 0, sizeof t.header);
  // Only the descriptors that were read hold anything.
  const size_t n = std::min<size_t>(t.fieldCount, dbffile::kMaxFields);
  std::memset(t.fields, 0, n * sizeof t.fields[0]);
  std::memset(t.nameLength, 0, n * sizeof t.nameLength[0]);
  std::memset(t.fieldOffset, 0, n * sizeof t.fieldOffset[0]);
  t.fieldCount = 0;
  t.record = {};
  t.contents = nullptr;
  t.largeContents.reset();
  t.contentsSize = 0;
  t.currentRecord = 0;
}

}  // namespace

bool OpenTable(dbffile& table, const std::string& path) {
  table.open = false;
  Reset(table);
  table.path = path;

  uint64_t fileSize = 0;
  auto fail = [&] {
    Reset(table);
    return false;
  };
  if (!ReadWholeFile(path, dbffile::kMaxFileSize, table, fileSize)) return fail();
  if (fileSize < 32) return fail();
  table.contentsSize = static_cast<size_t>(fileSize);

  std::memcpy(table.header, table.contents, 32);
  const uint64_t headerLength = table.HeaderLength();
  const uint64_t recordLength = table.RecordLength();
  const uint64_t recordCount = table.RecordCount();
  // The records start at the header length and must all lie inside the file; a record holds at
  // least its deletion flag. A table that claims more than the file holds is refused as a whole
  // rather than read in part.
  if (headerLength < 32 || headerLength > fileSize) return fail();
  if (recordLength == 0) return fail();
  if (headerLength + recordCount * recordLength > fileSize) return fail();

  // The descriptors fill the header after its first 32 bytes; the terminator byte falls away in
  // the rounding. Descriptors beyond the 50th are not kept: their fields read as absent.
  const uint64_t n = std::min<uint64_t>((headerLength - 32) / 32, dbffile::kMaxFields);
  if (n > 0) std::memcpy(table.fields, table.contents + 32, n * 32);
  table.fieldCount = static_cast<uint16_t>(n);
  size_t pos = 1;  // after the deletion flag
  for (uint64_t i = 0; i < n; ++i) {
    table.nameLength[i] = static_cast<uint8_t>(NameLength(table.fields[i]));
    table.fieldOffset[i] = static_cast<uint16_t>(pos);  // at most 1 + 50 * 255
    pos += table.fields[i][16];
  }

  table.open = true;
  GoToRecord(table, 1);
  return true;
}

void GoToRecord(dbffile& table, int32_t n) {
  if (!table.open || n < 1 || static_cast<uint32_t>(n) > table.RecordCount()) return;
  const uint64_t len = table.RecordLength();
  const uint64_t offset = table.HeaderLength() + (static_cast<uint64_t>(n) - 1) * len;
  // Every record lies inside the file: OpenTable refused a table that claims more.
  table.record = std::span<const unsigned char>(table.contents + offset, static_cast<size_t>(len));
  table.currentRecord = n;
}

namespace {

/// The bytes of the named field in the current record, without a copy.
/// The bytes of a field looked up before in the current record, without a copy.
std::string_view FieldBytes(const dbffile& table, size_t offset, size_t length) {
  // A field that the record length does not cover (a damaged header) reads as empty, as does
  // every field while no record is current (an empty table).
  if (offset + length > table.record.size()) return {};
  return std::string_view(reinterpret_cast<const char*>(table.record.data()) + offset, length);
}

std::string_view FieldBytes(const dbffile& table, std::string_view name) {
  size_t offset = 0, length = 0;
  if (!FindField(table, name, offset, length)) return {};
  return FieldBytes(table, offset, length);
}

}  // namespace

std::string FieldText(const dbffile& table, std::string_view name) {
  return std::string(FieldBytes(table, name));
}

int FieldInt(const dbffile& table, std::string_view name) {
  const std::string_view s = FieldBytes(table, name);
  // The run of signs and digits at the start; of that run, the leading well-formed integer: one
  // optional sign, then digits. A value beyond the integer range saturates.
  size_t run = 0;
  while (run < s.size() && (s[run] == '+' || s[run] == '-' || (s[run] >= '0' && s[run] <= '9'))) ++run;
  size_t i = 0;
  bool negative = false;
  if (i < run && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < run && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

namespace {

/// The number a numeric field's bytes give: signs, digits and points kept ("," read as "."),
/// everything else dropped; 0 when nothing is kept or the kept characters are not one number.
double FloatOfFieldSlow(std::string_view s) {
  // A field is at most 255 bytes long (its length is one byte of the descriptor).
  char kept[256];
  size_t n = 0;
  for (char c : s) {
    if (c == ',') c = '.';
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) kept[n++] = c;
  }
  if (n == 0) return 0;
  double x = 0;
  if (!TextToFloat(std::string_view(kept, n), x)) return 0;
  return x;
}

/// FloatOfFieldSlow in one pass for the usual field: blanks, an optional sign, digits with at
/// most one point (or comma), blanks. Any other field, or one of more than 19 digits, takes the
/// long way; so does a value that ExactDecimal cannot give exactly.
[[gnu::always_inline]] inline double FloatOfField(std::string_view s) {
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // 19 decimal digits always fit in 64 bits; leading zeros add nothing to w.
  uint64_t w = 0;
  const char* const intStart = p;
  for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) w = w * 10 + d;
  const ptrdiff_t intDigits = p - intStart;
  ptrdiff_t decimals = 0;  // digits after the point
  bool point = false;
  if (p < end && (*p == '.' || *p == ',')) {
    point = true;
    const char* const fracStart = ++p;
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
      w = w * 10 + d;
    decimals = p - fracStart;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end || intDigits + decimals > 19) return FloatOfFieldSlow(s);
  if (intDigits + decimals == 0 && !point) return 0;  // blanks, or a sign alone
  double x = 0;
  if (!ExactDecimal(w, -decimals, x)) return FloatOfFieldSlow(s);
  return negative ? -x : x;
}

}  // namespace

double FieldFloat(const dbffile& table, std::string_view name) {
  return FloatOfField(FieldBytes(table, name));
}

FieldRef FindFieldRef(const dbffile& table, std::string_view name) {
  FieldRef ref;
  ref.found = FindField(table, name, ref.offset, ref.length);
  return ref;
}

double FieldFloat(const dbffile& table, const FieldRef& ref) {
  return FloatOfField(ref.found ? FieldBytes(table, ref.offset, ref.length) : std::string_view());
}

bool LocateFloat(dbffile& table, std::string_view name, bool restore, double x) {
  return LocateFloat(table, FindFieldRef(table, name), restore, x);
}

bool LocateFloat(dbffile& table, const FieldRef& field, bool restore, double x) {
  const int32_t remembered = table.currentRecord;
  if (!table.open) return false;
  const uint32_t count = std::min<uint32_t>(table.RecordCount(), static_cast<uint32_t>(INT32_MAX));
  if (count == 0) return false;
  // Every record lies inside the file (OpenTable refused a table that claims more) and has the
  // same layout: the field is read in place, record after record.
  const size_t length = table.RecordLength();
  const bool inside = field.found && field.offset + field.length <= length;
  const char* record = reinterpret_cast<const char*>(table.contents) + table.HeaderLength();
  bool found = false;
  uint32_t r = 1;
  for (; r <= count; ++r, record += length) {
    const double v = inside ? FloatOfField({record + field.offset, field.length}) : FloatOfField({});
    if (v == x) {
      found = true;
      break;
    }
    if (x < v) break;
  }
  // The record where the walk stopped is current, the last one when it ran through.
  GoToRecord(table, static_cast<int32_t>(std::min(r, count)));
  if (!found && restore) GoToRecord(table, remembered);
  return found;
}

void CloseTable(dbffile& table) {
  if (!table.open) throw IoError(kIoFileNotOpen);
  table.open = false;
  table.record = {};
  table.contents = nullptr;
  table.largeContents.reset();
  table.contentsSize = 0;
  table.currentRecord = 0;
}

}  // namespace korvex
