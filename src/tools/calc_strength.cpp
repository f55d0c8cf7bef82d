// korvex-calc strength: the geometry as `korvex-calc geometry` runs it, then the strength check
// of the wheel rim with the data file's strength data through the session's strength stage, as
// the strength window runs it.

#include "tools/calc_strength.h"

#include <iostream>

#include "data/report_value.h"
#include "geometry/geometry_report.h"
#include "session/finding_text.h"
#include "strength/strength_report.h"
#include "strength/strength_values.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"
#include "tools/calc_geometry.h"
#include "tools/calc_materials.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "strength DATAFILE [--material DESIGNATION [--casting METHOD]] [--json] [--variables] [--check] "
    "[--set РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ]... [--b1 MM --b2 MM] [--result-file PATH [--host]] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc strength DATAFILE — расчет на прочность при действии максимальной нагрузки.\n"
    "  Выполняет геометрический расчет, как команда geometry, затем расчет венца червячного\n"
    "  колеса на прочность по данным прочностного расчета из файла (расчетная нагрузка, число\n"
    "  оборотов, материал, допускаемые напряжения, твердость витков червяка).\n"
    "  --material DESIGNATION  материал венца из каталога materials.dbf: группа и допускаемые\n"
    "                      напряжения при скорости скольжения передачи, как при выборе материала\n"
    "                      в окне (команда materials выводит каталог)\n"
    "  --casting METHOD    способ отливки, если у материала в каталоге их несколько\n"
    "  --json              вывод одним документом JSON (как у geometry и strengthInputs,\n"
    "                      strength, verdicts, forces; с --material и material с группой и\n"
    "                      допускаемыми напряжениями)\n"
    "  --variables         переменные отчета о прочности, по одной строке Имя=Значение\n"
    "  --check             код завершения 3, если расчет выполнен, но условие контактной\n"
    "                      прочности или прочности по изгибу не выполнено\n"
    "  --set РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ  заменить значение ключа файла исходных данных после его\n"
    "                      чтения (можно задать несколько раз), например --set IniStrengthData.Th=600\n"
    "  --b1 MM --b2 MM     длина червяка B1 и ширина венца B2, введенные вместо предложенных\n"
    "  --result-file PATH  записать файл результатов для главной программы\n"
    "  --host              вместе с файлом результатов записать исходные данные (и после\n"
    "                      расчета на прочность)\n"
    "  --module-dir DIR    папка каталогов и словаря (по умолчанию папка программы)\n";

void PrintStrengthListing(std::ostream& out, const ChainRun& run, const ChainOptions& o,
                          const MaterialPickRun& pick) {
  out << ListingHeading("Расчет на прочность при действии максимальной нагрузки") << "\n";
  out << TranslateText("Файл исходных данных: ") << o.dataFile << "\n";
  PrintMaterialPick(out, pick);
  if (run.geomDone) {
    out << "\n" << ListingHeading("Исходные данные") << "\n";
    PrintListingSection(out, StrengthValues(), kStrengthListingInputs, run.st, run.strength);
    out << "\n" << ListingHeading("Из геометрического расчета") << "\n";
    PrintListingSection(out, StrengthValues(), kStrengthListingGeometry, run.st, run.strength);
  }
  if (run.strengthDone) {
    out << "\n" << ListingHeading("Результаты расчета") << "\n";
    PrintListingSection(out, StrengthValues(), kStrengthListingResults, run.st, run.strength);
    out << "\n" << ListingHeading("Силы в зацеплении") << "\n";
    PrintListingSection(out, StrengthValues(), kStrengthListingForces, run.st, run.strength);
    out << "\n" << ListingHeading("Заключение") << "\n";
    PrintVerdicts(out, run.verdicts);
  }
}

