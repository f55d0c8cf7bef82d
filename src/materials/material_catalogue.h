#pragma once
// The wheel-rim material catalogue materials.dbf (one record per material and casting method:
// NAME, CASTING, GROUP, SIGMA_B, SIGMA_T, VS_MAX), read whole into memory. The picker library
// and `korvex-calc --material` read the same table from the folder they live in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogues.h"

namespace korvex {

/// Result of looking a material up by its designation (and casting method).
struct MaterialLookup {
  std::optional<size_t> row;  ///< 0-based row when found
  std::string error;          ///< Russian message when not found or not unique
  bool needsCasting = false;  ///< the name has several rows and no casting method was given
};

/// The English name of a casting method of the catalogue ("в кокиль" gives "chill mould", as the
/// English picker writes it); an unknown method gives an empty text.
std::string_view CastingEnglishName(std::string_view casting);

/// The row of the designation, compared without regard to letter case and surrounding blanks.
/// When the catalogue has several rows of that name, `casting` chooses among them (compared the
/// same way, by the catalogue's Russian name, its English name or its name in the interface
/// language); an empty casting then is an error that lists the methods to choose from, in the
/// interface language.
MaterialLookup FindMaterial(const MaterialCatalogue& cat, const std::string& name,
                            const std::string& casting = {});

/// 0-based row of the first material whose designation equals `name` (case and blanks as in
/// FindMaterial), or nothing; the picker selects it when it opens.
std::optional<size_t> LocateMaterial(const MaterialCatalogue& cat, const std::string& name);

}  // namespace korvex
