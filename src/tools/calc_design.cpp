// korvex-calc design: the design search headless — every standard worm pair for a load, a worm
// speed and a ratio through the geometry, strength and thermal calculations, the feasible ones
// ranked; on request the data file of one of them, which the other commands and the windows
// then calculate to the same values.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/catalogue_files.h"
#include "data/gear_types.h"
#include "materials/allowable_stress.h"
#include "materials/material_catalogue.h"
#include "search/design_search.h"
#include "session/datafile.h"
#include "strength/strength_calc.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/field_text.h"
#include "support/numtext.h"
#include "tools/calc_common.h"
#include "tools/calc_materials.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "design (--torque NM | --power KW) --speed RPM --ratio U [--ratio-tolerance PCT] "
    "(--material NAME [--casting METHOD] | --group G --sigma-h MPA --sigma-f MPA) [--hardness HRC_OR_HB] "
    "[--worm-type ZA…ZK3] [--accuracy 7-C] [--life H [--duty MODE|STEPS]] [--peak RATIO] [--fan] [--top N] "
    "[--json] "
    "[--write-datafile PATH [--pick K]] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc design — подбор параметров червячной передачи.\n"
    "  Перебирает стандартные пары: модули списка страницы 1, коэффициенты диаметра червяка\n"
    "  ряда модуля (и второго ряда), Z1 = 1, 2 и 4 (q = 18 и 25 только при Z1 = 1), Z2 >= 28 с\n"
    "  передаточным числом в пределах допуска, межосевые расстояния стандартного ряда (каталог\n"
    "  gear_aw.dbf) при коэффициенте смещения -1…1. Каждая пара рассчитывается как введенная\n"
    "  вручную: расчет по межосевому расстоянию, предложенные B1 и B2, данные теплового расчета\n"
    "  по умолчанию и масло каталога. Подходит пара без подрезания и заострения зубьев, с\n"
    "  допустимым коэффициентом перекрытия, с коэффициентами запаса KHSave и KFSave не ниже 1,\n"
    "  температурой масла не выше 90 °C и скоростью скольжения в пределах группы материала.\n"
    "  Порядок: меньшее межосевое расстояние, q первого предпочтения, больший КПД, меньший |X|.\n"
    "  --torque NM          расчетный момент на колесе, Н·м\n"
    "  --power KW           мощность на колесе, кВт (момент по частоте вращения колеса пары)\n"
    "  --speed RPM          частота вращения червяка, об/мин\n"
    "  --ratio U            требуемое передаточное число\n"
    "  --ratio-tolerance PCT допуск передаточного числа, % (по умолчанию 4)\n"
    "  --group G --sigma-h MPA --sigma-f MPA  группа материала венца (1…3) и допускаемые\n"
    "                       контактное и изгибное напряжения\n"
    "  --material NAME      материал венца из каталога materials.dbf: группа, предельная\n"
    "                       скорость скольжения и допускаемые напряжения при скорости\n"
    "                       скольжения каждой пары (команда materials выводит каталог)\n"
    "  --casting METHOD     способ отливки, если у материала в каталоге их несколько\n"
    "  --hardness HRC_OR_HB твердость червяка (по умолчанию 45)\n"
    "  --worm-type TYPE     вид червяка ZA, ZI, ZN1, ZN2, ZK1, ZK2, ZK3 (по умолчанию ZA)\n"
    "  --accuracy TEXT      степень точности червяка и колеса (по умолчанию 7-C)\n"
    "  --life H             требуемый ресурс, ч: коэффициенты долговечности KHL и KFL к\n"
    "                       допускаемым напряжениям материала из каталога\n"
    "  --duty MODE|STEPS    режим нагружения: 0 (постоянная нагрузка) или ступени\n"
    "                       «Ti/T:ti/t;...», например «1:0.2;0.6:0.5;0.3:0.3»\n"
    "  --peak RATIO         отношение пикового момента к расчетному Tпик/T (не меньше 1):\n"
    "                       проверка напряжений при пиковой нагрузке (только с --material)\n"
    "  --fan                с вентилятором на валу червяка\n"
    "  --top N              сколько пар вывести (по умолчанию 10)\n"
    "  --json               вывод одним объектом JSON\n"
    "  --write-datafile PATH записать файл исходных данных пары номер K (--pick, по умолчанию 1)\n"
    "  --module-dir DIR     папка каталогов и словаря (по умолчанию папка программы)\n"
    "  Коды завершения: 0 — пары найдены, 1 — ни одна стандартная пара не подходит (сказано,\n"
    "  что остановило самые большие пары), 2 — ошибка в командной строке.\n";

