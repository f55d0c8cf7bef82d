#pragma once
// Shared pieces of korvex-calc: the command registry (each calculation adds its command from its
// own calc_<name>.cpp), option parsing, JSON output and the readable listing.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "report/value_table.h"

namespace korvex::calc {

/// Exit status of korvex-calc.
enum ExitStatus : int {
  kExitCompleted = 0,  ///< the calculation completed (findings do not change that)
  kExitStopped = 1,    ///< the calculation stopped; the reason has been printed
  kExitUsage = 2,      ///< usage error or an argument that cannot be read
};

/// A wrong command line; main prints the message and the usage line and exits with kExitUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a command is given: its arguments (after the command name), the output streams and the
/// folder holding the catalogues and the dictionary.
struct CommandContext {
  std::vector<std::string> args;
  std::ostream& out;
  std::ostream& err;
  std::string moduleDir;  ///< default for --module-dir: the program's own folder, with a trailing "/"
};

struct CommandInfo {
  std::string name;      ///< "geometry"
  std::string synopsis;  ///< "geometry DATAFILE [--json] ..."
  std::string help;      ///< several lines: what the command does and its options
  std::function<int(CommandContext&)> run;
};

/// Registers a command; used through a static CommandRegistrar in the command's source file.
void RegisterCommand(CommandInfo info);
const std::map<std::string, CommandInfo>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(CommandInfo info) { RegisterCommand(std::move(info)); }
};

// --- option parsing ---

/// Options of one command: flags and options with one value, the rest positional.
class Options {
 public:
  /// `flags`: options without value ("--json"); `valued`: options taking the next argument.
  Options(const std::vector<std::string>& args, const std::vector<std::string>& flags,
          const std::vector<std::string>& valued);

  bool Has(std::string_view name) const;
  std::optional<std::string> Value(std::string_view name) const;
  const std::vector<std::string>& Positional() const { return positional_; }
  /// The option's value as a number read as a numeric field reads it (a comma is accepted);
  /// throws UsageError when it is not a number.
  std::optional<double> Number(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::vector<std::string> flags_;
  std::vector<std::string> positional_;
};

// --- JSON ---

/// Number with 17 significant digits (round-trips a double); a non-finite value gives null.
std::string JsonNumber(double v);
/// Quoted and escaped UTF-8 string.
std::string JsonString(std::string_view s);

class JsonObject;
/// A reading as a JSON member: reals as numbers, integers, booleans, texts as strings.
void AddJsonMember(JsonObject& o, std::string_view key, const ValueReading& v);

/// Builds one JSON object, members in the order they are added.
class JsonObject {
 public:
  JsonObject& Number(std::string_view key, double v);
  JsonObject& Int(std::string_view key, long long v);
  JsonObject& Bool(std::string_view key, bool v);
  JsonObject& String(std::string_view key, std::string_view v);
  JsonObject& Raw(std::string_view key, std::string_view json);  ///< an already built value
  JsonObject& StringArray(std::string_view key, const std::vector<std::string>& v);
  /// The object; `indent` > 0 puts one member per line.
  std::string Str(int indent = 0, int level = 0) const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

/// The JSON object of a value table: every row with a JSON place, in its order.
template <class Result>
std::string ValuesJson(std::span<const ValueRow<Result>> table, const CalcState& st, const Result& r,
                       int indent, int level) {
  JsonObject o;
  for (const ValueRow<Result>* row : RowsIn(table, &ValuePlaces::json))
    AddJsonMember(o, row->name, row->JsonRead()(st, r));
  return o.Str(indent, level);
}

// --- readable listing ---

/// "  description .... name = value unit" padded so that the values line up; the description and
/// the unit go through the interface dictionary.
std::string ListingLine(std::string_view description, std::string_view name, std::string_view value,
                        std::string_view unit = {});
/// A heading (through the dictionary) followed by a rule of the same length.
std::string ListingHeading(std::string_view title);

// --- interface language ---

/// The language of the listings and messages: `--lang CODE` of the command line (empty: chosen
/// by KORVEX_LANG or the locale, as in the module).
void SetCalcLanguage(std::string code);
/// Loads the dictionary as the module does from its folder: PelvanPlus.Dic in `moduleDir` when it
/// exists, otherwise that of the language. A language given with --lang that has no dictionary in
/// `moduleDir` is a UsageError.
void LoadCalcDictionary(const std::string& moduleDir);

/// The listing lines of one section of a value table, in the listing's order: the row's label,
/// its name (unless unnamed), its value and unit; rows whose condition fails are left out.
template <class Result>
void PrintListingSection(std::ostream& out, std::span<const ValueRow<Result>> table, int section,
                         const CalcState& st, const Result& r) {
  for (const ValueRow<Result>* row : RowsIn(table, &ValuePlaces::listing)) {
    if (row->section != section || (row->listed && !row->listed(st))) continue;
    out << ListingLine(row->ListingLabel(), row->named ? row->name : std::string_view(),
                       ListingValueText(*row, st, r), row->listingText ? std::string_view() : row->unit)
        << "\n";
  }
}

/// Folder of the running program, with a trailing "/" (from /proc/self/exe, else from argv0).
std::string ProgramDir(const char* argv0);
/// dir with a trailing "/".
std::string WithSeparator(std::string dir);

}  // namespace korvex::calc
