#pragma once
// Pages 1 and 2 of the geometry window without the window: the fixed items and limits of their
// fields, the plain record of what each field holds, and the copy of that record into the state
// that the window performs before every calculation. The window, the data-file reader and
// korvex-calc share these, so a value means the same wherever it was entered.

#include <array>
#include <string>
#include <string_view>

#include "data/calc_outcome.h"
#include "data/calc_state.h"

namespace korvex {

// --- fixed items of the drop-down lists ---

/// Standard modules of the module list (mm), in list order; the list ends with an empty item.
inline constexpr std::array<double, 15> kModuleSeries = {1.0, 1.25, 1.6,  2.0,  2.5,  3.15, 4.0, 5.0,
                                                         6.3, 8.0,  10.0, 12.5, 16.0, 20.0, 25.0};
/// Items of the module list: the standard modules and the empty item.
inline constexpr size_t kModuleItemCount = kModuleSeries.size() + 1;
inline constexpr int kDefaultModuleItem = 3;  ///< "2.00"

/// The module of a list item; 0 for the empty item and an item outside the list.
double ModuleOfItem(size_t item);

/// The ways the module is written; every text of a module comes from ModuleText.
enum class ModuleTextStyle {
  /// The module list: three significant figures, as the standard series is written ("1.00",
  /// "3.15", "10.0").
  List,
  /// The data file's key M: two decimals as the standard modules are written ("5.00", "3.15"),
  /// more where the module needs them, up to six, so that reading the file back gives the module
  /// that was calculated with ("0.315", "1.125").
  DataFile,
  /// The shortest text at three decimals: the quotient series' column of modules, the name of a
  /// report ("2", "3.15", "12.5").
  Short,
};
std::string ModuleText(double m, ModuleTextStyle style);
/// The text of a module list item (ModuleTextStyle::List); the empty item's text is empty.
std::string ModuleItemText(size_t item);
/// The one reading of a module's text (the module list's text, the data file's key M, a value
/// given on the command line): read leniently as every real field is (RealFromText), a comma
/// accepted and a text that is no number read as 0.
double ModuleFromText(std::string_view text);

// The worm types and machining types of the two lists, with the defaults choosing a worm type
// sets, are the tables of data/gear_types.h (list item = value).

// --- numeric fields ---

/// Limits and shown decimals of one numeric field. Equal limits mean "no limit".
struct FieldLimits {
  double MinValue = 0;
  double MaxValue = 0;
  int Decimals = 0;
  bool Clamps() const { return MinValue != MaxValue; }
  bool InRange(double v) const { return !Clamps() || (v >= MinValue && v <= MaxValue); }
};

inline constexpr FieldLimits kLimitsZ1{0, 0, 0};                     ///< worm threads
inline constexpr FieldLimits kLimitsZ2{0, 0, 0};                     ///< wheel teeth
inline constexpr FieldLimits kLimitsQ{0, 0, 3};                      ///< diameter quotient
inline constexpr FieldLimits kLimitsShiftOrCentreDistance{0, 0, 3};  ///< shift coefficient or centre distance
inline constexpr FieldLimits kLimitsAlfDeg{10, 40, 0};               ///< profile angle, degrees
inline constexpr FieldLimits kLimitsAlfMin{0, 60, 0};                ///< profile angle, minutes
inline constexpr FieldLimits kLimitsAlfSec{0, 60, 0};                ///< profile angle, seconds
inline constexpr FieldLimits kLimitsHa{0, 0, 3};                     ///< addendum coefficient
inline constexpr FieldLimits kLimitsS{0, 0, 3};                      ///< thread thickness coefficient
inline constexpr FieldLimits kLimitsRof{0, 0, 3};                    ///< fillet radius coefficient
inline constexpr FieldLimits kLimitsC{0, 0, 3};                      ///< radial clearance coefficient
inline constexpr FieldLimits kLimitsB{0, 0, 3};                      ///< worm length and rim width (dialog)

/// Clamps v to the field's limits as writing a numeric field's value does.
double ClampToField(const FieldLimits& lim, double v);
/// The value a numeric field holds after v has been written into it and read back: clamped,
/// shown as the shortest text of v at the field's decimals, and that text parsed again.
/// So 61.2045 in a 3-decimal field becomes 61.205, and 45 in a field limited to 40 becomes 40.
/// A non-finite v shows no number and reads back as 0.
double FieldValueAsShown(const FieldLimits& lim, double v);
/// The text the field shows for v (clamped, then shortest text at its decimals).
std::string FieldTextFor(const FieldLimits& lim, double v);

// --- the record of pages 1 and 2 ---

/// What the fields of the geometry window's pages 1 and 2 and of its subject page hold. Numeric
/// fields are held as the value reading the field gives (the text parsed, limits not applied).
struct GeomFields {
  double Z1 = 1;                        ///< edtZ1
  double Z2 = 0;                        ///< edtZ2
  std::string ModuleText = "2.00";      ///< cbMn text
  int ModuleItem = kDefaultModuleItem;  ///< cbMn selected item, -1 when none
  double Q = 10;                        ///< edtQ
  int WormTypeItem = 0;                 ///< cbTypeWorm item, -1 when none
  int MachiningItem = 0;                ///< cbTypeMach item, -1 when none
  double ShiftOrCentreDistance = 0;     ///< edtX (field 7): X in variant vcX, Aw in variant vcAw
  double AlfDeg = 20;                   ///< edtAlf_Deg
  double AlfMin = 0;                    ///< edtAlf_Min
  double AlfSec = 0;                    ///< edtAlf_Sec
  double Ha = 1;                        ///< edtHa
  double S = 1.571;                     ///< edtS
  double Rof = 0.3;                     ///< edtRof
  double C = 0.2;                       ///< edtC
  std::string Accuracy1 = "7-C";        ///< EditGearStep_1 (worm)
  std::string Accuracy2 = "7-C";        ///< EditGearStep_2 (wheel)
  std::string SubjectText;              ///< memoSubjectCalc, lines separated by CRLF

