#pragma once
// Read-only access to the dBase III catalogues (roller diameters, oils). Every field is taken as
// text; numbers are parsed from that text. The reader never writes, creates or changes a table.
// Opening reads the whole (small) table with one read; moving between records and reading
// fields then works in memory, without a system call or an allocation per record.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

struct dbffile {
  static constexpr int kMaxFields = 50;
  /// The largest table file that is read (the catalogues are some kilobytes); a larger file is
  /// refused as a table that cannot be opened.
  static constexpr uint64_t kMaxFileSize = 64ull << 20;

  bool open = false;              ///< between a successful OpenTable and CloseTable
  std::string path;               ///< path given to OpenTable
  unsigned char header[32] = {};  ///< file header as read
  // The descriptors as read, the length of each one's name (0: no usable name) and where each
  // field starts in a record: only the first `fieldCount` entries hold anything (a table of one
  // field does not pay for clearing fifty).
  unsigned char fields[kMaxFields][32];
  uint16_t fieldCount = 0;  ///< number of descriptors read
  uint8_t nameLength[kMaxFields];
  uint16_t fieldOffset[kMaxFields];
  const unsigned char* contents = nullptr;  ///< the whole file, read when it was opened
  size_t contentsSize = 0;                  ///< bytes in `contents`
  /// A file of up to kInlineBytes is held inside the object (the catalogues are such: a
  /// look-up then allocates nothing for them); a larger one in `largeContents`.
  static constexpr size_t kInlineBytes = 4096;
  unsigned char inlineContents[kInlineBytes];
  std::unique_ptr<unsigned char[]> largeContents;
  std::span<const unsigned char> record;  ///< the current record inside `contents`
  int32_t currentRecord = 0;              ///< 1-based number of the current record

  uint32_t RecordCount() const {  ///< header offset 4
    return uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
           uint32_t(header[7]) << 24;
  }
  uint16_t HeaderLength() const { return uint16_t(header[8] | header[9] << 8); }    ///< header offset 8
  uint16_t RecordLength() const { return uint16_t(header[10] | header[11] << 8); }  ///< header offset 10
  bool IsOpen() const { return open; }

  dbffile() = default;
  dbffile(const dbffile&) = delete;
  dbffile& operator=(const dbffile&) = delete;
};

/// Opens the table read-only and makes record 1 current; false on any failure (nothing raised).
bool OpenTable(dbffile& table, const std::string& path);
/// Makes record n current; a number outside 1..record count changes nothing.
void GoToRecord(dbffile& table, int32_t n);
/// Raw bytes of the named field (case counts), untrimmed and unconverted; empty if no such field.
std::string FieldText(const dbffile& table, std::string_view name);
int FieldInt(const dbffile& table, std::string_view name);
double FieldFloat(const dbffile& table, std::string_view name);
/// A field looked up once for reading it in record after record (all have the same layout).
struct FieldRef {
  bool found = false;
  size_t offset = 0;
  size_t length = 0;
};
FieldRef FindFieldRef(const dbffile& table, std::string_view name);
/// FieldFloat of the field `ref` names in the current record.
double FieldFloat(const dbffile& table, const FieldRef& ref);
/// Walks records 1.. of a field sorted ascending; stops on the first value == x (true) or > x
/// (false); without a stop the last record stays current. restore: go back when not found.
bool LocateFloat(dbffile& table, std::string_view name, bool restore, double x);
/// LocateFloat on a field looked up before (FindFieldRef).
bool LocateFloat(dbffile& table, const FieldRef& field, bool restore, double x);
/// Closes the table; a table that is not open raises IoError(103).
void CloseTable(dbffile& table);

}  // namespace korvex
