#pragma once
// A small dBase III writer, used only by the build (catalogues) and by tests (fixtures).

#include <string>
#include <vector>

namespace korvex {

struct DbfFieldDef {
  std::string name;  ///< at most 10 characters, ASCII
  char type = 'C';   ///< 'C' text, 'N' number
  int length = 10;
  int decimals = 0;
};

struct DbfTableDef {
  std::vector<DbfFieldDef> fields;
  /// Each record: one text per field, already in the file's code page, padded by the writer
  /// (text fields left-aligned with blanks, number fields right-aligned).
  std::vector<std::vector<std::string>> records;
};

/// Writes a dBase III file (header, descriptors, terminator 0x0D, records, end mark 0x1A).
/// The file is replaced in one step (ReplaceFile): WriteError when it cannot be written, the
/// previous file then left whole; and
/// std::invalid_argument for a definition the format cannot hold or a value longer than its field.
void WriteDbf(const std::string& path, const DbfTableDef& table);

}  // namespace korvex
