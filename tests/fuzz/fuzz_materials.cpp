// The wheel-rim material catalogue's meaning: any bytes as materials.dbf are read whole or
// refused with a message (never rows and an error, never neither); every row read is a material
// the picker can carry (a designation and casting method without "#" or control characters, a
// group 1..3, positive strengths and speed), is found again by its designation and casting
// method, gets finite allowable stresses at the sliding speed and hardness of the input, and the
// picker's answer for it reads back as the same material and the same stresses.
//
// Input: 2 bytes sliding speed (little-endian, 0.01 m/s), 2 bytes worm hardness (HRC up to 100,
// HB above, as position 4 of the material text carries it), then the table's bytes.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/catalogue_files.h"
#include "fuzz_common.h"
#include "materials/allowable_stress.h"
#include "materials/material.h"
#include "materials/material_catalogue.h"
#include "materials/material_pick.h"
#include "support/codepage.h"
#include "support/numtext.h"

using namespace korvex;

namespace {

bool Plain(const std::string& s) {
  for (unsigned char c : s)
    if (c == '#' || c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string Fold(const std::string& s) { return FoldCase(TrimBlank(s)); }

bool SameCasting(const std::string& found, const std::string& wanted) {
  return Fold(found) == Fold(wanted) || Fold(std::string(CastingEnglishName(found))) == Fold(wanted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const double vs = (data[0] | data[1] << 8) / 100.0;
  const int hardness = (data[2] | data[3] << 8) % 1000;
  const std::string path = fuzz::ScratchPath("materials.dbf");
  fuzz::WriteBytes(path, data + 4, size - 4);
  const MaterialCatalogue cat = LoadMaterialCatalogue(path);
  fuzz::Remove(path);
  if (!cat.error.empty()) {
    if (!cat.rows.empty()) fuzz::Fail("a refused catalogue kept rows");
    if (!IsValidUtf8(cat.error)) fuzz::Fail("the message is not UTF-8");
    return 0;
  }
  if (cat.rows.empty()) fuzz::Fail("no rows and no message");

  const size_t rows = cat.rows.size() < 64 ? cat.rows.size() : 64;
  for (size_t i = 0; i < rows; ++i) {
    const RimMaterial& m = cat.rows[i];
    if (m.Name.empty() || !Plain(m.Name) || !Plain(m.Casting))
      fuzz::Fail("a designation the material text cannot carry");
    if (!IsValidUtf8(m.Name) || !IsValidUtf8(m.Casting)) fuzz::Fail("a text that is not UTF-8");
    if (m.Group < 1 || m.Group > 3) fuzz::Fail("a group outside 1..3");
    if (!(m.SigmaB > 0) || !(m.SigmaT > 0) || !(m.VsMax > 0) || !std::isfinite(m.SigmaB) ||
        !std::isfinite(m.SigmaT) || !std::isfinite(m.VsMax))
      fuzz::Fail("a strength or speed that is not a positive number");

    // Found again: by designation and casting method, and by designation where it is alone.
    const MaterialLookup byBoth = FindMaterial(cat, m.Name, m.Casting);
    if (!m.Casting.empty()) {
      if (!byBoth.row) fuzz::Fail("a row not found by its designation and casting method");
      const RimMaterial& f = cat.rows[*byBoth.row];
      if (Fold(f.Name) != Fold(m.Name) || !SameCasting(f.Casting, m.Casting))
        fuzz::Fail("found another material");
    }
    const MaterialLookup byName = FindMaterial(cat, m.Name);
    if (byName.row && Fold(cat.rows[*byName.row].Name) != Fold(m.Name))
      fuzz::Fail("found another designation");
    if (!byName.row && !byName.needsCasting) fuzz::Fail("a designation of the catalogue not found");
    if (byName.needsCasting && m.Casting.empty()) fuzz::Fail("a row of several without casting method");

    // The picker's request for the row, its allowable stresses and its answer read back.
    const std::string handed = BuildMaterialText({.Name = m.Name, .Group = m.Group, .Hardness = hardness});
    const PickRequest r = ReadPickRequest(handed, vs);
    if (!r.error.empty()) fuzz::Fail("a built material text does not read");
    if (r.values.Name != m.Name) fuzz::Fail("the designation does not come back from the text");
    const std::optional<size_t> opened = RequestedRow(cat, r);
    if (!opened || Fold(cat.rows[*opened].Name) != Fold(m.Name))
      fuzz::Fail("the picker opens on another row");
    AllowableStresses a;
    const std::string answer = AcceptedRowText(m, r, &a);
    if (!std::isfinite(a.SigmaHd) || !std::isfinite(a.SigmaFd) || a.SigmaHd < 0 || a.SigmaFd < 0)
      fuzz::Fail("allowable stresses that are not finite and non-negative");
    const PickRequest back = ReadPickRequest(answer, vs);
    if (!back.error.empty()) fuzz::Fail("the picker's answer does not read");
    if (back.values.Name != m.Name || back.values.Hardness != hardness)
      fuzz::Fail("the answer names another material");
    if (back.values.Group != 0 && back.values.Group != m.Group)
      fuzz::Fail("the answer carries another group");
    if (back.values.SigmaHd != MaterialTextNumber(a.SigmaHd) ||
        back.values.SigmaFd != MaterialTextNumber(a.SigmaFd))
      fuzz::Fail("the answer carries other stresses");
  }
  return 0;
}
