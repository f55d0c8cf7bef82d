#include "data/catalogue_files.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/codepage.h"
#include "support/dbffile.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"

namespace korvex {

namespace {

/// Path of the roller table: the module's directory (with or without its trailing separator)
/// and the table name; empty when the module's directory is not known.
std::string RollerTablePath(const std::string& dir) {
  if (dir.empty()) return {};
  const char last = dir.back();
  return (last == '/' || last == '\\') ? dir + kRollerTableName : dir + "/" + kRollerTableName;
}

std::string CatalogueText(const dbffile& table, const char* name) {
  const std::string raw = FieldText(table, name);
  // Blanks and control bytes at the end are the same bytes in CP866 as in the text, and blanks
  // to the trim: they are dropped before the rest is decoded.
  size_t n = raw.size();
  while (n > 0 && (static_cast<unsigned char>(raw[n - 1]) <= 0x20 || raw[n - 1] == 0x7F)) --n;
  return TrimBlank(Cp866ToUtf8(std::string_view(raw).substr(0, n)));
}

constexpr const char* kFields[] = {"NAME", "CASTING", "GROUP", "SIGMA_B", "SIGMA_T", "VS_MAX"};

bool HasField(const dbffile& table, const char* name) {
  const size_t n = std::strlen(name);
  for (uint16_t i = 0; i < table.fieldCount; ++i) {
    const auto* d = reinterpret_cast<const char*>(table.fields[i]);
    if (std::strncmp(d, name, n) == 0 && (n == 11 || d[n] == '\0')) return true;
  }
  return false;
}

std::string Text(const dbffile& table, const char* name) {
  return TrimBlank(Cp866ToUtf8(FieldText(table, name)));
}

/// A number field read strictly: blanks around a number and nothing else.
bool Number(const dbffile& table, const char* name, double& x) {
  const std::string s = TrimBlank(FieldText(table, name));
  return !s.empty() && TextToFloat(s, x);
}

std::string Fold(const std::string& s) { return FoldCase(TrimBlank(s)); }

/// No "#" (the material text's separator) and no control character.
bool PlainCatalogueText(const std::string& s) {
  for (unsigned char c : s)
    if (c == '#' || c < 0x20 || c == 0x7F) return false;
  return true;
}

MaterialCatalogue Damaged(const std::string& path, const std::string& why) {
  MaterialCatalogue out;
  out.error = TranslateText("Каталог материалов ") + path + TranslateText(" поврежден: ") + why + ".";
  return out;
}

}  // namespace

RollerCatalogue LoadRollerCatalogue(const std::string& dllDir) {
  RollerCatalogue out;
  const std::string path = RollerTablePath(dllDir);
  if (path.empty()) return out;
  dbffile table;
  if (!OpenTable(table, path)) return out;
  out.readable = true;
  // The walk of LocateFloat: records in order, up to the first one that cannot be read.
  for (uint32_t r = 1; r <= table.RecordCount() && r <= static_cast<uint32_t>(INT32_MAX); ++r) {
    GoToRecord(table, static_cast<int32_t>(r));
    if (table.currentRecord != static_cast<int32_t>(r)) break;
    out.DIAM.push_back(FieldFloat(table, "DIAM"));
  }
  CloseTable(table);
  return out;
}

std::string OilCataloguePath(const CalcState& st) {
  namespace fs = std::filesystem;
  const std::string exact = st.DllDir + kOilCatalogueFile;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  // The name is matched without regard to letter case, as on the file systems of Windows.
  const fs::path dir = st.DllDir.empty() ? fs::path(".") : fs::path(st.DllDir);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EqualNoCase(name, kOilCatalogueFile)) return st.DllDir + name;
  }
  return exact;
}

OilRecord ReadOilRecord(const dbffile& table) {
  OilRecord oil;
  oil.MARK_OIL = CatalogueText(table, "MARK_OIL");
  oil.VT_50 = FieldFloat(table, "VT_50");
  oil.VT_100 = FieldFloat(table, "VT_100");
  oil.NOTE = CatalogueText(table, "NOTE");
  oil.KOEF_A_T = FieldFloat(table, "KOEF_A_T");
  oil.KOEF_B_T = FieldFloat(table, "KOEF_B_T");
  oil.KOEF_C_T = FieldFloat(table, "KOEF_C_T");
  oil.KOEF_D_T = FieldFloat(table, "KOEF_D_T");
  oil.KOEF_E_T = FieldFloat(table, "KOEF_E_T");
  return oil;
}