int RunStrength(CommandContext& ctx) {
  std::vector<std::string> valued = ChainValued();
  valued.insert(valued.end(), MaterialValued().begin(), MaterialValued().end());
  Options opt(ctx.args, ChainFlags(), valued, ChainRepeatable());
  const ChainOptions o = ReadChainOptions(opt, ctx.moduleDir);
  const std::optional<MaterialOption> material = ReadMaterialOption(opt);
  ChainRun run;
  MaterialPickRun pick;
  if (RunGeometryStage(run, o) && (!material || RunMaterialPick(run, *material, pick))) RunStrengthStage(run);
  if (run.exitCode == kExitUsage) {
    for (const auto& s : run.stop) ctx.err << "korvex-calc: " << s << "\n";
    return kExitUsage;
  }

  if (o.json) {
    ContractJson j = ChainJson(run, "strength");
    if (material) j.Section("material", MaterialPickSection(pick), pick.done);
    j.Outcome(run.strengthDone && run.stop.empty(), run.stop);
    ctx.out << j.Str() << "\n";
  } else if (o.variables) {
    if (run.strengthDone)
      PrintReportVariables(ctx.out, StrengthReportNames(), [&](std::string_view name) {
        return StrengthReportValue(run.st, run.strength, name);
      });
  } else {
    PrintStrengthListing(ctx.out, run, o, pick);
  }
  return ChainExitStatus(ctx, run, o);
}

const CommandRegistrar kStrengthCommand({"strength", kSynopsis, kHelp, RunStrength});

}  // namespace

const std::vector<std::string>& ChainFlags() {
  static const std::vector<std::string> flags = {"--json", "--variables", "--host", "--check"};
  return flags;
}

const std::vector<std::string>& ChainRepeatable() {
  static const std::vector<std::string> repeatable = {"--set"};
  return repeatable;
}

const std::vector<std::string>& ChainValued() {
  static const std::vector<std::string> valued = {"--b1", "--b2", "--result-file", "--module-dir"};
  return valued;
}

ChainOptions ReadChainOptions(const Options& opt, const std::string& defaultModuleDir) {
  if (opt.Positional().size() != 1) throw UsageError(TranslateText("нужен ровно один файл исходных данных"));
  if (opt.Has("--json") && opt.Has("--variables"))
    throw UsageError(TranslateText("--json и --variables вместе не задаются"));
  if (opt.Has("--b1") != opt.Has("--b2"))
    throw UsageError(TranslateText("--b1 и --b2 задаются только вместе"));
  if (opt.Has("--host") && !opt.Has("--result-file"))
    throw UsageError(TranslateText("--host задается вместе с --result-file"));
  ChainOptions o;
  o.dataFile = opt.Positional()[0];
  o.moduleDir = WithSeparator(opt.Value("--module-dir").value_or(defaultModuleDir));
  o.b1 = opt.Number("--b1");
  o.b2 = opt.Number("--b2");
  o.resultFile = opt.Value("--result-file");
  o.host = opt.Has("--host");
  o.json = opt.Has("--json");
  o.variables = opt.Has("--variables");
  o.check = opt.Has("--check");
  CheckDataFile(o.dataFile);
  // With --host the result file may be the data file: the host's own flow, the file receives
  // CalcData and the initial data. Without it the result file would replace the data.
  if (o.resultFile && !o.host)
    RefuseOutputOverInput(*o.resultFile, "файл результатов --result-file", o.dataFile);
  o.sets = ReadDataFileSets(opt.Values("--set"));
  return o;
}

