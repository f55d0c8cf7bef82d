#include "materials/material_catalogue.h"

#include <cstring>

#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"

namespace korvex {

namespace {

std::string Fold(const std::string& s) { return FoldCase(TrimBlank(s)); }

}  // namespace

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
    r.error =
        TranslateText("материал \"") + TrimBlank(name) + TranslateText("\" в каталоге материалов не найден");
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
      if (const std::string& c = cat.rows[i].Casting; Fold(c) == how || Fold(TranslateText(c)) == how ||
                                                      Fold(std::string(CastingEnglishName(c))) == how) {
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
