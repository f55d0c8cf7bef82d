#include "materials/material_catalogue.h"

#include <cstring>

#include "support/codepage.h"
#include "support/dbffile.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"

namespace korvex {

namespace {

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
        return Damaged(path, where + " (" + m.Name + TranslateText("): обозначение или способ отливки содержит «#» или управляющий символ"));
    if (!Number(table, "GROUP", group) || (group != 1 && group != 2 && group != 3))
      return Damaged(path, where + " (" + m.Name + TranslateText("): группа материала не 1, 2 или 3"));
    m.Group = static_cast<int>(group);
    if (!Number(table, "SIGMA_B", m.SigmaB) || !(m.SigmaB > 0) || !Number(table, "SIGMA_T", m.SigmaT) ||
        !(m.SigmaT > 0) || !Number(table, "VS_MAX", m.VsMax) || !(m.VsMax > 0))
      return Damaged(path,
                     where + " (" + m.Name + TranslateText("): прочность или скорость скольжения не положительное число"));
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
        return Damaged(path, TranslateText("запись ") + std::to_string(recordOf[i]) + " (" + out.rows[i].Name +
                                 TranslateText("): у материала несколько записей, а у этой нет способа отливки"));
  }
  return out;
}

std::string_view CastingEnglishName(std::string_view casting) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"в песок", "sand mould"}, {"в кокиль", "chill mould"}, {"центробежное", "centrifugal"}};
  for (const auto& [ru, en] : kNames)
    if (casting == ru) return en;
  return {};
}

MaterialLookup FindMaterial(const MaterialCatalogue& cat, const std::string& name,
                            const std::string& casting) {
  MaterialLookup r;
  const std::string key = Fold(name);
  std::vector<size_t> named;
  for (size_t i = 0; i < cat.rows.size(); ++i)
    if (Fold(cat.rows[i].Name) == key) named.push_back(i);
  if (named.empty()) {
    r.error = TranslateText("материал \"") + TrimBlank(name) + TranslateText("\" в каталоге материалов не найден");
    return r;
  }
  if (casting.empty()) {
    if (named.size() == 1) {
      r.row = named[0];
      return r;
    }
    r.needsCasting = true;
    r.error = TranslateText("у материала \"") + cat.rows[named[0]].Name +
              TranslateText("\" в каталоге несколько способов отливки, укажите один из них:");
  } else {
    const std::string how = Fold(casting);
    for (size_t i : named)
      if (const std::string& c = cat.rows[i].Casting;
          Fold(c) == how || Fold(TranslateText(c)) == how || Fold(std::string(CastingEnglishName(c))) == how) {
        r.row = i;
        return r;
      }
    r.error = TranslateText("способа отливки \"") + TrimBlank(casting) + TranslateText("\" у материала \"") +
              cat.rows[named[0]].Name + TranslateText("\" в каталоге нет; есть:");
  }
  for (size_t k = 0; k < named.size(); ++k)
    r.error += (k ? ", \"" : " \"") + TranslateText(cat.rows[named[k]].Casting) + "\"";
  return r;
}

std::optional<size_t> LocateMaterial(const MaterialCatalogue& cat, const std::string& name) {
  const std::string key = Fold(name);
  if (key.empty()) return std::nullopt;
  for (size_t i = 0; i < cat.rows.size(); ++i)
    if (Fold(cat.rows[i].Name) == key) return i;
  return std::nullopt;
}

}  // namespace korvex
