#pragma once
// The catalogues beside the module as in-memory tables: the roller table of the geometry, the
// oil catalogue of the thermal check, the wheel-rim material catalogue. The calculations take
// them as values; the session reads them (data/catalogue_files.h) at the start of each stage.

#include <string>
#include <vector>

namespace korvex {

/// The roller table gear_b02.dbf: the DIAM of every readable record in file order. A table that
/// cannot be opened is not readable (the geometry then keeps the design diameter).
struct RollerCatalogue {
  bool readable = false;
  std::vector<double> DIAM;
};

/// Longest grade and note the oil table holds, in characters; longer texts are cut.
inline constexpr size_t kOilGradeChars = 25;
inline constexpr size_t kOilNoteChars = 20;

/// One oil as the catalogue gear_b17.DBF stores it (coefficients unscaled): MARK_OIL, VT_50,
/// VT_100, NOTE and the five coefficients KOEF_A_T..KOEF_E_T of
/// ln(nu) = A*1e-6*T^2 + B*ln T + C/T + D*1e-3*T + E.
struct OilRecord {
  std::string MARK_OIL;  ///< UTF-8, trimmed
  double VT_50 = 0;      ///< mm2/s at 50 degC
  double VT_100 = 0;     ///< mm2/s at 100 degC
  std::string NOTE;      ///< UTF-8, trimmed
  double KOEF_A_T = 0, KOEF_B_T = 0, KOEF_C_T = 0, KOEF_D_T = 0, KOEF_E_T = 0;
};

/// The oil dialog's table: every record of the catalogue in file order, grade cut to 25 and note
/// to 20 characters.
struct OilTable {
  std::vector<OilRecord> rows;
  std::string error;  ///< "I/O error 103" when the catalogue could not be read, else empty
};

/// The oil catalogue as the thermal set-up walks it: one record per record number 1..count
/// (grades and notes not cut).
struct OilCatalogueRecords {
  bool opened = false;
  std::vector<OilRecord> records;
  std::string error;  ///< what closing the table said ("I/O error 103" when it was not opened)
};

/// One material of the wheel-rim material catalogue materials.dbf (one record per material and
/// casting method).
struct RimMaterial {
  std::string Name;  ///< designation, UTF-8, trimmed
  std::string Casting;  ///< casting method ("в песок", "в кокиль", "центробежное"), UTF-8, trimmed
  int Group = 0;      ///< material group 1..3
  double SigmaB = 0;  ///< ultimate tensile strength, MPa
  double SigmaT = 0;  ///< yield strength, MPa; for cast iron the ultimate bending strength
  double VsMax = 0;   ///< largest sliding speed the material is used for, m/s
};

struct MaterialCatalogue {
  std::vector<RimMaterial> rows;
  /// Empty when the whole table was read; otherwise a Russian message for the user (missing
  /// file, missing field, a record that does not hold a material) and no rows at all.
  std::string error;
};

}  // namespace korvex