std::string Num(double v, int decimals) { return TrimBlank(FormatFixed(20, decimals, v)); }
std::string Shown(double v) { return RealFieldText(v, 3); }

/// The text right-aligned in a column of `width` characters (UTF-8 characters counted).
std::string Cell(const std::string& text, size_t width) {
  size_t chars = 0;
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++chars;
  return std::string(chars < width ? width - chars : 0, ' ') + text;
}

int WholeNumber(const Options& opt, std::string_view name, int fallback, int least) {
  const std::optional<double> v = opt.Number(name);
  if (!v) return fallback;
  if (*v != std::floor(*v) || *v < least || *v > 1e6)
    throw UsageError(TranslateText("значение ") + std::string(name) +
                     TranslateText(" должно быть целым числом не меньше ") + std::to_string(least));
  return static_cast<int>(*v);
}

struct DesignOptions {
  DesignInputs in;
  std::optional<MaterialOption> material;
  std::string moduleDir;
  bool json = false;
  std::optional<std::string> dataFile;
  size_t pick = 1;
};

DesignOptions ReadOptions(const Options& opt, const std::string& defaultModuleDir) {
  if (!opt.Positional().empty())
    throw UsageError(TranslateText("лишний аргумент \"") + opt.Positional()[0] + "\"");
  DesignOptions o;
  DesignInputs& in = o.in;
  if (opt.Has("--torque") && opt.Has("--power"))
    throw UsageError(TranslateText("--torque и --power вместе не задаются: момент или мощность на колесе"));
  if (!opt.Has("--torque") && !opt.Has("--power"))
    throw UsageError(TranslateText("нужен один из параметров --torque и --power"));
  if (opt.Has("--torque")) in.torque = *opt.Number("--torque");
  if (opt.Has("--power")) {
    in.power = *opt.Number("--power");
    if (!(in.power > 0))
      throw UsageError(TranslateText("мощность на колесе --power должна быть больше нуля"));
  }
  if (!opt.Has("--speed")) throw UsageError(TranslateText("не задана частота вращения червяка --speed"));
  if (!opt.Has("--ratio")) throw UsageError(TranslateText("не задано передаточное число --ratio"));
  in.speed = *opt.Number("--speed");
  in.ratio = *opt.Number("--ratio");
  in.ratioTolerance = opt.Number("--ratio-tolerance").value_or(4);
  o.material = ReadMaterialOption(opt);
  if (o.material) {
    if (opt.Has("--group") || opt.Has("--sigma-h") || opt.Has("--sigma-f"))
      throw UsageError(TranslateText("--material и --group, --sigma-h, --sigma-f вместе не задаются"));
  } else {
    if (!opt.Has("--group") || !opt.Has("--sigma-h") || !opt.Has("--sigma-f"))
      throw UsageError(
          TranslateText("материал венца: нужны --group, --sigma-h и --sigma-f (или --material)"));
    in.material.group = WholeNumber(opt, "--group", 1, 1);
    in.material.sigmaHd = *opt.Number("--sigma-h");
    in.material.sigmaFd = *opt.Number("--sigma-f");
  }
  in.hardness = WholeNumber(opt, "--hardness", 45, 1);
  if (auto type = opt.Value("--worm-type")) {
    const std::optional<TTypeWorm> t = WormTypeNamed(*type);
    if (!t)
      throw UsageError(TranslateText("вид червяка \"") + *type +
                       TranslateText("\" неизвестен (ZA, ZI, ZN1, ZN2, ZK1, ZK2, ZK3)"));
    in.wormType = *t;
  }
  in.accuracy = opt.Value("--accuracy").value_or("7-C");
  if (opt.Has("--life")) {
    in.lifeHours = *opt.Number("--life");
    if (!(in.lifeHours > 0)) throw UsageError(TranslateText("ресурс --life должен быть больше нуля"));
  }
  if (auto duty = opt.Value("--duty")) {
    if (!opt.Has("--life")) throw UsageError(TranslateText("--duty задается вместе с --life"));
    std::string error;
    int mode = 0;
    if (duty->find(':') == std::string::npos && CountFromText(*duty, mode)) {
      in.duty.Mode = mode;
      double muH = 1, muF = 1;
      if (mode < 0 || mode > 5)
        throw UsageError(TranslateText("Типовой режим нагружения задается числом от 0 до 5 (DutyMode)"));
      if (!DutyFactors(in.duty, muH, muF))
        throw UsageError(TranslateText(
            "Коэффициенты типовых режимов нагружения I–V для червячных передач в модуле не заданы: задайте "
            "режим ступенями Ti/T:ti/t"));
    } else if (!ParseDutySteps(*duty, in.duty.Steps, error)) {
      throw UsageError(error);
    }
  }
  if (opt.Has("--peak")) {
    in.peakRatio = *opt.Number("--peak");
    if (!(in.peakRatio >= 1)) throw UsageError(TranslateText("отношение --peak должно быть не меньше 1"));
    // The limits of the peak stresses are the material's (its yield and ultimate strengths), which
    // typed allowable stresses do not carry.
    if (!opt.Has("--material"))
      throw UsageError(
          TranslateText("проверка пиковой нагрузки --peak требует материала каталога --material"));
  }
  in.fan = opt.Has("--fan");
  in.top = static_cast<size_t>(WholeNumber(opt, "--top", 10, 1));
  o.json = opt.Has("--json");
  o.dataFile = opt.Value("--write-datafile");
  if (opt.Has("--pick") && !o.dataFile)
    throw UsageError(TranslateText("--pick задается вместе с --write-datafile"));
  o.pick = static_cast<size_t>(WholeNumber(opt, "--pick", 1, 1));
  o.moduleDir = WithSeparator(opt.Value("--module-dir").value_or(defaultModuleDir));
  // The search reads these catalogues; a data file written over one would replace it.
  if (o.dataFile)
    for (const char* table :
         {kCentreDistanceTable, kRollerTableName, kOilCatalogueFile, kMaterialCatalogueFile})
      RefuseOutputOverInput(*o.dataFile, "файл --write-datafile", o.moduleDir + table, "с каталогом ");
  if (o.material) in.catalogue = RimMaterial{"", "", 1, 0, 0, 0};  // the catalogue's row, below
  const std::vector<std::string> problems = DesignInputProblems(in);
  if (!problems.empty()) throw UsageError(TranslateText(problems.front()));
  return o;
}

