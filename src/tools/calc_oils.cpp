// korvex-calc oils: the oil catalogue beside the module (gear_b17.DBF), every oil with its
// grade, both viscosities and its note, as the oil dialog lists them.

#include <iostream>
#include <string>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/field_text.h"
#include "support/numtext.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "tools/calc_common.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis = "oils [--json] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc oils — каталог масел gear_b17.DBF: марка, кинематическая вязкость при 50 °C\n"
    "  и при 100 °C, примечание (в порядке каталога, как в окне выбора масла).\n"
    "  --json              вывод одним документом JSON (format, command, oils, units)\n"
    "  --module-dir DIR    папка каталогов (по умолчанию папка программы)\n";

std::string Padded(const std::string& s, size_t width) {
  std::string out = s;
  for (size_t n = Utf8Length(s); n < width; ++n) out += ' ';
  return out;
}

std::string LeftPadded(const std::string& s, size_t width) {
  std::string out;
  for (size_t n = Utf8Length(s); n < width; ++n) out += ' ';
  return out + s;
}

int RunOils(CommandContext& ctx) {
  Options opt(ctx.args, {"--json"}, {"--module-dir"});
  if (!opt.Positional().empty())
    throw UsageError(TranslateText("лишний аргумент \"") + opt.Positional()[0] + "\"");
  CalcState st;
  st.DllDir = WithSeparator(opt.Value("--module-dir").value_or(ctx.moduleDir));
  const std::string path = OilCataloguePath(st);
  const OilTable table = LoadCatalogue(path);
  if (!table.error.empty()) {
    const std::string reason = TranslateText("каталог масел") + " " + path + ": " + table.error;
    ctx.err << "korvex-calc: " << reason << "\n";
    if (opt.Has("--json")) ctx.out << StoppedJson("oils", {reason}) << "\n";
    return kExitStopped;
  }
  if (opt.Has("--json")) {
    JsonObject doc;
    doc.String("format", kJsonFormat).String("command", "oils").Bool("completed", true);
    doc.StringArray("reason", {});
    std::string oils = "[";
    for (size_t i = 0; i < table.rows.size(); ++i) {
      const OilRecord& r = table.rows[i];
      JsonObject o;
      o.String("Mark_Oil", r.MARK_OIL)
          .Number("Vt50", r.VT_50)
          .Number("Vt100", r.VT_100)
          .String("Note", r.NOTE);
      oils += (i ? ",\n    " : "\n    ") + o.Str();
    }
    oils += table.rows.empty() ? "]" : "\n  ]";
    doc.Raw("oils", oils);
    JsonObject units;
    units.String("Vt50", SiUnit("мм²/с")).String("Vt100", SiUnit("мм²/с"));
    JsonObject all;
    all.Object("oils", units);
    doc.Object("units", all);
    ctx.out << doc.Str(2) << "\n";
    return kExitCompleted;
  }
  ctx.out << ListingHeading(TranslateText("Каталог масел") + " " + path) << "\n";
  const std::string grade = TranslateText("Марка масла");
  size_t gradeWidth = Utf8Length(grade);
  for (const OilRecord& r : table.rows) gradeWidth = std::max(gradeWidth, Utf8Length(r.MARK_OIL));
  const std::string unit = TranslateText("мм²/с");
  ctx.out << "  " << Padded(grade, gradeWidth) << "  " << LeftPadded("ν50, " + unit, 10) << "  "
          << LeftPadded("ν100, " + unit, 11) << "  " << TranslateText("Примечание") << "\n";
  for (const OilRecord& r : table.rows) {
    ctx.out << "  " << Padded(r.MARK_OIL, gradeWidth) << "  " << LeftPadded(RealFieldText(r.VT_50, 3), 10)
            << "  " << LeftPadded(RealFieldText(r.VT_100, 3), 11) << "  " << r.NOTE << "\n";
  }
  return kExitCompleted;
}

const CommandRegistrar kOilsCommand({"oils", kSynopsis, kHelp, RunOils});

}  // namespace

}  // namespace korvex::calc
