#pragma once
// The descriptor of one value a calculation hands on, and what is made of a table of them.
// Each result set (geometry, strength, thermal) keeps one table: for each value its name (the
// report variable, the listing's symbol, the JSON member), its description as the report sheet
// prints it, its unit, its report format, the accessor that reads it, and its place in each
// output. The report variables, the listing and the JSON of korvex-calc and the host result file
// are all produced from the table, so a new value is one row (and its formula).

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/calc_state.h"
#include "data/report_value.h"

namespace korvex {

/// What an accessor reads: a real, an integer, a yes/no fact or a text.
using ValueReading = std::variant<double, int, bool, std::string>;

/// How a reading becomes text.
enum class ValueForm : unsigned char {
  Int,         ///< decimal integer
  Fixed,       ///< TrimBlank(FormatFixed(width, decimals, x))
  Dms,         ///< degrees, minutes and whole seconds as DegToDmsText gives them (" 11°18'35\"")
  DmsTrimmed,  ///< the same without the blanks around it
  DmsDegrees,  ///< trimmed degrees-minutes-seconds and the decimal degrees: "11°18'35\" (11.310°)"
  Text,        ///< the text as it stands
  Trimmed,     ///< the text without the blanks around it
  Check,       ///< "  выполнено" / "невыполнено", translated (both take the same width)
  Done,        ///< "выполнено" / "не выполнено"
  YesNo,       ///< a boolean report variable ("да" / "нет" as text)
};

struct ValueFormat {
  ValueForm form = ValueForm::Fixed;
  int decimals = 3;
  int width = 8;
  bool operator==(const ValueFormat&) const = default;
};

inline constexpr ValueFormat kFixed3{ValueForm::Fixed, 3};
constexpr ValueFormat FixedFormat(int decimals, int width = 8) { return {ValueForm::Fixed, decimals, width}; }
inline constexpr ValueFormat kInt{ValueForm::Int};
inline constexpr ValueFormat kDms{ValueForm::Dms};
inline constexpr ValueFormat kDmsTrimmed{ValueForm::DmsTrimmed};
inline constexpr ValueFormat kDmsDegrees{ValueForm::DmsDegrees};
inline constexpr ValueFormat kText{ValueForm::Text};
inline constexpr ValueFormat kTrimmed{ValueForm::Trimmed};
inline constexpr ValueFormat kCheck{ValueForm::Check};
inline constexpr ValueFormat kDone{ValueForm::Done};
inline constexpr ValueFormat kYesNo{ValueForm::YesNo};

/// The place of a value in each output, 0 when it is not in it. Places step by ten so that a
/// new value can go between two others without moving them.
struct ValuePlaces {
  int report = 0;   ///< the report variables (and korvex-calc --variables)
  int listing = 0;  ///< the readable listing of korvex-calc, within its section
  int json = 0;     ///< the JSON object of the result set
  int file = 0;     ///< the section CalcData of the host result file
  int inputs = 0;   ///< the JSON object of the calculation's inputs ("strengthInputs", ...)
  int forces = 0;   ///< the JSON object "forces" (forces, torques and powers on the shafts)
};

template <class Result>
struct ValueRow {
  using Read = ValueReading (*)(const CalcState&, const Result&);

  std::string_view name;         ///< report variable, listing symbol, JSON member
  std::string_view description;  ///< as the report sheet prints it
  std::string_view unit;         ///< printed after the value; empty for none and for angles
  ValueFormat format;            ///< the report's
  Read read;                     ///< where the value is read
  ValuePlaces at;

  // --- the listing of korvex-calc ---
  int section = 0;                                ///< which part of the listing shows it
  std::string_view label = {};                    ///< the listing's text, when not the description
  std::optional<ValueFormat> listingFormat = {};  ///< the listing's, when not the report's
  bool named = true;                              ///< the listing shows the name after the text
  bool (*listed)(const CalcState&) = nullptr;     ///< when set: listed only while it answers true
  /// When set: the value exists only while it answers true (a check that was not made); the
  /// listing and the JSON leave it out otherwise.
  bool (*present)(const CalcState&, const Result&) = nullptr;
  /// A listing text no format gives, the unit included.
  std::string (*listingText)(const ValueReading&) = nullptr;