/// The catalogue row of --material: its group, speed limit and allowable stresses at each pair's
/// sliding speed for the worm hardness, as a pick in the strength window gives them. A catalogue
/// that cannot be read stops the run (exit 1); a designation it does not hold is a usage error.
std::optional<RimMaterial> TakeCatalogueMaterial(DesignOptions& o, CommandContext& ctx, int& exitCode) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(o.moduleDir + kMaterialCatalogueFile);
  if (!cat.error.empty()) {
    ctx.err << "korvex-calc: " << cat.error << "\n";
    if (o.json) ctx.out << StoppedJson("design", {cat.error}) << "\n";
    exitCode = kExitStopped;
    return std::nullopt;
  }
  const MaterialLookup found = FindMaterial(cat, o.material->name, o.material->casting);
  if (!found.row) {
    ctx.err << "korvex-calc: " << (found.needsCasting ? found.error + " (--casting)" : found.error) << "\n";
    exitCode = kExitUsage;
    return std::nullopt;
  }
  const RimMaterial row = cat.rows[*found.row];
  o.in.material = {row.Group, 0, 0, row.VsMax, row.Name};
  o.in.catalogue = row;  // the search takes its allowables at each pair's sliding speed
  return row;
}

std::string InputsJson(const DesignInputs& in, const std::optional<RimMaterial>& row) {
  JsonObject o;
  if (in.power > 0)
    o.Number("Power", in.power);
  else
    o.Number("Th", in.torque);
  o.Number("NVed", in.speed).Number("Ratio", in.ratio).Number("RatioTolerance", in.ratioTolerance);
  o.Int("Mater_Group", in.material.group).String("Mater_Gears", in.material.name);
  if (row) {
    // The allowable stresses follow each pair's sliding speed (see the candidates).
    o.String("Casting", row->Casting).Number("VsMax", row->VsMax);
  } else {
    o.Number("Sigma_Hd", in.material.sigmaHd).Number("Sigma_Fd", in.material.sigmaFd);
  }
  o.Int("HRCHB", in.hardness);
  o.String("TypeWorm", std::string(FindWormType(in.wormType)->Item));
  o.String("DegreeOfAccuracy_1", in.accuracy).String("DegreeOfAccuracy_2", in.accuracy);
  o.String("Type_Cooling",
           CoolingOf(in.fan ? TTypeCooling::thByArtificialCooling : TTypeCooling::thWithoutArtificialCooling)
               .Name);
  return o.Str(2, 1);
}

