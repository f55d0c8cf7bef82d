#pragma once
// `korvex-calc materials` and the --material option of the chained commands: the wheel-rim
// material taken from the catalogue beside the program at the design's sliding speed, as the
// strength window's material button takes it from the picker.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "materials/allowable_stress.h"
#include "materials/material_catalogue.h"
#include "tools/calc_common.h"
#include "tools/calc_strength.h"

namespace korvex::calc {

/// --material DESIGNATION and --casting METHOD as given.
struct MaterialOption {
  std::string name;
  std::string casting;
};

/// The valued options --material and --casting, for a chained command's Options.
const std::vector<std::string>& MaterialValued();
/// The option when --material is given; --casting alone is a usage error.
std::optional<MaterialOption> ReadMaterialOption(const Options& opt);

/// What the pick from the catalogue did.
struct MaterialPickRun {
  bool done = false;
  RimMaterial row;
  double Vs = 0;               ///< sliding speed handed to the picker, m/s
  AllowableStresses stresses;  ///< at Vs for the worm hardness
  std::string text;            ///< the material text of the pick (UTF-8)
  int group = 0;               ///< the group the strength check then used
  double sigmaHd = 0;          ///< the allowable contact stress it used (as the text carries it), MPa
  double sigmaFd = 0;          ///< the allowable bending stress it used, MPa
};

/// After the geometry: the material button pressed with the data file's strength fields, the
/// picker answered with the catalogue row as its OK takes it, the fields and the state following.
/// False when the chain stops here (catalogue missing or damaged: stopped; a designation or
/// casting method not in the catalogue: usage error).
bool RunMaterialPick(ChainRun& run, const MaterialOption& option, MaterialPickRun& pick);

/// The JSON section "material" of a chained command run with --material, with its units.
JsonSection MaterialPickSection(const MaterialPickRun& pick);
/// The listing section of the pick.
void PrintMaterialPick(std::ostream& out, const MaterialPickRun& pick);

}  // namespace korvex::calc