OilTable LoadCatalogue(const std::string& path) {
  OilTable out;
  dbffile table;
  if (OpenTable(table, path)) {
    // The record count is taken as an unsigned 16-bit number.
    const uint16_t count = static_cast<uint16_t>(table.RecordCount());
    out.rows.reserve(count);
    for (uint32_t n = 1; n <= count; ++n) {
      GoToRecord(table, static_cast<int32_t>(n));
      OilRecord oil = ReadOilRecord(table);
      oil.MARK_OIL = Utf8Left(oil.MARK_OIL, kOilGradeChars);
      oil.NOTE = Utf8Left(oil.NOTE, kOilNoteChars);
      out.rows.push_back(std::move(oil));
    }
  }
  try {
    CloseTable(table);
  } catch (const IoError& e) {
    out.error = e.what();
  }
  return out;
}

OilCatalogueRecords ReadOilCatalogueRecords(const std::string& cataloguePath) {
  OilCatalogueRecords out;
  dbffile table;
  out.opened = OpenTable(table, cataloguePath);
  if (out.opened) {
    out.records.reserve(table.RecordCount());
    for (uint32_t n = 1; n <= table.RecordCount(); ++n) {
      GoToRecord(table, static_cast<int32_t>(n));
      out.records.push_back(ReadOilRecord(table));
    }
  }
  try {
    CloseTable(table);
  } catch (const IoError& e) {
    out.error = e.what();
  }
  return out;
}

MaterialCatalogue LoadMaterialCatalogue(const std::string& path) {
  dbffile table;
  if (!OpenTable(table, path)) {
    MaterialCatalogue out;
    out.error = TranslateText("Каталог материалов ") + path + TranslateText(" не найден или не читается.");
    return out;
  }
  MaterialCatalogue out;
  std::vector<uint32_t> recordOf;  // the record number of each row, to name it
  for (const char* f : kFields)
    if (!HasField(table, f)) return Damaged(path, TranslateText("нет поля ") + f);
  const uint32_t count = table.RecordCount();
  for (uint32_t n = 1; n <= count; ++n) {
    GoToRecord(table, static_cast<int32_t>(n));
    if (table.currentRecord != static_cast<int32_t>(n))
      return Damaged(path, TranslateText("запись ") + std::to_string(n) + TranslateText(" не читается"));
    if (!table.record.empty() && table.record[0] == '*') continue;  // deleted
    RimMaterial m;
    m.Name = Text(table, "NAME");
    m.Casting = Text(table, "CASTING");
    double group = 0;
    const std::string where = TranslateText("запись ") + std::to_string(n);
    if (m.Name.empty()) return Damaged(path, where + TranslateText(": нет обозначения материала"));
    // The designation and the casting method travel in the material text, whose separator is
    // "#": one there would shift every later position of the text the picker answers with.
    for (const std::string* text : {&m.Name, &m.Casting})
      if (!PlainCatalogueText(*text))
        return Damaged(
            path, where + " (" + m.Name +
                      TranslateText("): обозначение или способ отливки содержит «#» или управляющий символ"));
    if (!Number(table, "GROUP", group) || (group != 1 && group != 2 && group != 3))
      return Damaged(path, where + " (" + m.Name + TranslateText("): группа материала не 1, 2 или 3"));
    m.Group = static_cast<int>(group);
    if (!Number(table, "SIGMA_B", m.SigmaB) || !(m.SigmaB > 0) || !Number(table, "SIGMA_T", m.SigmaT) ||
        !(m.SigmaT > 0) || !Number(table, "VS_MAX", m.VsMax) || !(m.VsMax > 0))
      return Damaged(path, where + " (" + m.Name +
                               TranslateText("): прочность или скорость скольжения не положительное число"));
    out.rows.push_back(std::move(m));
    recordOf.push_back(n);
  }
  try {
    CloseTable(table);
  } catch (const IoError& e) {
    return Damaged(path, e.what());
  }
  if (out.rows.empty()) return Damaged(path, TranslateText("в нем нет ни одного материала"));
  // Several rows of one name are told apart by the casting method; a row without one among them
  // could never be chosen.
  for (size_t i = 0; i < out.rows.size(); ++i) {
    if (!TrimBlank(out.rows[i].Casting).empty()) continue;
    for (size_t j = 0; j < out.rows.size(); ++j)
      if (j != i && Fold(out.rows[j].Name) == Fold(out.rows[i].Name))
        return Damaged(path,
                       TranslateText("запись ") + std::to_string(recordOf[i]) + " (" + out.rows[i].Name +
                           TranslateText("): у материала несколько записей, а у этой нет способа отливки"));
  }
  return out;
}

}  // namespace korvex