  // --- the JSON object ---
  Read jsonRead = nullptr;  ///< the member's value, when not the reading (a mode as its code)
  /// The symbol of the listing and the JSON member, when the report variable's name cannot be
  /// it (another sheet's variable of that name means something else: P1 is the axial pitch).
  std::string_view symbol = {};

  // --- the host result file ---
  std::string_view fileKey = {};               ///< the key, when not the name
  std::optional<ValueFormat> fileFormat = {};  ///< the file's, when not the report's

  std::string_view ListingLabel() const { return label.empty() ? description : label; }
  std::string_view Symbol() const { return symbol.empty() ? name : symbol; }
  ValueFormat ListingFormat() const { return listingFormat.value_or(format); }
  std::string_view FileKey() const { return fileKey.empty() ? name : fileKey; }
  ValueFormat FileFormat() const { return fileFormat.value_or(format); }
  Read JsonRead() const { return jsonRead ? jsonRead : read; }
};

/// The unit of a row's value in the JSON output: angles are decimal degrees there.
template <class Result>
std::string_view JsonUnit(const ValueRow<Result>& row) {
  switch (row.format.form) {
    case ValueForm::Dms:
    case ValueForm::DmsTrimmed:
    case ValueForm::DmsDegrees:
      return "°";
    default:
      return row.unit;
  }
}

/// Accessor of a member of the state.
template <class Result, auto Member>
ValueReading ReadState(const CalcState& st, const Result&) {
  return ValueReading(st.*Member);
}
/// Accessor of a member of the result record.
template <class Result, auto Member>
ValueReading ReadResult(const CalcState&, const Result& r) {
  return ValueReading(r.*Member);
}

/// The reading as text in `format`. Throws std::logic_error when the reading does not suit the
/// format (a row that reads a text but prints a number).
std::string ValueText(const ValueFormat& format, const ValueReading& v);
/// The reading as a report variable: Int and YesNo keep their kind, everything else is text.
ReportValue ValueReport(const ValueFormat& format, const ValueReading& v);

/// The row named `name` (exact, case counts), or nullptr.
template <class Result>
const ValueRow<Result>* FindValue(std::span<const ValueRow<Result>> table, std::string_view name) {
  for (const ValueRow<Result>& row : table)
    if (row.name == name) return &row;
  return nullptr;
}

/// The rows that have a place in one output (`&ValuePlaces::report`, ...), in its order.
template <class Result>
std::vector<const ValueRow<Result>*> RowsIn(std::span<const ValueRow<Result>> table,
                                            int ValuePlaces::*output) {
  std::vector<const ValueRow<Result>*> rows;
  for (const ValueRow<Result>& row : table)
    if (row.at.*output != 0) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [&](const ValueRow<Result>* a, const ValueRow<Result>* b) {
    return a->at.*output < b->at.*output;
  });
  return rows;
}

/// The names of the report variables, in the report's order.
template <class Result>
std::vector<std::string_view> ReportNamesOf(std::span<const ValueRow<Result>> table) {
  std::vector<std::string_view> names;
  for (const ValueRow<Result>* row : RowsIn(table, &ValuePlaces::report)) names.push_back(row->name);
  return names;
}

/// The report variable `name`, or nothing when the table has no report variable of that name.
template <class Result>
std::optional<ReportValue> ReportValueOf(std::span<const ValueRow<Result>> table, const CalcState& st,
                                         const Result& r, std::string_view name) {
  const ValueRow<Result>* row = FindValue(table, name);
  if (!row || row->at.report == 0) return std::nullopt;
  if (row->present && !row->present(st, r)) return ReportValue::Text("");  // a check not made
  return ValueReport(row->format, row->read(st, r));
}

/// The value text of a row in the listing (its own text, unit included, or its format's).
template <class Result>
std::string ListingValueText(const ValueRow<Result>& row, const CalcState& st, const Result& r) {
  const ValueReading v = row.read(st, r);
  return row.listingText ? row.listingText(v) : ValueText(row.ListingFormat(), v);
}

}  // namespace korvex