std::string CandidateJson(const DesignCandidate& c, size_t rank) {
  JsonObject o;
  o.Int("rank", static_cast<long long>(rank));
  o.Number("Aw", c.point.aw.Aw).Number("M", c.point.M).Number("Q", c.point.quotient.Q);
  o.Int("Z1", c.point.Z1).Int("Z2", c.point.Z2);
  o.Number("X", c.point.X).Number("U", c.U).String("TypeWorm", c.TypeWorm);
  o.Number("B1", c.B1).Number("B2", c.B2).Number("Th", c.Th).Number("Vs", c.Vs);
  o.Int("Mater_Group", c.material.group)
      .Number("Sigma_Hd", c.material.sigmaHd)
      .Number("Sigma_Fd", c.material.sigmaFd);
  o.Number("Sigma_H", c.Sigma_H)
      .Number("KHSave", c.KHSave)
      .Number("Sigma_F", c.Sigma_F)
      .Number("KFSave", c.KFSave);
  o.Number("Kpd", c.Kpd).Number("Tr", c.Tr).String("Oil", c.Oil);
  o.Int("AwRow", c.point.aw.row).Bool("preferred", c.preferred);
  return o.Str();
}

/// The units of the members of "inputs" and of each candidate, in the words of the other
/// commands' "units"; members without a unit are left out.
std::string UnitsJson() {
  JsonObject o;
  for (const auto& [key, unit] :
       std::initializer_list<std::pair<const char*, const char*>>{{"Th", "Н·м"},
                                                                  {"Power", "кВт"},
                                                                  {"NVed", "об/мин"},
                                                                  {"RatioTolerance", "%"},
                                                                  {"Aw", "мм"},
                                                                  {"M", "мм"},
                                                                  {"B1", "мм"},
                                                                  {"B2", "мм"},
                                                                  {"Vs", "м/с"},
                                                                  {"Sigma_Hd", "МПа"},
                                                                  {"Sigma_Fd", "МПа"},
                                                                  {"Sigma_H", "МПа"},
                                                                  {"Sigma_F", "МПа"},
                                                                  {"Tr", "°C"},
                                                                  {"VsMax", "м/с"}})
    o.String(key, SiUnit(unit));
  return o.Str(2, 1);
}

std::string RejectedJson(const std::array<size_t, kDesignRejectCount>& counts) {
  JsonObject o;
  for (size_t r = 0; r < kDesignRejectCount; ++r)
    o.Int(DesignRejectName(static_cast<DesignReject>(r)), static_cast<long long>(counts[r]));
  return o.Str(2, 1);
}

/// "ни одна пара не подходит" with what stopped the largest pairs.
std::string NoPairText(const DesignAnswer& a) {
  std::string s = TranslateText("ни одна стандартная пара не подходит");
  if (a.evaluated == 0)
    return s + TranslateText(": при этом передаточном числе в ряду нет пар с коэффициентом смещения −1…1");
  if (const std::optional<DesignReject> why = LargestPairsStoppedBy(a)) {
    size_t total = 0;
    for (size_t n : a.rejectedAtLargest) total += n;
    s += TranslateText("; самые большие пары (Aw = ") + Shown(a.largestAw) +
         TranslateText(" мм) остановлены: ") + TranslateText(DesignRejectText(*why)) + " (" +
         std::to_string(a.rejectedAtLargest[static_cast<size_t>(*why)]) + TranslateText(" из ") +
         std::to_string(total) + ")";
  }
  return s;
}

