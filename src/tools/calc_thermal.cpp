// korvex-calc thermal: the geometry and the strength check as `korvex-calc strength` runs them,
// then the thermal stage of the calculation session (the thermal window's show step, the fields
// read back, the check); --oil answers the session's oil dialog with a grade of the catalogue
// as the dialog's OK takes it.

#include <iostream>

#include "report/report_value.h"
#include "session/calc_session.h"
#include "support/numtext.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_report.h"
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

std::string Fixed(double v, int decimals) { return TrimBlank(FormatFixed(8, decimals, v)); }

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
        run.stop.push_back("каталог масел " + OilCataloguePath(run.st) + ": " + table.error);
        run.exitCode = kExitStopped;
        abandoned = true;
        return {true, std::nullopt};
      }
      const size_t row = LocateCurrentOil(table, *oil);
      if (table.rows.empty() || table.rows[row].MARK_OIL != *oil) {
        run.stop.push_back("масло марки \"" + *oil + "\" в каталоге масел не найдено");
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
  JsonObject j;
  j.Number("Vs", r.Vs).Number("RecVt50", r.RecVt50).Number("Fpr", r.Fpr).Number("V1", r.V1);
  j.Number("VVent", r.VVent).Number("KtVent", r.KtVent).Number("KpdZ", r.KpdZ);
  j.Number("KpdM", r.KpdM).Number("KpdV", r.KpdV).Number("Kpd", r.Kpd).Number("Pw1", r.Pw1);
  j.Number("Tr", r.Tr).Number("Vtr", r.Vtr).Number("TimeR", r.TimeR).Int("passes", r.passes);
  j.Int("Type_Cooling", static_cast<int>(in.Type_Cooling)).Number("Gr", in.Gr);
  j.Number("Kpd_Op", in.Kpd_Op).String("Mark_Oil", in.Mark_Oil).Number("Gm", in.Gm);
  j.Number("Vt50", in.Vt50).Number("Vt100", in.Vt100).Number("rVt50", in.rVt50);
  j.Number("rVt100", in.rVt100).Number("T0", in.T0).Number("Ssv", in.Ssv).Number("Kt", in.Kt);
  j.Number("DVent", in.DVent).Number("SVent", in.SVent).Number("KoefA", in.KoefA);
  j.Number("KoefB", in.KoefB).Number("KoefC", in.KoefC).Number("KoefD", in.KoefD);
  j.Number("KoefE", in.KoefE);
  return j.Str(4, 1);
}

void PrintThermalListing(std::ostream& out, const ChainRun& run, const ChainOptions& o,
                         const ThermalRun& th) {
  out << ListingHeading("Тепловой расчет червячного редуктора") << "\n";
  out << "Файл исходных данных: " << o.dataFile << "\n";
  if (th.done) {
    const CalcState& st = th.inputs;
    const ThermalResult& r = th.result;
    const bool fan = st.Type_Cooling == TTypeCooling::thByArtificialCooling;
    out << "\n" << ListingHeading("Исходные данные") << "\n";
    out << ListingLine("Режим работы передачи", "", st.Type_CoolingText) << "\n";
    out << ListingLine("Масса редуктора", "Gr", Fixed(st.Gr, 3), "кг") << "\n";
    out << ListingLine("К.П.Д. в опорах", "Kpd_Op", Fixed(st.Kpd_Op, 3)) << "\n";
    out << ListingLine("Марка масла", "Mark_Oil", st.Mark_Oil) << "\n";
    out << ListingLine("Масса масла в ванне", "Gm", Fixed(st.Gm, 3), "кг") << "\n";
    out << ListingLine("Кинематическая вязкость масла при 50°C", "Vt50", Fixed(st.Vt50, 3), "мм²/с") << "\n";
    out << ListingLine("Кинематическая вязкость масла при 100°C", "Vt100", Fixed(st.Vt100, 3), "мм²/с")
        << "\n";
    out << ListingLine("Температура окружающего воздуха", "T0", Fixed(st.T0, 3), "°C") << "\n";
    out << ListingLine("Площадь свободной поверхности охлаждения корпуса", "Ssv", Fixed(st.Ssv, 3), "м²")
        << "\n";
    out << ListingLine("Коэффициент теплопередачи корпуса", "Kt", Fixed(st.Kt, 3), "Вт/(м²·°C)") << "\n";
    if (fan) {
      out << ListingLine("Диаметр вентилятора", "DVent", Fixed(st.DVent, 3), "мм") << "\n";
      out << ListingLine("Площадь части поверхности корпуса, обдуваемой вентилятором", "SVent",
                         Fixed(st.SVent, 3), "м²")
          << "\n";
    }
    out << "\n" << ListingHeading("Результаты расчета") << "\n";
    out << ListingLine("Скорость скольжения", "Vs", Fixed(r.Vs, 3), "м/с") << "\n";
    out << ListingLine("Рекомендованная вязкость масла при 50°C", "RecVt50", Fixed(r.RecVt50, 0), "мм²/с")
        << "\n";
    out << ListingLine("Приведенный коэффициент трения", "Fpr", Fixed(r.Fpr, 4)) << "\n";
    out << ListingLine("Окружная скорость червяка", "V1", Fixed(r.V1, 3), "м/с") << "\n";
    if (fan) {
      out << ListingLine("Скорость воздуха у лопастей вентилятора", "VVent", Fixed(r.VVent, 3), "м/с")
          << "\n";
      out << ListingLine("Коэффициент теплопередачи обдуваемой поверхности", "KtVent", Fixed(r.KtVent, 3),
                         "Вт/(м²·°C)")
          << "\n";
    }
    out << ListingLine("К.П.Д. зацепления", "KpdZ", Fixed(r.KpdZ, 3)) << "\n";
    out << ListingLine("Коэффициент потерь на перемешивание масла", "KpdM", Fixed(r.KpdM, 3)) << "\n";
    out << ListingLine("Коэффициент потерь на привод вентилятора", "KpdV", Fixed(r.KpdV, 3)) << "\n";
    out << ListingLine("К.П.Д. редуктора", "Kpd", Fixed(r.Kpd, 3)) << "\n";
    out << ListingLine("Мощность на червяке", "Pw1", Fixed(r.Pw1, 3), "кВт") << "\n";
    out << ListingLine("Температура масла", "Tr", Fixed(r.Tr, 1), "°C") << "\n";
    out << ListingLine("Кинематическая вязкость масла при этой температуре", "Vtr", Fixed(r.Vtr, 1), "мм²/с")
        << "\n";
    out << ListingLine("Время разогрева до 90°C", "TimeR",
                       r.TimeR < 0 ? "не достигается" : Fixed(r.TimeR, 1) + " ч")
        << "\n";
    out << ListingLine("Число приближений температуры", "", std::to_string(r.passes)) << "\n";
  }
  if (!run.stop.empty()) {
    out << "\nРасчет не выполнен:\n";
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
    ctx.err << "korvex-calc: каталог масел " << OilCataloguePath(run.st) << ": " << th.catalogueError << "\n";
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
