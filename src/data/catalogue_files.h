#pragma once
// Reading the catalogues beside the module into their in-memory tables (data/catalogues.h).
// Each read opens, reads and closes its file in one call; nothing is kept.

#include <string>

#include "data/calc_state.h"
#include "data/catalogues.h"

namespace korvex {

struct dbffile;

/// The file name of the roller table in the module's directory.
inline constexpr const char* kRollerTableName = "gear_b02.dbf";
/// The file name of the oil catalogue in the module's directory.
inline constexpr const char* kOilCatalogueFile = "gear_b17.DBF";
/// File name of the material catalogue beside the module.
inline constexpr const char* kMaterialCatalogueFile = "materials.dbf";

/// Reads the roller table of the module's directory `dllDir` (with or without its trailing
/// separator): the DIAM of each record in order, up to the first one that cannot be read. An
/// empty directory or a table that cannot be opened gives a table that is not readable.
RollerCatalogue LoadRollerCatalogue(const std::string& dllDir);

/// The oil catalogue beside the module: st.DllDir + "gear_b17.DBF" (or its twin in other
/// letter case).
std::string OilCataloguePath(const CalcState& st);
/// The current record of an open oil catalogue, texts converted from CP866 and trimmed.
OilRecord ReadOilRecord(const dbffile& table);
/// Reads the whole oil catalogue for the oil dialog (records flagged as deleted included). A
/// missing file gives an empty table and the error text for the user.
OilTable LoadCatalogue(const std::string& path);
/// Reads the oil catalogue as the thermal set-up walks it.
OilCatalogueRecords ReadOilCatalogueRecords(const std::string& cataloguePath);

/// Reads every record of the material table (records flagged as deleted are skipped). A table
/// that cannot be opened, lacks one of the six fields (NAME, CASTING, GROUP, SIGMA_B, SIGMA_T,
/// VS_MAX) or holds a record with an empty name, a group outside 1..3 or a strength or speed
/// that is not a positive number gives no rows and an error.
MaterialCatalogue LoadMaterialCatalogue(const std::string& path);

}  // namespace korvex
