#pragma once
// The wheel-rim material in its text form, exchanged with the external material picker library
// and handed back to the host: 29 positions, each closed by "#". Texts in memory are UTF-8; the
// picker receives and returns Windows-1251 (converted here), the host's entry point converts the
// text of MaterialTextForHost itself.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/calc_state.h"
#include "data/material_exchange.h"
#include "platform/export.h"
#include "strength/strength_inputs.h"

namespace korvex {

/// Material text of the given values: designation in position 1 ("_" when empty or blank),
/// hardness in 4, extras in 11, 14, 21..23, bending stress in 16, contact stress in 20, the
/// group as decimal text in 24; numbers as FormatFixed(10, 3, x) without blanks. Name the values
/// given, the others are 0: BuildMaterialText({.Name = "БрО10Ф1", .Group = 1, .SigmaHd = 200,
/// .SigmaFd = 70, .Hardness = 45}).
std::string BuildMaterialText(const MaterialValues& v);

/// The number a number position of a material text carries for x: x as the text writes it
/// (FormatFixed(10, 3, x) without blanks) and read back.
double MaterialTextNumber(double x);

/// Reads a material text into the exchange: Name, Hardness, Extra11, Extra14, SigmaFd, SigmaHd,
/// Extra21..23, and Group from position 24 when that word is an integer 1..3 (otherwise the
/// group stays as it was). Empty pieces between "#" do not count; a missing word reads
/// as 0. A word in a number position (4, 11, 14, 16, 20..23) that is not a number is a
/// conversion error: returns false with a Russian message in `error` and changes nothing.
bool ParseMaterialText(std::string_view text, MaterialValues& values, std::string& error);

/// The material text handed to the host when the main window closes: the accepted pick when the
/// picker was used, otherwise the material of the state (Mater_Gears, HRCHB, Mater_Group,
/// Sigma_Hd, Sigma_Fd, extras 0).
std::string MaterialTextForHost(const CalcState& st);

/// Signature of the picker's export "EXP_material" (C linkage, the calling convention of
/// platform/export.h).
using ExpMaterialFn = const char*(KORVEX_CALL*)(double vs, unsigned char mode, const char* text,
                                                unsigned char* flag);

/// Largest text accepted back from the picker, in bytes; a longer one counts as no pick.
constexpr size_t kMaxPickedTextBytes = 64 * 1024;

enum class PickStatus {
  Accepted,         ///< a material was chosen and read into the exchange
  NoPick,           ///< no library, no export, cancelled, too short or too long: nothing changed
  ConversionError,  ///< the returned text does not convert; `message` is for the user
};

/// The values a pick hands on: what the window's material rows and the strength inputs take.
struct MaterialPick {
  int Group = 0;  ///< the group the pick's text carries in position 24, else the one handed over
  std::string Name;
  double SigmaHd = 0;  ///< MPa, as the picked text carries it
  double SigmaFd = 0;  ///< MPa
};

/// What a material step hands the picker besides the current material.
struct MaterialRequest {
  MaterialPick current;  ///< the material the rows hold now
  int Hardness = 0;      ///< worm hardness for position 4
  double Vs = 0;         ///< sliding speed, m/s
};

struct PickResult {
  PickStatus status = PickStatus::NoPick;
  std::string message;
  MaterialPick picked;                                                 ///< the picked values when Accepted
  int code() const { return status == PickStatus::Accepted ? 1 : 0; }  ///< 1 when accepted
};

/// What PickFromLibrary does with the picker's answer: `flag` goes into the exchange's Flag; with
/// Flag 1 and a text (Windows-1251) longer than 15 characters without spaces, PickedText and the
/// parsed values go into the exchange (Accepted); a text that does not convert changes nothing
/// (ConversionError); anything else is NoPick.
PickResult AcceptPickedText(MaterialExchange& ex, unsigned char flag, const std::string& returned);

/// A picker call: the library beside the module, or an answer given in the process
/// (korvex-calc --material, tests). It reads the exchange's values and PickVs, Mode and returns as
/// PickFromLibrary does, the accepted values in the exchange.
using MaterialPicker = std::function<PickResult(MaterialExchange&)>;

/// The one place where a pick reaches the strength inputs: group, name and the two allowable
/// stresses of `pick` into the fields.
void TakeMaterialPick(StrengthFields& fields, const MaterialPick& pick);

}  // namespace korvex
