#pragma once
// Shared pieces of korvex-calc: the command registry (each calculation adds its command from its
// own calc_<name>.cpp), option parsing, JSON output and the readable listing.

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "data/value_table.h"
#include "data/verdict.h"

namespace korvex::calc {

/// Exit status of korvex-calc.
enum ExitStatus : int {
  kExitCompleted = 0,      ///< the calculation completed (findings do not change that)
  kExitStopped = 1,        ///< the calculation stopped; the reason has been printed
  kExitUsage = 2,          ///< usage error or an argument that cannot be read
  kExitVerdictFailed = 3,  ///< with --check: completed, but a verdict is "not met"
};

/// The version of the JSON output; a script reads it from the member "format".
inline constexpr const char* kJsonFormat = "korvex-calc/3";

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
  /// `repeatable`: valued options that may be given more than once ("--set").
  Options(const std::vector<std::string>& args, const std::vector<std::string>& flags,
          const std::vector<std::string>& valued, const std::vector<std::string>& repeatable = {});

  bool Has(std::string_view name) const;
  std::optional<std::string> Value(std::string_view name) const;
  /// Every value of a repeatable option, in command-line order.
  std::vector<std::string> Values(std::string_view name) const;
  const std::vector<std::string>& Positional() const { return positional_; }
  /// The option's value as a number read as a numeric field reads it (a comma is accepted);
  /// throws UsageError when it is not a number.
  std::optional<double> Number(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::vector<std::string> flags_;
  std::vector<std::string> positional_;
  std::vector<std::pair<std::string, std::string>> repeated_;
};

// --- JSON ---

/// The shortest text that reads back as the same double; a non-finite value gives null.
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
  JsonObject& Object(std::string_view key, const JsonObject& o);  ///< a nested object
  JsonObject& Append(const JsonObject& o);                        ///< every member of `o`, after these
  bool Has(std::string_view key) const;
  bool Empty() const { return members_.empty(); }
  /// The object; `indent` > 0 puts one member per line.
  std::string Str(int indent = 0, int level = 0) const;

 private:
  struct Member {
    std::string key;
    std::string json;                   ///< the value, unless it is a nested object
    std::shared_ptr<JsonObject> child;  ///< a nested object, laid out with its parent
  };
  std::vector<Member> members_;
};

/// The unit of the JSON output for a unit as the sheets and the listing write it: the SI symbol
/// ("мм" gives "mm", "Н*м" and "Н·м" give "N·m"), the same in every interface language, so that
/// a script reads a unit without knowing the language. A unit that has no Russian letter comes
/// back as it is ("°C", "HRC", "%").
std::string_view SiUnit(std::string_view unit);

/// One object of the JSON output and, beside it, the unit of each of its numbers ("" for a
/// number without a unit) as its SI symbol (SiUnit); texts and yes/no values have no unit.
struct JsonSection {
  JsonObject values;
  JsonObject units;
  JsonSection& Number(std::string_view key, double v, std::string_view unit);
  JsonSection& Int(std::string_view key, long long v, std::string_view unit = {});
  JsonSection& String(std::string_view key, std::string_view v);
  JsonSection& Bool(std::string_view key, bool v);
  /// A reading with its unit (numbers only).
  JsonSection& Reading(std::string_view key, const ValueReading& v, std::string_view unit);
};

/// The rows of a value table with a place in one JSON object (`&ValuePlaces::json`, `inputs`,
/// `forces`), in its order, each with its unit.
template <class Result>
void AddValueRows(JsonSection& s, std::span<const ValueRow<Result>> table, const CalcState& st,
                  const Result& r, int ValuePlaces::*place) {
  for (const ValueRow<Result>* row : RowsIn(table, place))
    if (!row->present || row->present(st, r))
      s.Reading(row->Symbol(), row->JsonRead()(st, r), JsonUnit(*row));
}
template <class Result>
JsonSection ValueRowsSection(std::span<const ValueRow<Result>> table, const CalcState& st, const Result& r,
                             int ValuePlaces::*place) {
  JsonSection s;
  AddValueRows(s, table, st, r, place);
  return s;
}

