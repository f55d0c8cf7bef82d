#include "data/gear_types.h"

#include "support/codepage.h"

namespace korvex {

namespace {

// Each table lists its kinds in the order of their values: a value is its row and its list item.
template <typename Table>
constexpr bool InValueOrder(const Table& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (static_cast<size_t>(table[i].Type) != i) return false;
  return true;
}
static_assert(InValueOrder(kWormTypes));
static_assert(InValueOrder(kMachiningTypes));
static_assert(InValueOrder(kCoolingModes));

template <typename Table>
const auto* RowOf(const Table& table, size_t value) {
  return value < table.size() ? &table[value] : nullptr;
}

template <typename Table>
auto OfItem(const Table& table, int item) -> std::optional<decltype(table[0].Type)> {
  if (item < 0 || static_cast<size_t>(item) >= table.size()) return std::nullopt;
  return table[static_cast<size_t>(item)].Type;
}

}  // namespace

const WormTypeInfo* FindWormType(TTypeWorm t) { return RowOf(kWormTypes, static_cast<size_t>(t)); }

std::optional<TTypeWorm> WormTypeOfItem(int item) { return OfItem(kWormTypes, item); }

std::optional<TTypeWorm> WormTypeNamed(std::string_view name) {
  for (const WormTypeInfo& w : kWormTypes)
    if (EqualNoCase(w.Item, name)) return w.Type;
  return std::nullopt;
}

const MachiningInfo* FindMachining(TTypeMach t) { return RowOf(kMachiningTypes, static_cast<size_t>(t)); }

std::optional<TTypeMach> MachiningOfItem(int item) { return OfItem(kMachiningTypes, item); }

std::optional<TTypeMach> MachiningNamed(std::string_view name) {
  for (const MachiningInfo& m : kMachiningTypes)
    if (m.Name == name) return m.Type;
  return std::nullopt;
}

const CoolingInfo& CoolingOf(TTypeCooling t) {
  return kCoolingModes[t == TTypeCooling::thByArtificialCooling ? 1 : 0];
}

std::optional<TTypeCooling> CoolingOfItem(int item) { return OfItem(kCoolingModes, item); }

std::optional<TTypeCooling> CoolingNamed(std::string_view name) {
  for (const CoolingInfo& c : kCoolingModes)
    if (c.Name == name) return c.Type;
  return std::nullopt;
}

}  // namespace korvex