bool RunGeometryStage(ChainRun& run, const ChainOptions& o) {
  CalcState& st = run.st;
  // Module load and the main window's creation.
  LoadCalcDictionary(o.moduleDir);
  st.DllDir = o.moduleDir;
  if (o.resultFile)
    run.mode = RunMode{*o.resultFile, o.host, false};
  else
    run.session.SkipResultFile();
  run.session.StartNewRun();

  // The host's data file, then the geometry window's ReadInputs.
  run.fields = ReadDataFileWithSets(run.session, o.dataFile, o.sets);
  const ReadInputsResult page = run.session.ApplyGeometryFields(run.fields);
  run.geomInputs = st;
  if (!page.InputComplete) {
    for (auto& why : GeometryIncompleteReasons(st, run.fields))
      run.stop.push_back(TranslateText("исходные данные геометрического расчета неполны: ") + why);
    run.exitCode = kExitStopped;
    return false;
  }

  // The worm-length dialog, as `korvex-calc geometry` answers it.
  std::string lengthRefused;
  const WormLengthDialog dialog = LengthAnswers(o.b1, o.b2, false, lengthRefused);
  const AccuracyEdits edits{run.fields.Accuracy1, run.fields.Accuracy2};
  const StageRun stage = run.session.RunGeometry(dialog, &edits, run.fields.SubjectText);
  run.geom = run.session.Geometry();
  run.geomCalculated = true;
  if (!lengthRefused.empty()) {
    run.stop.push_back(lengthRefused);
    run.exitCode = kExitUsage;
    return false;
  }
  if (!stage.outcome.Completed()) run.stop.push_back(TranslateText("геометрический расчет не выполнен"));
  if (!StageSucceeded(run, stage)) return false;
  run.geomDone = true;
  return true;
}

bool RunStrengthStage(ChainRun& run) {
  const StageRun stage = run.session.RunStrength();
  if (stage.outcome.Completed()) {
    run.strength = run.session.Strength();
    run.strengthDone = true;
    run.verdicts = StrengthVerdicts(run.strength);
  }
  return StageSucceeded(run, stage);
}

bool StageSucceeded(ChainRun& run, const StageRun& stage) {
  if (stage.Done()) return true;
  if (!stage.outcome.Completed())
    for (std::string& line : FindingLines(stage.outcome)) run.stop.push_back(std::move(line));
  else
    run.stop.push_back(stage.fileError);
  run.exitCode = kExitStopped;
  return false;
}

JsonSection StrengthJson(const CalcState& st, const StrengthResult& r) {
  return ValueRowsSection(StrengthValues(), st, r, &ValuePlaces::json);
}

int ChainExitStatus(CommandContext& ctx, const ChainRun& run, const ChainOptions& o) {
  return RunExitStatus(ctx, run.stop, o.check, run.verdicts);
}

ContractJson ChainJson(const ChainRun& run, std::string_view command) {
  ContractJson j(command);
  j.Section("inputs", GeometryInputsJson(run.geomInputs));
  j.Section("geometry", GeometryResultJson(run.st, run.geom), run.geomDone);
  j.Members().StringArray("findings",
                          run.geomCalculated ? FindingLines(run.geom.Outcome) : std::vector<std::string>{});
  j.Members().String("findingsColour",
                     OutcomeColour(run.geom.Outcome) == CourseColour::Red ? "red" : "black");
  j.Section("strengthInputs", ValueRowsSection(StrengthValues(), run.st, run.strength, &ValuePlaces::inputs),
            run.geomDone);
  j.Section("strength", StrengthJson(run.st, run.strength), run.strengthDone);
  if (run.strengthDone) {
    AddValueRows(j.Forces(), StrengthValues(), run.st, run.strength, &ValuePlaces::forces);
    j.Verdicts(StrengthVerdicts(run.strength));
  }
  return j;
}

void PrintVerdicts(std::ostream& out, const std::vector<Verdict>& verdicts) {
  for (const Verdict& v : verdicts) out << "  " << v.text << "\n";
  for (const Verdict& v : verdicts)
    if (!v.met) out << "  " << v.advice << ".\n";
}

void PrintReportVariables(std::ostream& out, const std::vector<std::string_view>& names,
                          const std::function<std::optional<ReportValue>(std::string_view)>& value) {
  for (std::string_view name : names) {
    const std::optional<ReportValue> v = value(name);
    out << name << "=" << (v ? ReportValueText(*v) : std::string()) << "\n";
  }
}

}  // namespace korvex::calc
