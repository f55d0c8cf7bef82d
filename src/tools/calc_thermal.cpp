// korvex-calc thermal: the geometry and the strength check as `korvex-calc strength` runs them,
// then the thermal stage of the calculation session (the thermal window's show step, the fields
// read back, the check); --oil answers the session's oil dialog with a grade of the catalogue
// as the dialog's OK takes it.

#include <iostream>

#include "data/catalogue_files.h"
#include "data/report_value.h"
#include "session/calc_session.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_report.h"
#include "thermal/thermal_values.h"
#include "tools/calc_geometry.h"
#include "tools/calc_materials.h"
#include "tools/calc_strength.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "thermal DATAFILE [--oil GRADE] [--material DESIGNATION [--casting METHOD]] [--json] [--variables] "
    "[--check] [--set РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ]... [--b1 MM --b2 MM] [--result-file PATH [--host]] [--module-dir "
    "DIR]";

const char* const kHelp =
    "korvex-calc thermal DATAFILE — тепловой расчет червячного редуктора.\n"
    "  Выполняет геометрический расчет и расчет на прочность, как команда strength, затем\n"
    "  тепловой расчет по тепловым данным файла. Если тепловые данные еще не задавались\n"
    "  (диаметр вентилятора 0), принимаются данные по умолчанию и масло каталога gear_b17.DBF,\n"
    "  ближайшее к рекомендованной вязкости.\n"
    "  --oil GRADE         взять масло этой марки из каталога, как при выборе масла в окне\n"
    "                      (марка сравнивается без учета регистра букв; список марок —\n"
    "                      korvex-calc oils)\n"
    "  --material DESIGNATION  материал венца из каталога materials.dbf, как у команды strength\n"
    "  --casting METHOD    способ отливки, если у материала в каталоге их несколько\n"
    "  --json              вывод одним документом JSON (как у strength и thermalInputs,\n"
    "                      thermal, силы и мощности на валах)\n"
    "  --variables         переменные отчета теплового расчета, по одной строке Имя=Значение\n"
    "  --check             код завершения 3, если расчет выполнен, но условие прочности или\n"
    "                      температуры масла не выполнено\n"
    "  --set РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ  заменить значение ключа файла исходных данных после его\n"
    "                      чтения (можно задать несколько раз), например --set IniResourceData.Kt=15\n"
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
  bool reached = false;        ///< the thermal stage began (its inputs were set up)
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
      const std::optional<size_t> row = FindOilGrade(table, *oil);
      if (!row) {
        std::string grades;
        for (const OilRecord& r : table.rows) grades += (grades.empty() ? "" : ", ") + r.MARK_OIL;
        run.stop.push_back(TranslateText("масло марки \"") + *oil +
                           TranslateText("\" в каталоге масел не найдено; марки каталога: ") + grades);
        run.exitCode = kExitUsage;
        abandoned = true;
        return {true, std::nullopt};
      }
      return {false, *row};
    };
  }
  const StageRun stage = run.session.RunThermal(dialog);
  th.catalogueError = run.session.ThermalCatalogueError();
  th.result = run.session.Thermal();
  th.inputs = run.st;
  th.reached = true;
  if (abandoned) return false;
  if (stage.outcome.Completed()) {
    th.done = true;
    for (Verdict& v : ThermalVerdicts(th.inputs, th.result)) run.verdicts.push_back(std::move(v));
  }
  return StageSucceeded(run, stage);
}

void PrintThermalListing(std::ostream& out, const ChainRun& run, const ChainOptions& o, const ThermalRun& th,
                         const MaterialPickRun& pick) {
  out << ListingHeading("Тепловой расчет червячного редуктора") << "\n";
  out << TranslateText("Файл исходных данных: ") << o.dataFile << "\n";
  PrintMaterialPick(out, pick);
  if (th.done) {
    out << "\n" << ListingHeading("Исходные данные") << "\n";
    PrintListingSection(out, ThermalValues(), kThermalListingInputs, th.inputs, th.result);
    out << "\n" << ListingHeading("Результаты расчета") << "\n";
    PrintListingSection(out, ThermalValues(), kThermalListingResults, th.inputs, th.result);
    out << "\n" << ListingHeading("Силы в зацеплении") << "\n";
    PrintListingSection(out, ThermalValues(), kThermalListingForces, th.inputs, th.result);
    out << "\n" << ListingHeading("Заключение") << "\n";
    PrintVerdicts(out, run.verdicts);
  }
}

int RunThermal(CommandContext& ctx) {
  std::vector<std::string> valued = ChainValued();
  valued.push_back("--oil");
  valued.insert(valued.end(), MaterialValued().begin(), MaterialValued().end());
  Options opt(ctx.args, ChainFlags(), valued, ChainRepeatable());
  const ChainOptions o = ReadChainOptions(opt, ctx.moduleDir);
  const std::optional<std::string> oil = opt.Value("--oil");
  const std::optional<MaterialOption> material = ReadMaterialOption(opt);
  ChainRun run;
  ThermalRun th;
  MaterialPickRun pick;
  if (RunGeometryStage(run, o) && (!material || RunMaterialPick(run, *material, pick)) &&
      RunStrengthStage(run))
    RunThermalStage(run, oil, th);
  if (!th.catalogueError.empty())
    ctx.err << "korvex-calc: " << TranslateText("каталог масел ") << OilCataloguePath(run.st) << ": "
            << th.catalogueError << "\n";
  if (run.exitCode == kExitUsage) {
    for (const auto& s : run.stop) ctx.err << "korvex-calc: " << s << "\n";
    return kExitUsage;
  }

  if (o.json) {
    ContractJson j = ChainJson(run, "thermal");
    j.Section("thermalInputs", ValueRowsSection(ThermalValues(), th.inputs, th.result, &ValuePlaces::inputs),
              th.reached);
    j.Section("thermal", ValueRowsSection(ThermalValues(), th.inputs, th.result, &ValuePlaces::json),
              th.done);
    if (th.done) {
      AddValueRows(j.Forces(), ThermalValues(), th.inputs, th.result, &ValuePlaces::forces);
      j.Verdicts(ThermalVerdicts(th.inputs, th.result));
    }
    if (material) j.Section("material", MaterialPickSection(pick), pick.done);
    j.Outcome(th.done && run.stop.empty(), run.stop);
    ctx.out << j.Str() << "\n";
  } else if (o.variables) {
    if (th.done)
      PrintReportVariables(ctx.out, ThermalReportNames(), [&](std::string_view name) {
        return ThermalReportValue(run.st, th.result, name);
      });
  } else {
    PrintThermalListing(ctx.out, run, o, th, pick);
  }
  return ChainExitStatus(ctx, run, o);
}

const CommandRegistrar kThermalCommand({"thermal", kSynopsis, kHelp, RunThermal});

}  // namespace

}  // namespace korvex::calc