  bool operator==(const GeomFields&) const = default;
};

/// The fields as a new calculation sets them ("7-C", Z1 = 1, Z2 = 0, module "2.00", ...).
GeomFields NewCalculationFields();

/// The list item whose value (blanks removed, parsed) equals m exactly; the empty item counts as
/// 0. -1 when there is none.
int ModuleItemFor(double m);

/// Sets the worm type item as choosing it in the list does: S and Rof take the type's defaults
/// (as their fields show them); an item outside the list takes those of ZA.
void ChooseWormType(GeomFields& f, int item);
/// Choosing a worm type in the window's list: the state takes the type and its text, and the
/// record's item, S and Rof follow as in ChooseWormType. False, with nothing changed, for an item
/// outside the list and while st.FieldLoading is set.
bool ChooseWormType(CalcState& st, GeomFields& f, int item);

/// What choosing the variant of calculation does to the pair before the geometry window opens:
/// the standard basic rack (20 deg, Ha 1, C2 0.2), a single-start ZA worm turned on a lathe with
/// the thread thickness and fillet of its type, no centre distance and no shift. The texts of
/// worm type and machining are left for the geometry window to set; the wheel stays.
void ResetPairForNewVariant(CalcState& st);

/// Puts a profile angle in decimal degrees into the three angle fields. 0.0001 degree is added
/// first so that a value stored with six decimals (20.333333) comes back as whole minutes and
/// seconds; each part is truncated and then goes through its field's limits, and the next part
/// is taken from the value the previous field shows.
void SplitAngleIntoFields(GeomFields& f, double alfx);

/// Outcome of copying the fields into the state.
struct ReadInputsResult {
  bool Copied = false;         ///< false while FieldLoading was set: nothing was done
  bool InputComplete = false;  ///< page 2 may be opened
  bool Accuracy1Valid = true;  ///< worm designation parsed (otherwise shown red)
  bool Accuracy2Valid = true;  ///< wheel designation parsed
  bool AngleDegInRange = true;
  bool AngleMinInRange = true;
  bool AngleSecInRange = true;
};

/// Copies the record into the state as the geometry window does before a calculation: the two
/// accuracy designations (worm first), Z1 and Z2 rounded, M parsed from the module text, Q, the
/// profile angle from degrees, minutes and seconds, Ha, C2, S, Rof1, field 7 into X or Aw by the
/// variant, worm type and machining from the selected items (the machining text translated;
/// no item selected leaves them as they were). Numeric values are taken as they stand, also
/// outside their field's limits. Does nothing while st.FieldLoading is set.
ReadInputsResult ApplyGeomFields(CalcState& st, const GeomFields& f);

/// The page-complete decision: the state holds what the calculation needs (tooth and thread
/// counts, module, quotient, addendum and thickness coefficients above zero, see
/// GeometryInputsComplete) and the three angle fields lie within their limits.
bool PageOneComplete(const CalcState& st, const GeomFields& f);

/// Why page 1 does not (or, for a missing centre distance, will not) allow a calculation, in
/// the order of its fields: counts, module, quotient and coefficients not above zero, a profile
/// angle part outside its field's limits, no centre distance in the variant by centre distance,
/// a value that is not a number. None for a page the calculation can take. Read after
/// ApplyGeomFields (the state holds the page).
CalcOutcome PageOneFindings(const CalcState& st, const GeomFields& f);

}  // namespace korvex
