#pragma once
// The answer of the material picker, worked out in one place so that a pick in the picker's
// dialog and `korvex-calc --material` give the same material text: the material text handed
// over is read as the module reads it, the catalogue row of its designation is found, the
// allowable stresses of a row are worked out at the sliding speed handed over for the worm
// hardness of position 4, and the chosen row becomes the material text returned.

#include <optional>
#include <string>
#include <string_view>

#include "materials/allowable_stress.h"
#include "materials/material.h"
#include "materials/material_catalogue.h"

namespace korvex {

/// What the picker was handed.
struct PickRequest {
  MaterialValues values;  ///< the material text read as the module reads it back
  double Vs = 0;          ///< sliding speed handed over, m/s
  int WormHrc = 0;        ///< HardnessToHrc of the hardness in position 4
  std::string error;      ///< the text handed over did not convert (the values are then empty)
};

/// Reads the material text (UTF-8) and the sliding speed handed to the picker. The group of the
/// text is taken only when position 24 holds 1..3 (otherwise 0).
PickRequest ReadPickRequest(std::string_view text, double vs);

/// What the picker would read from the text of the exchange, taken from its values without the
/// text (a pick made in the process): the values, PickVs and the hardness's HRC.
PickRequest RequestOf(const MaterialExchange& ex);

/// The allowable stresses of a catalogue material under the request's speed and hardness (no
/// life given, so the life factors are 1).
AllowableStresses AllowableForRequest(const RimMaterial& m, const PickRequest& r);

/// The catalogue row the picker selects when it opens: the first row of the designation in the
/// text handed over, if any.
std::optional<size_t> RequestedRow(const MaterialCatalogue& cat, const PickRequest& r);

/// The material text returned for a chosen row: its designation, the hardness handed over, its
/// group, the two allowable stresses given (as accepted or edited) and the extras handed over.
std::string PickedMaterialText(const RimMaterial& m, const PickRequest& r, double sigmaHd, double sigmaFd);

/// The pick a user makes who takes the row as the picker offers it: the text of the row with the
/// allowable stresses at the request's conditions. `stresses` receives them (with findings).
std::string AcceptedRowText(const RimMaterial& m, const PickRequest& r,
                            AllowableStresses* stresses = nullptr);

/// A pick made in the process (korvex-calc --material, as the picker's OK takes row `m`): the
/// exchange receives what the returned text `text` (AcceptedRowText of the row) carries, as
/// AcceptPickedText would read it back, without reading the text again: the row's designation
/// and group, the hardness and extras handed over, the two allowable stresses of `a` as the
/// text's number positions carry them; Flag 1 and PickedText = `text`.
PickResult AcceptRow(MaterialExchange& ex, const RimMaterial& m, const PickRequest& r,
                     const AllowableStresses& a, const std::string& text);

}  // namespace korvex
