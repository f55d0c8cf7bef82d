// korvex-calc thermal: the geometry and the strength check as `korvex-calc strength` runs them,
// then the thermal stage of the calculation session (the thermal window's show step, the fields
// read back, the check); --oil answers the session's oil dialog with a grade of the catalogue
// as the dialog's OK takes it.

#include <iostream>

#include "report/report_value.h"
#include "session/calc_session.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_report.h"
#include "thermal/thermal_values.h"
#include "tools/calc_geometry.h"
#include "tools/calc_strength.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "thermal DATAFILE [--oil GRADE] [--json] [--variables] [--b1 MM --b2 MM] "
    "[--result-file PATH [--host]] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc thermal DATAFILE — тепловой расчет червячного редуктора.\n"
    "  Выполняет геометрический расчет и расчет на прочность, как команда strength, затем\n"
    "  тепловой расчет по тепловым данным файла. Если тепловые данные еще не задавались\n"
    "  (диаметр вентилятора 0), принимаются данные по умолчанию и масло каталога gear_b17.DBF,\n"
    "  ближайшее к рекомендованной вязкости.\n"
    "  --oil GRADE         взять масло этой марки из каталога, как при выборе масла в окне\n"
    "  --json              вывод одним объектом JSON (как у strength и объект thermal)\n"
    "  --variables         переменные отчета теплового расчета, по одной строке Имя=Значение\n"
    "  --b1 MM --b2 MM     длина червяка B1 и ширина венца B2, введенные вместо предложенных\n"
    "  --result-file PATH  записать файл результатов для главной программы\n"
    "  --host              вместе с файлом результатов записать исходные данные (и после\n"
    "                      расчета на прочность и теплового расчета)\n"
    "  --module-dir DIR    папка каталогов и словаря (по умолчанию папка программы)\n";

struct ThermalRun {
  ThermalResult result;
  bool done = false;
  std::string catalogueError;  ///< the show step could not read the catalogue
  CalcState inputs;            ///< the state as the calculation read it
};

/// The thermal stage of the session, with --oil answering the oil dialog. False when it stops.
bool RunThermalStage(ChainRun& run, const std::optional<std::string>& oil, ThermalRun& th) {
  bool abandoned = false;
  OilDialog dialog;
  if (oil) {
    // The oil dialog: its table is read once, its OK takes the row of the grade.
    dialog = [&](const OilTable& table) -> OilAnswer {
      if (!table.error.empty()) {
        run.stop.push_back(TranslateText("каталог масел ") + OilCataloguePath(run.st) + ": " + table.error);
        run.exitCode = kExitStopped;
        abandoned = true;
        return {true, std::nullopt};
      }
      const size_t row = LocateCurrentOil(table, *oil);
      if (table.rows.empty() || table.rows[row].MARK_OIL != *oil) {
        run.stop.push_back(TranslateText("масло марки \"") + *oil + TranslateText("\" в каталоге масел не найдено"));
        run.exitCode = kExitUsage;
        abandoned = true;
        return {true, std::nullopt};
      }
      return {false, row};
    };
  }
  const StageRun stage = run.session.RunThermal(dialog);
  th.catalogueError = run.session.ThermalCatalogueError();
  th.result = run.session.Thermal();
  if (abandoned) return false;
  if (stage.outcome.Completed()) {
    th.inputs = run.st;
    th.done = true;
  }
  return StageSucceeded(run, stage);
}

std::string ThermalJson(const CalcState& in, const ThermalResult& r) {
  return ValuesJson(ThermalValues(), in, r, 4, 1);
}

void PrintThermalListing(std::ostream& out, const ChainRun& run, const ChainOptions& o,
                         const ThermalRun& th) {
  out << ListingHeading("Тепловой расчет червячного редуктора") << "\n";
  out << TranslateText("Файл исходных данных: ") << o.dataFile << "\n";
  if (th.done) {
    out << "\n" << ListingHeading("Исходные данные") << "\n";
    PrintListingSection(out, ThermalValues(), kThermalListingInputs, th.inputs, th.result);
    out << "\n" << ListingHeading("Результаты расчета") << "\n";
    PrintListingSection(out, ThermalValues(), kThermalListingResults, th.inputs, th.result);
  }
  if (!run.stop.empty()) {
    out << "\n" << TranslateText("Расчет не выполнен:") << "\n";
    for (const auto& s : run.stop) out << "  " << s << "\n";
  }
}

int RunThermal(CommandContext& ctx) {
  std::vector<std::string> valued = ChainValued();
  valued.push_back("--oil");
  Options opt(ctx.args, ChainFlags(), valued);
  const ChainOptions o = ReadChainOptions(opt, ctx.moduleDir);
  const std::optional<std::string> oil = opt.Value("--oil");
  ChainRun run;
  ThermalRun th;
  if (RunGeometryStage(run, o) && RunStrengthStage(run)) RunThermalStage(run, oil, th);
  if (!th.catalogueError.empty())
    ctx.err << "korvex-calc: " << TranslateText("каталог масел ") << OilCataloguePath(run.st) << ": " << th.catalogueError << "\n";
  if (run.exitCode == kExitUsage) {
    for (const auto& s : run.stop) ctx.err << "korvex-calc: " << s << "\n";
    return kExitUsage;
  }

  if (o.json) {
    JsonObject j = ChainJson(run);
    j.Raw("thermal", th.done ? ThermalJson(th.inputs, th.result) : "null");
    j.Bool("completed", th.done && run.stop.empty());
    ctx.out << j.Str(2) << "\n";
  } else if (o.variables) {
    if (th.done)
      PrintReportVariables(ctx.out, ThermalReportNames(), [&](std::string_view name) {
        return ThermalReportValue(run.st, th.result, name);
      });
  } else {
    PrintThermalListing(ctx.out, run, o, th);
  }
  return ChainExitStatus(ctx, run, o);
}

const CommandRegistrar kThermalCommand({"thermal", kSynopsis, kHelp, RunThermal});

}  // namespace

}  // namespace korvex::calc