void PrintListing(std::ostream& out, const DesignInputs& in, const std::optional<RimMaterial>& row,
                  const DesignAnswer& a) {
  out << ListingHeading("Подбор параметров червячной передачи") << "\n";
  out << "\n" << ListingHeading("Исходные данные") << "\n";
  if (in.power > 0)
    out << ListingLine("Мощность на колесе", "P2", Shown(in.power), "кВт") << "\n";
  else
    out << ListingLine("Расчетный момент на колесе", "Th", Shown(in.torque), "Н·м") << "\n";
  out << ListingLine("Частота вращения червяка", "NVed", Shown(in.speed), "об/мин") << "\n";
  out << ListingLine("Передаточное число", "U", Shown(in.ratio) + " ± " + Shown(in.ratioTolerance) + " %")
      << "\n";
  if (row) {
    out << ListingLine("Материал венца", "Mater_Gears", row->Name + ", " + TranslateText(row->Casting))
        << "\n";
    out << ListingLine("Группа материала венца", "Mater_Group", std::to_string(row->Group)) << "\n";
    out << ListingLine("Допускаемые напряжения", "", TranslateText("по скорости скольжения каждой пары"))
        << "\n";
    out << ListingLine("Наибольшая скорость скольжения", "VsMax", Shown(row->VsMax), "м/с") << "\n";
  } else {
    out << ListingLine("Группа материала венца", "Mater_Group", std::to_string(in.material.group)) << "\n";
    out << ListingLine("Допускаемое контактное напряжение", "Sigma_Hd", Shown(in.material.sigmaHd), "МПа")
        << "\n";
    out << ListingLine("Допускаемое напряжение изгиба", "Sigma_Fd", Shown(in.material.sigmaFd), "МПа")
        << "\n";
  }
  out << ListingLine("Твердость червяка", "HRCHB", std::to_string(in.hardness)) << "\n";
  out << ListingLine("Вид червяка", "TypeWorm", std::string(FindWormType(in.wormType)->Item)) << "\n";
  out << ListingLine("Степень точности", "", in.accuracy) << "\n";
  out << ListingLine("Охлаждение", "",
                     TranslateText(in.fan ? "с вентилятором" : "без искусственного охлаждения"))
      << "\n";

  out << "\n" << ListingHeading("Подходящие пары") << "\n";
  out << TranslateText("Проверено пар: ") << a.evaluated << TranslateText(", подходят: ") << a.feasible
      << "\n";
  if (!a.candidates.empty()) {
    // Columns: number, Aw, M, Q, Z1, Z2, X, U, KHSave, KFSave, Tr, efficiency, oil; a "*" after
    // Aw or Q marks the second row or preference.
    const std::string kpd = TranslateText("КПД");  // the efficiency's title may be longer in a translation
    const size_t kpdWidth = std::max<size_t>(7, Utf8Length(kpd) + 2);
    out << Cell("№", 3) << Cell("Aw", 8) << Cell("M", 7) << Cell("Q", 8) << Cell("Z1", 4) << Cell("Z2", 5)
        << Cell("X", 8) << Cell("U", 8) << Cell("KHSave", 8) << Cell("KFSave", 8) << Cell("Tr", 7)
        << Cell(kpd, kpdWidth) << TranslateLines("  Масло\n");
    for (size_t i = 0; i < a.candidates.size(); ++i) {
      const DesignCandidate& c = a.candidates[i];
      out << Cell(std::to_string(i + 1), 3) << Cell(Num(c.point.aw.Aw, 0), 7)
          << (c.point.aw.row == 2 ? "*" : " ") << Cell(Num(c.point.M, 2), 6)
          << Cell(Num(c.point.quotient.Q, 1), 7) << (c.point.quotient.first ? " " : "*")
          << Cell(std::to_string(c.point.Z1), 4) << Cell(std::to_string(c.point.Z2), 5)
          << Cell(Num(c.point.X, 3), 8) << Cell(Num(c.U, 2), 8) << Cell(Num(c.KHSave, 3), 8)
          << Cell(Num(c.KFSave, 3), 8) << Cell(Num(c.Tr, 1), 7) << Cell(Num(c.Kpd, 3), kpdWidth) << "  "
          << c.Oil << "\n";
    }
    out << TranslateLines("  * — значение второго ряда (Aw) или второго предпочтения (q)\n");
    out << TranslateLines("  Tr — температура масла, °C; КПД — КПД редуктора\n");
  }
  out << "\n" << ListingHeading("Отклонено") << "\n";
  for (size_t r = 0; r < kDesignRejectCount; ++r)
    if (a.rejected[r] > 0)
      out << ListingLine(DesignRejectText(static_cast<DesignReject>(r)), "", std::to_string(a.rejected[r]))
          << "\n";
}

