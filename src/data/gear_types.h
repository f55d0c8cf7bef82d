#pragma once
// The kinds a pair is described by: the worm type, the machining of the worm threads and the
// cooling mode of the unit. Each has one constant table, in the order of its values and of the
// items of its drop-down list, holding everything that depends on the kind: its list item, the
// text the state holds and the reports print, the name data files store, and for the worm type
// the defaults choosing it sets and the geometry rules that differ by type.
// Texts are UTF-8 and untranslated.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

enum class TTypeWorm : uint8_t { ZA = 0, ZI = 1, ZN1 = 2, ZN2 = 3, ZK1 = 4, ZK2 = 5, ZK3 = 6 };
enum class TTypeMach : uint8_t { tmToch = 0, tmFrez = 1, tmShlif = 2 };
enum class TTypeCooling : uint8_t { thWithoutArtificialCooling = 0, thByArtificialCooling = 1 };

// --- worm type ---

struct WormTypeInfo {
  TTypeWorm Type;
  std::string_view Item;  ///< list item, and the value data and result files store ("ZA")
  std::string_view Text;  ///< as the state's TypeWormText holds it, three characters ("ZA ")
  double Thickness;       ///< design thread thickness coefficient S that choosing the type sets
  double Fillet;          ///< fillet radius coefficient Rof1 that choosing the type sets
  /// The worm's radial clearance coefficient is taken along the normal at every lead angle, not
  /// only above 26 deg 34 min (the involute worm).
  bool ClearanceAlongNormal;
  /// The profile angle of the measuring rollers is taken in the normal section (the worm with a
  /// straight axial profile).
  bool RollerAngleInNormalSection;
};

/// 0.45*pi and 0.2 for the involute worm ZI, pi/2 and 0.3 for every other type.
inline constexpr double kThicknessZI = 1.4137166941154069573;
inline constexpr double kThicknessOther = 1.5707963267948966193;
inline constexpr double kFilletZI = 0.2;
inline constexpr double kFilletOther = 0.3;

inline constexpr std::array<WormTypeInfo, 7> kWormTypes = {{
    {TTypeWorm::ZA, "ZA", "ZA ", kThicknessOther, kFilletOther, false, true},
    {TTypeWorm::ZI, "ZI", "ZI ", kThicknessZI, kFilletZI, true, false},
    {TTypeWorm::ZN1, "ZN1", "ZN1", kThicknessOther, kFilletOther, false, false},
    {TTypeWorm::ZN2, "ZN2", "ZN2", kThicknessOther, kFilletOther, false, false},
    {TTypeWorm::ZK1, "ZK1", "ZK1", kThicknessOther, kFilletOther, false, false},
    {TTypeWorm::ZK2, "ZK2", "ZK2", kThicknessOther, kFilletOther, false, false},
    {TTypeWorm::ZK3, "ZK3", "ZK3", kThicknessOther, kFilletOther, false, false},
}};

/// The row of a worm type; nothing for a value outside the table.
const WormTypeInfo* FindWormType(TTypeWorm t);
/// The worm type of a list item (0-based); nothing for -1 or an item beyond the list.
std::optional<TTypeWorm> WormTypeOfItem(int item);
/// The worm type a data file names, compared without regard to letter case ("zi" is ZI).
std::optional<TTypeWorm> WormTypeNamed(std::string_view name);

// --- machining of the worm threads ---

struct MachiningInfo {
  TTypeMach Type;
  std::string_view Name;  ///< as data files store it ("tmToch")
  std::string_view Text;  ///< list item and the state's TypeMachining, before translation
};

inline constexpr std::array<MachiningInfo, 3> kMachiningTypes = {{
    {TTypeMach::tmToch, "tmToch", "точение"},
    {TTypeMach::tmFrez, "tmFrez", "фрезерование"},
    {TTypeMach::tmShlif, "tmShlif", "шлифование"},
}};

/// The row of a machining type; nothing for a value outside the table.
const MachiningInfo* FindMachining(TTypeMach t);
/// The machining type of a list item (0-based); nothing for -1 or an item beyond the list.
std::optional<TTypeMach> MachiningOfItem(int item);
/// The machining type a data file names, compared exactly ("TMFREZ" is none).
std::optional<TTypeMach> MachiningNamed(std::string_view name);

// --- cooling mode of the unit ---

struct CoolingInfo {
  TTypeCooling Type;
  std::string_view Name;  ///< as data files store it
  /// The state's Type_CoolingText and the reports, before translation. Both texts carry a Latin
  /// "c" as the sixth letter of the second word, as the dictionary and the templates know them.
  std::string_view Text;
  /// The thermal window's list item: the same, but the second begins with a Latin "C".
  std::string_view Item;
};

inline constexpr std::array<CoolingInfo, 2> kCoolingModes = {{
    {TTypeCooling::thWithoutArtificialCooling, "thWithoutArtificialCooling", "Без искусcтвенного охлаждения",
     "Без искусcтвенного охлаждения"},
    {TTypeCooling::thByArtificialCooling, "thByArtificialCooling", "С искусcтвенным охлаждением",
     "C искусcтвенным охлаждением"},
}};

/// The row of a cooling mode: a fan for thByArtificialCooling, none for every other value.
const CoolingInfo& CoolingOf(TTypeCooling t);
/// The cooling mode of a list item (0-based); nothing for -1 or an item beyond the list.
std::optional<TTypeCooling> CoolingOfItem(int item);
/// The cooling mode a data file names, compared exactly.
std::optional<TTypeCooling> CoolingNamed(std::string_view name);

}  // namespace korvex
