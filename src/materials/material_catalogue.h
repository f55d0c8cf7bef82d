#pragma once
// The wheel-rim material catalogue materials.dbf (one record per material and casting method:
// NAME, CASTING, GROUP, SIGMA_B, SIGMA_T, VS_MAX), read whole into memory. The picker library
// and `korvex-calc --material` read the same table from the folder they live in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

/// File name of the catalogue beside the module.
inline constexpr const char* kMaterialCatalogueFile = "materials.dbf";

/// One material as the catalogue stores it.
struct RimMaterial {
  std::string Name;  ///< designation, UTF-8, trimmed
  std::string Casting;  ///< casting method ("в песок", "в кокиль", "центробежное"), UTF-8, trimmed
  int Group = 0;      ///< material group 1..3
  double SigmaB = 0;  ///< ultimate tensile strength, MPa
  double SigmaT = 0;  ///< yield strength, MPa; for cast iron the ultimate bending strength
  double VsMax = 0;   ///< largest sliding speed the group is used for, m/s
};

struct MaterialCatalogue {
  std::vector<RimMaterial> rows;
  /// Empty when the whole table was read; otherwise a Russian message for the user (missing
  /// file, missing field, a record that does not hold a material) and no rows at all.
  std::string error;
};

/// Reads every record of the table (records flagged as deleted are skipped). A table that cannot
/// be opened, lacks one of the six fields or holds a record with an empty name, a group outside
/// 1..3 or a strength or speed that is not a positive number gives no rows and an error.
MaterialCatalogue LoadMaterialCatalogue(const std::string& path);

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
