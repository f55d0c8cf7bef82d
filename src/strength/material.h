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

namespace korvex {

/// What the strength window and the picker exchange. One instance lives as long as the module.
struct MaterialExchange {
  std::string Name;                                                        ///< material designation
  int Group = 0;                                                           ///< material group 1..3
  double SigmaHd = 0;                                                      ///< allowable contact stress, MPa
  double SigmaFd = 0;                                                      ///< allowable bending stress, MPa
  int Hardness = 0;                                                        ///< hardness value of position 4
  double Extra11 = 0, Extra14 = 0, Extra21 = 0, Extra22 = 0, Extra23 = 0;  ///< carried, not interpreted
  double PickVs = 0;        ///< sliding speed handed to the picker, m/s
  uint8_t Mode = 0;         ///< mode handed to the picker
  uint8_t Flag = 0;         ///< result flag written by the picker (1 = a material was chosen)
  std::string PickedText;   ///< the material text last returned by the picker and accepted
  bool PickerUsed = false;  ///< set once a pick was accepted; never cleared while loaded
};

/// The module's one exchange.
MaterialExchange& TheMaterialExchange();

/// Material text of the given values: designation in position 1 ("_" when empty or blank),
/// hardness in 4, extras in 11, 14, 21..23, bending stress in 16, contact stress in 20, the
/// group as decimal text in 24; numbers as FormatFixed(10, 3, x) without blanks.
std::string BuildMaterialText(std::string_view name, int hardness, int group, double sigmaHd, double sigmaFd,
                              double extra14, double extra11, double extra21, double extra22, double extra23);

/// Reads a material text into the exchange: Name, Hardness, Extra11, Extra14, SigmaFd, SigmaHd,
/// Extra21..23, and Group from position 24 when that word is an integer 1..3 (otherwise the
/// group stays as it was). Empty pieces between "#" do not count; a missing word reads
/// as 0. A word in a number position (4, 11, 14, 16, 20..23) that is not a number is a
/// conversion error: returns false with a Russian message in `error` and changes nothing.
bool ParseMaterialText(std::string_view text, MaterialExchange& ex, std::string& error);

/// The material text handed to the host when the main window closes: the accepted pick when the
/// picker was used, otherwise the material of the state (Mater_Gears, HRCHB, Mater_Group,
/// Sigma_Hd, Sigma_Fd, extras 0).
std::string MaterialTextForHost(const CalcState& st, const MaterialExchange& ex);

/// Signature of the picker's export "EXP_material" (C linkage; stdcall on 32-bit Windows).
#if defined(_WIN32) && !defined(_WIN64)
#define KORVEX_PICKER_CALL __stdcall
#else
#define KORVEX_PICKER_CALL
#endif
using ExpMaterialFn = const char*(KORVEX_PICKER_CALL*)(double vs, unsigned char mode, const char* text,
                                                       unsigned char* flag);

/// Largest text accepted back from the picker, in bytes; a longer one counts as no pick.
constexpr size_t kMaxPickedTextBytes = 64 * 1024;

enum class PickStatus {
  Accepted,         ///< a material was chosen and read into the exchange
  NoPick,           ///< no library, no export, cancelled, too short or too long: nothing changed
  ConversionError,  ///< the returned text does not convert; `message` is for the user
};

struct PickResult {
  PickStatus status = PickStatus::NoPick;
  std::string message;
  int code() const { return status == PickStatus::Accepted ? 1 : 0; }  ///< 1 when accepted
};

/// Calls the external picker: the library "material.so" ("material.dll") loaded by its full path
/// in `moduleDir` (which must be absolute) for this call only. The picker receives PickVs, Mode,
/// the material text of the exchange and the address of Flag (cleared first). A pick with Flag 1
/// and a text longer than 15 characters without spaces is accepted: PickedText and the parsed
/// values go into the exchange. PickerUsed is the caller's to set.
PickResult PickMaterial(MaterialExchange& ex, const std::string& moduleDir);

/// What PickMaterial does with the picker's answer: `flag` goes into the exchange's Flag; with
/// Flag 1 and a text (Windows-1251) longer than 15 characters without spaces, PickedText and the
/// parsed values go into the exchange (Accepted); a text that does not convert changes nothing
/// (ConversionError); anything else is NoPick.
PickResult AcceptPickedText(MaterialExchange& ex, unsigned char flag, const std::string& returned);

/// A picker call: the library by default, or an answer given in the process (korvex-calc
/// --material, tests). It reads the exchange's values and PickVs, Mode and returns as
/// PickMaterial does.
using MaterialPicker = std::function<PickResult(MaterialExchange&)>;

/// What the strength window's material rows hold: the group (read-only field), the material
/// text field and the two allowable stresses.
struct MaterialFields {
  double Group = 1;
  std::string Name;
  double SigmaHd = 0;
  double SigmaFd = 0;
};

/// The material button of the strength window: fills the exchange from the fields (extras 0,
/// the hardness field in position 4), copies the worm speed field into st.NVed, hands the picker
/// the sliding speed, mode 2, and calls `picker` (by default the library from st.DllDir). After an accepted
/// pick sets PickerUsed and puts the group (the picked text's position 24 when it holds 1..3, else the
/// field's own), name and allowable stresses back into `fields`; otherwise `fields` stay as they were (a
/// conversion error comes back in the result's message).
PickResult ChooseMaterial(CalcState& st, MaterialExchange& ex, MaterialFields& fields, double nvedField,
                          double hardnessField, const MaterialPicker& picker = {});

}  // namespace korvex