int RunDesign(CommandContext& ctx) {
  Options opt(ctx.args, {"--json", "--fan"},
              {"--torque",   "--power",     "--speed",          "--ratio",   "--ratio-tolerance",
               "--material", "--casting",   "--group",          "--sigma-h", "--sigma-f",
               "--hardness", "--worm-type", "--accuracy",       "--top",     "--life",
               "--duty",     "--peak",      "--write-datafile", "--pick",    "--module-dir"});
  DesignOptions o = ReadOptions(opt, ctx.moduleDir);
  LoadCalcDictionary(o.moduleDir);
  std::optional<RimMaterial> row;
  if (o.material) {
    int exitCode = kExitCompleted;
    row = TakeCatalogueMaterial(o, ctx, exitCode);
    if (!row) return exitCode;
  }
  const size_t top = o.in.top;
  o.in.top = std::max(o.in.top, o.pick);  // the picked pair is ranked even below the listed ones
  const DesignContext dc = PrepareDesignContext(o.in, o.moduleDir);
  DesignAnswer a = RunDesignSearch(dc);
  if (!a.error.empty()) {
    ctx.err << "korvex-calc: " << a.error << "\n";
    if (o.json) ctx.out << StoppedJson("design", {a.error}) << "\n";
    return kExitStopped;
  }

  // The data file of the chosen pair, calculated once more on the catalogue files as a window
  // calculates it, with all three sections.
  std::string written, writeError;
  if (o.dataFile && a.feasible > 0) {
    if (o.pick > a.candidates.size()) {
      writeError = TranslateText("пары номер ") + std::to_string(o.pick) + TranslateText(" нет: подходят ") +
                   std::to_string(a.feasible);
    } else {
      CalcState st;
      EvaluateDesignPoint(dc, a.candidates[o.pick - 1].point, false, &st);
      try {
        WriteDataFile(st, *o.dataFile);
        written = *o.dataFile;
      } catch (const WriteError& e) {
        writeError = e.what();
      }
    }
  }
  const size_t shown = std::min(a.candidates.size(), top);
  std::vector<DesignCandidate> listed(a.candidates.begin(), a.candidates.begin() + static_cast<long>(shown));

  // Why the search did not complete: no pair fits, or the data file of the pick was not written.
  std::vector<std::string> reason;
  if (a.feasible == 0) reason.push_back(NoPairText(a));
  if (!writeError.empty()) reason.push_back(writeError);

  if (o.json) {
    JsonObject j;
    j.String("format", kJsonFormat).String("command", "design").Bool("completed", reason.empty());
    j.StringArray("reason", reason);
    j.Raw("inputs", InputsJson(o.in, row));
    j.Int("evaluated", static_cast<long long>(a.evaluated));
    j.Int("feasible", static_cast<long long>(a.feasible));
    j.Raw("rejected", RejectedJson(a.rejected));
    std::string list = "[";
    for (size_t i = 0; i < listed.size(); ++i)
      list += std::string(i ? ",\n    " : "\n    ") + CandidateJson(listed[i], i + 1);
    list += listed.empty() ? "]" : "\n  ]";
    j.Raw("candidates", list);
    if (!written.empty()) j.String("datafile", written);
    j.Raw("units", UnitsJson());
    ctx.out << j.Str(2) << "\n";
  } else {
    DesignAnswer shownAnswer = a;
    shownAnswer.candidates = listed;
    PrintListing(ctx.out, o.in, row, shownAnswer);
    if (!written.empty())
      ctx.out << TranslateLines("\nИсходные данные пары ") << o.pick << TranslateText(" записаны в файл ")
              << written << "\n";
  }
  if (!writeError.empty()) {
    ctx.err << "korvex-calc: " << writeError << "\n";
    return kExitStopped;
  }
  if (a.feasible == 0) {
    ctx.err << "korvex-calc: " << NoPairText(a) << "\n";
    if (!o.json) ctx.out << "\n" << NoPairText(a) << "\n";
    return kExitStopped;
  }
  return kExitCompleted;
}

const CommandRegistrar kDesignCommand({"design", kSynopsis, kHelp, RunDesign});

}  // namespace

}  // namespace korvex::calc