/// The JSON document of one korvex-calc run: "format", "command", "completed", "reason" (the
/// stop lines, empty when completed), the objects of the calculations in the order they are
/// added, then "verdicts", "forces" and "units" (the units of every object, by object name).
class ContractJson {
 public:
  explicit ContractJson(std::string_view command) : command_(command) {}
  void Outcome(bool completed, std::vector<std::string> reason);
  /// An object with its units; `present` false writes null (a stage that has not completed).
  void Section(std::string_view key, const JsonSection& s, bool present = true);
  void Null(std::string_view key);
  /// A member without units (findings, their colour).
  JsonObject& Members() { return body_; }
  void Verdicts(const std::vector<Verdict>& verdicts);
  JsonSection& Forces() { return forces_; }
  std::string Str() const;

 private:
  std::string command_;
  bool completed_ = false;
  std::vector<std::string> reason_;
  JsonObject body_;
  JsonObject verdicts_;
  JsonSection forces_;
  JsonObject units_;
};

/// The document of a command that stopped before it had anything to report (a catalogue that
/// cannot be read, a search that could not start): "format", "command", "completed" false, the
/// reasons and empty "units".
std::string StoppedJson(std::string_view command, const std::vector<std::string>& reason);

// --- readable listing ---

/// A text with "\n" line breaks through the dictionary, which writes the breaks as "||".
std::string TranslateLines(const std::string& text);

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
/// One line of the listing from a row of a value table: its label, its symbol when named, its
/// value text and its unit.
template <class Result>
void PrintListingRow(std::ostream& out, const ValueRow<Result>& row, const CalcState& st, const Result& r) {
  out << ListingLine(row.ListingLabel(), row.named ? row.Symbol() : std::string_view(),
                     ListingValueText(row, st, r), row.listingText ? std::string_view() : row.unit)
      << "\n";
}

template <class Result>
void PrintListingSection(std::ostream& out, std::span<const ValueRow<Result>> table, int section,
                         const CalcState& st, const Result& r) {
  for (const ValueRow<Result>* row : RowsIn(table, &ValuePlaces::listing)) {
    if (row->section != section || (row->listed && !row->listed(st)) ||
        (row->present && !row->present(st, r)))
      continue;
    PrintListingRow(out, *row, st, r);
  }
}

// --- files named on the command line ---

/// Throws UsageError "`what` совпадает с файлом исходных данных" when the output file `output`
/// is the input data file `input`: the same file by another spelling, through a symbolic link or
/// under a second hard link. A save there would replace the data it was made from. `what` names
/// the option ("файл чертежа --dxf"); it goes through the dictionary.
void RefuseOutputOverInput(const std::string& output, std::string_view what, const std::string& input);
/// The same for another input: "`what` совпадает `inputWhat`" followed by the input's path
/// ("с каталогом " and a catalogue the command reads).
void RefuseOutputOverInput(const std::string& output, std::string_view what, const std::string& input,
                           std::string_view inputWhat);

// --- checked output ---

/// The standard output and standard error of korvex-calc, written straight to the system and
/// checked: while it lives, std::cout and std::cerr write through it (a command keeps writing to
/// ctx.out and ctx.err as before). Finish flushes both; a write that failed on the way (a full
/// disk, /dev/full, a closed pipe) makes the run end with kExitStopped and the system's reason on
/// standard error while that can still be written. Nothing is silently lost.
class CheckedOutput {
 public:
  CheckedOutput();
  ~CheckedOutput();
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  /// The exit status of the run: `status`, or kExitStopped when any output was lost.
  int Finish(int status);

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd);
    int Error() const { return error_; }  ///< errno of the first failed write, 0 if none

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    bool Drain();
    int fd_;
    int error_ = 0;
    char bytes_[8192];
  };
  Buffer out_;
  Buffer err_;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldErr_ = nullptr;
};

/// Folder of the running program, with a trailing "/" (from /proc/self/exe, else from argv0).
std::string ProgramDir(const char* argv0);
/// dir with a trailing "/".
std::string WithSeparator(std::string dir);

}  // namespace korvex::calc
