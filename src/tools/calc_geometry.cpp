// korvex-calc geometry: what a host run does up to the end of the geometric calculation, through
// the calculation session — the state reset as the main window's creation does, the data file
// read into the state and the geometry window's fields, the fields copied into the state, the
// calculation with the worm-length dialog confirmed unchanged (or with the lengths given), and
// on request the host result file.

#include "tools/calc_geometry.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "data/calc_state.h"
#include "data/report_value.h"
#include "data/run_mode.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "geometry/geometry_report.h"
#include "geometry/geometry_values.h"
#include "session/calc_session.h"
#include "session/datafile.h"
#include "session/finding_text.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/field_text.h"
#include "support/numtext.h"
#include "support/profile_file.h"
#include "tools/calc_common.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "geometry DATAFILE [--json] [--variables] [--check] [--set РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ]... "
    "[--b1 MM --b2 MM] [--result-file PATH [--host]] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc geometry DATAFILE — геометрический расчет червячной передачи.\n"
    "  Читает файл исходных данных (отсутствующий файл — ошибка командной строки), переносит\n"
    "  поля страницы 1 в расчет, как это делает окно геометрического расчета, и выполняет\n"
    "  расчет; длина нарезанной части червяка и ширина венца колеса принимаются такими, как\n"
    "  их предлагает расчет.\n"
    "  --json              вывод одним документом JSON формата korvex-calc/3 (format,\n"
    "                      completed, reason, inputs, geometry, findings, units, ...)\n"
    "  --variables         переменные отчета, по одной строке Имя=Значение\n"
    "  --check             код завершения 3, если расчет выполнен, но условие не выполнено\n"
    "                      (у геометрического расчета условий нет)\n"
    "  --set РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ  заменить значение ключа файла исходных данных после его\n"
    "                      чтения (можно задать несколько раз), например --set IniData.Z2=41\n"
    "  --b1 MM --b2 MM     длина червяка B1 и ширина венца B2, введенные вместо предложенных\n"
    "  --result-file PATH  записать файл результатов для главной программы после расчета\n"
    "  --host              вместе с файлом результатов записать исходные данные\n"
    "  --module-dir DIR    папка каталогов и словаря (по умолчанию папка программы)\n";

std::string Shown3(double v) { return RealFieldText(v, 3); }

// Why page 1 does not allow a calculation, in the words of its field labels.
std::vector<std::string> IncompleteReasons(const CalcState& st, const GeomFields& f) {
  std::vector<std::string> why;
  auto notPositive = [](double v) { return !std::isfinite(v) || v <= 0; };
  if (st.Z1 <= 0) why.push_back(TranslateText("число витков червяка Z1 = ") + std::to_string(st.Z1));
  if (st.Z2 <= 0) why.push_back(TranslateText("число зубьев колеса Z2 = ") + std::to_string(st.Z2));
  if (notPositive(st.M)) why.push_back(TranslateText("модуль M = \"") + f.ModuleText + "\"");
  if (notPositive(st.Q)) why.push_back(TranslateText("коэффициент диаметра червяка Q = ") + Shown3(st.Q));
  if (notPositive(st.Ha))
    why.push_back(TranslateText("коэффициент высоты головки зуба Ha = ") + Shown3(st.Ha));
  if (notPositive(st.S)) why.push_back(TranslateText("коэффициент расчетной толщины S = ") + Shown3(st.S));
  if (!kLimitsAlfDeg.InRange(f.AlfDeg))
    why.push_back(TranslateText("градусы угла профиля вне 10…40: ") + Shown3(f.AlfDeg));
  if (!kLimitsAlfMin.InRange(f.AlfMin))
    why.push_back(TranslateText("минуты угла профиля вне 0…60: ") + Shown3(f.AlfMin));
  if (!kLimitsAlfSec.InRange(f.AlfSec))
    why.push_back(TranslateText("секунды угла профиля вне 0…60: ") + Shown3(f.AlfSec));
  return why;
}

// Why a calculation that ran did not complete, after the first of its findings.
std::string StopReason(const CalcOutcome& o) {
  switch (o.FirstCode(FindingCode::GeomSizesUndefined)) {
    case FindingCode::GeomShiftValue:
      return TranslateText("расчетный коэффициент смещения червяка вне диапазона −1…1");
    case FindingCode::GeomInputIncomplete:
      return TranslateText("исходные данные неполны");
    case FindingCode::GeomAccuracyWormInvalid:
    case FindingCode::GeomAccuracyWheelInvalid:
      return TranslateText("обозначение степени точности не распознано");
    case FindingCode::GeomCentreDistanceMissing:
      return TranslateText("не задано межосевое расстояние");
    case FindingCode::GeomB1OutOfRange:
    case FindingCode::GeomB2OutOfRange:
      return TranslateText("длины червяка и венца колеса не приняты");
    default:
      return TranslateText("расчет невозможен при этих исходных данных");
  }
}

JsonSection InputsJson(const CalcState& st) {
  JsonSection o;
  o.Int("Z1", st.Z1).Int("Z2", st.Z2);
  o.Number("M", st.M, "мм").Number("Q", st.Q, "").Number("X", st.X, "").Number("Aw", st.Aw, "мм");
  o.Number("Alfx", st.Alfx, "°");
  o.Number("Ha", st.Ha, "").Number("S", st.S, "").Number("C2", st.C2, "").Number("Rof1", st.Rof1, "");
  o.String("VariantCalc", st.VariantCalc == TVariantCalc::vcAw ? "vcAw" : "vcX");
  o.String("TypeWorm", TrimBlank(st.TypeWormText));
  const MachiningInfo* mach = FindMachining(st.TypeMach);
  o.String("TypeMach", mach ? mach->Name : "");
  o.String("TypeMachining", st.TypeMachining);
  o.String("DegreeOfAccuracy_1", st.DegreeOfAccuracy_1).String("DegreeOfAccuracy_2", st.DegreeOfAccuracy_2);
  o.String("SubjectCalc", st.SubjectCalc);
  return o;
}

JsonSection GeometryJson(const CalcState& st, const GeomResult& r) {
  return ValueRowsSection(GeomValues(), st, r, &ValuePlaces::json);
}

void PrintListing(std::ostream& out, const std::string& dataFile, const CalcState& in, const GeomFields& f,
                  const ReadInputsResult& page, const CalcState& st, const GeomResult& r, bool calculated) {
  out << ListingHeading("Геометрический расчет червячной цилиндрической передачи") << "\n";
  out << TranslateText("Файл исходных данных: ") << dataFile << "\n";
  if (!in.SubjectCalc.empty()) {
    out << TranslateText("Предмет расчета:") << "\n";
    for (const auto& line : SubjectLines(in.SubjectCalc)) out << "  " << line << "\n";
  }
  out << "\n" << ListingHeading("Исходные данные") << "\n";
  out << ListingLine("Вариант расчета", "",
                     in.VariantCalc == TVariantCalc::vcAw ? TranslateText("по межосевому расстоянию")
                                                          : TranslateText("по коэффициенту смещения червяка"))
      << "\n";
  // The initial data from the geometry's value table, as the sheet names them; the given member
  // of X and Aw follows the machining, as on page 1.
  const GeomResult none;
  for (const GeomValueRow* row : RowsIn(GeomValues(), &ValuePlaces::listing)) {
    if (row->section != kGeomListingInputs) continue;
    PrintListingRow(out, *row, in, none);
    if (row->name == "TypeMachining")
      PrintListingRow(out, *FindValue(GeomValues(), in.VariantCalc == TVariantCalc::vcAw ? "Aw" : "X"), in,
                      none);
  }
  if (!page.Accuracy1Valid)
    out << TranslateText("  Обозначение точности червяка \"") << f.Accuracy1
        << TranslateText("\" не распознано") << "\n";
  if (!page.Accuracy2Valid)
    out << TranslateText("  Обозначение точности колеса \"") << f.Accuracy2
        << TranslateText("\" не распознано") << "\n";

  if (calculated && r.Outcome.Completed()) {
    out << "\n" << ListingHeading("Результаты расчета") << "\n";
    PrintListingSection(out, GeomValues(), kGeomListingResults, st, r);
  }
  if (calculated) {
    out << "\n" << ListingHeading("Ход расчета") << "\n";
    for (const auto& line : FindingLines(r.Outcome)) out << "  " << line << "\n";
  }
}

int RunGeometry(CommandContext& ctx) {
  Options opt(ctx.args, {"--json", "--variables", "--host", "--check"},
              {"--b1", "--b2", "--result-file", "--module-dir"}, {"--set"});
  if (opt.Positional().size() != 1) throw UsageError(TranslateText("нужен ровно один файл исходных данных"));
  if (opt.Has("--json") && opt.Has("--variables"))
    throw UsageError(TranslateText("--json и --variables вместе не задаются"));
  if (opt.Has("--b1") != opt.Has("--b2"))
    throw UsageError(TranslateText("--b1 и --b2 задаются только вместе"));
  if (opt.Has("--host") && !opt.Has("--result-file"))
    throw UsageError(TranslateText("--host задается вместе с --result-file"));
  const std::optional<double> b1 = opt.Number("--b1");
  const std::optional<double> b2 = opt.Number("--b2");
  const std::string dataFile = opt.Positional()[0];
  const std::string moduleDir = WithSeparator(opt.Value("--module-dir").value_or(ctx.moduleDir));
  CheckDataFile(dataFile);
  // With --host the result file may be the data file (the host's flow); without it, it would
  // replace the data.
  if (opt.Has("--result-file") && !opt.Has("--host"))
    RefuseOutputOverInput(*opt.Value("--result-file"), "файл результатов --result-file", dataFile);
  const std::vector<DataFileSet> sets = ReadDataFileSets(opt.Values("--set"));
  std::error_code ec;
  if (opt.Has("--module-dir") && !std::filesystem::is_directory(moduleDir, ec)) {
    throw UsageError(TranslateText("папка модуля \"") + *opt.Value("--module-dir") +
                     TranslateText("\" не найдена"));
  }
  const bool json = opt.Has("--json");
  const bool variables = opt.Has("--variables");

  // Module load and the main window's creation.
  LoadCalcDictionary(moduleDir);
  CalcState st;
  st.DllDir = moduleDir;
  RunMode mode;
  CalcSession session(st, mode);
  if (opt.Has("--result-file"))
    mode = RunMode{*opt.Value("--result-file"), opt.Has("--host"), false};
  else
    session.SkipResultFile();
  session.StartNewRun();

  // The host's data file, then the geometry window's ReadInputs.
  const GeomFields fields = ReadDataFileWithSets(session, dataFile, sets);
  const ReadInputsResult page = session.ApplyGeometryFields(fields);
  const CalcState inputs = st;

  std::vector<std::string> stop;
  GeomResult r;
  bool calculated = false;
  std::string lengthRefused;
  if (!page.InputComplete) {
    for (auto& why : IncompleteReasons(st, fields))
      stop.push_back(TranslateText("исходные данные неполны: ") + why);
  } else {
    const WormLengthDialog dialog = LengthAnswers(b1, b2, true, lengthRefused);
    const AccuracyEdits edits{fields.Accuracy1, fields.Accuracy2};
    const StageRun run = session.RunGeometry(dialog, &edits, fields.SubjectText);
    r = session.Geometry();
    calculated = true;
    if (!lengthRefused.empty()) {
      ctx.err << "korvex-calc: " << lengthRefused << "\n";
      return kExitUsage;
    }
    if (!r.Outcome.Completed()) stop.push_back(StopReason(r.Outcome));
    if (!run.fileError.empty()) stop.push_back(run.fileError);
  }

  if (json) {
    ContractJson doc("geometry");
    doc.Outcome(calculated && r.Outcome.Completed() && stop.empty(), stop);
    doc.Section("inputs", InputsJson(inputs));
    doc.Section("geometry", GeometryJson(st, r), calculated && r.Outcome.Completed());
    doc.Members().StringArray("findings", calculated ? FindingLines(r.Outcome) : std::vector<std::string>{});
    doc.Members().String("findingsColour", OutcomeColour(r.Outcome) == CourseColour::Red ? "red" : "black");
    ctx.out << doc.Str() << "\n";
  } else if (variables) {
    if (calculated && r.Outcome.Completed()) {
      for (std::string_view name : GeomReportNames()) {
        const std::optional<ReportValue> v = GeomReportValue(st, r, name);
        ctx.out << name << "=" << (v ? ReportValueText(*v) : std::string()) << "\n";
      }
    }
  } else {
    PrintListing(ctx.out, dataFile, inputs, fields, page, st, r, calculated);
  }
  if (!stop.empty() && variables) {
    PrintStopReasons(ctx.err, stop);
    for (const auto& line : FindingLines(r.Outcome)) ctx.err << "  " << line << "\n";
    return kExitStopped;
  }
  return RunExitStatus(ctx, stop, opt.Has("--check"), {});
}

const CommandRegistrar kGeometryCommand({"geometry", kSynopsis, kHelp, RunGeometry});

}  // namespace

WormLengthDialog LengthAnswers(std::optional<double> b1, std::optional<double> b2, bool withRange,
                               std::string& refused) {
  // The dialog's fields show 3 decimals, so a confirmed proposal comes back as the field shows
  // it; typed values are taken as they stand, and the dialog's ranges decide.
  return [=, &refused](const WormLengthProposal& p) -> std::optional<WormLengthAnswer> {
    const FieldLimits lim1{p.B1Min, p.B1Max, 3};
    const FieldLimits lim2{p.B2Min, p.B2Max, 3};
    if (!b1 || !b2) return WormLengthAnswer{FieldValueAsShown(lim1, p.B1), FieldValueAsShown(lim2, p.B2)};
    const auto range = [&](double lo, double hi) {
      return withRange ? " " + Shown3(lo) + "…" + Shown3(hi) + TranslateText(" мм") : std::string();
    };
    if (!lim1.InRange(*b1)) {
      refused = TranslateText("длина нарезанной части червяка B1 = ") + Shown3(*b1) +
                TranslateText(" вне допустимого диапазона") + range(p.B1Min, p.B1Max);
    } else if (!lim2.InRange(*b2)) {
      refused = TranslateText("ширина венца колеса B2 = ") + Shown3(*b2) +
                TranslateText(" вне допустимого диапазона") + range(p.B2Min, p.B2Max);
    }
    return WormLengthAnswer{*b1, *b2};
  };
}

JsonSection GeometryInputsJson(const CalcState& st) { return InputsJson(st); }
JsonSection GeometryResultJson(const CalcState& st, const GeomResult& r) { return GeometryJson(st, r); }

void CheckDataFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec))
    throw UsageError(TranslateText("Файл не найден: ") + path);
  // A file that cannot be read whole is refused with the reason, never taken as a file
  // without keys.
  const ReadCheck c = CheckProfileReadable(path);
  std::string why;
  switch (c.problem) {
    case ReadProblem::None:
      if (!c.exists) throw UsageError(TranslateText("Файл не найден: ") + path);
      if (std::ifstream(path, std::ios::binary)) return;
      why = std::strerror(errno);
      break;
    case ReadProblem::NotRegularFile:
      why = TranslateText("это не обычный файл");
      break;
    case ReadProblem::TooLarge:
      why = TranslateText("размер ") + std::to_string(c.size) + TranslateText(" байт больше предельного ") +
            std::to_string(kMaxProfileFileSize) + TranslateText(" байт");
      break;
    case ReadProblem::CannotRead:
      why = std::strerror(c.error);
      break;
  }
  throw UsageError(TranslateText("файл исходных данных \"") + path + TranslateText("\" не читается: ") + why);
}

std::vector<DataFileSet> ReadDataFileSets(const std::vector<std::string>& sets) {
  std::vector<DataFileSet> out;
  for (const std::string& s : sets) {
    const size_t eq = s.find('=');
    const size_t dot = s.find('.');
    if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq)
      throw UsageError("--set \"" + s +
                       "\": " + TranslateText("нужен вид РАЗДЕЛ.КЛЮЧ=ЗНАЧЕНИЕ, например IniData.Z2=41"));
    const std::string section = s.substr(0, dot);
    const std::string key = s.substr(dot + 1, eq - dot - 1);
    const std::string value = s.substr(eq + 1);
    const DataKey* k = FindDataKey(section, key);
    if (!k)
      throw UsageError(TranslateText("--set: ключа ") + section + "." + key +
                       TranslateText(" в файле исходных данных нет"));
    if (!DataValueReadable(*k, value)) {
      std::string what;
      switch (k->kind) {
        case DataKeyKind::Integer:
          what = TranslateText("не является целым числом");
          break;
        case DataKeyKind::Real:
          what = TranslateText("не является числом");
          break;
        default: {
          what = TranslateText("не из допустимых значений:");
          for (size_t i = 0; i < k->names.size(); ++i) what += (i ? ", " : " ") + std::string(k->names[i]);
        }
      }
      throw UsageError(TranslateText("--set: значение ") + std::string(k->section) + "." +
                       std::string(k->key) + " \"" + value + "\" " + what);
    }
    // The subject's line keys keep the name as given; every other key the reader's spelling.
    out.push_back({std::string(k->section),
                   k->kind == DataKeyKind::Text && k->key == "S" ? key : std::string(k->key), value});
  }
  return out;
}

GeomFields ReadDataFileWithSets(CalcSession& session, const std::string& path,
                                const std::vector<DataFileSet>& sets) {
  if (sets.empty()) return session.ReadDataFile(path);
  ProfileFile file(path);
  for (const DataFileSet& s : sets) file.WriteString(s.section, s.key, s.value);
  return ReadDataSections(session.State(), file);  // never flushed: the file stays as it is
}

void PrintStopReasons(std::ostream& err, const std::vector<std::string>& stop) {
  for (const auto& s : stop) err << "korvex-calc: " << s << "\n";
}

int RunExitStatus(CommandContext& ctx, const std::vector<std::string>& stop, bool check,
                  const std::vector<Verdict>& verdicts) {
  if (!stop.empty()) {
    PrintStopReasons(ctx.err, stop);
    return kExitStopped;
  }
  if (check && !AllMet(verdicts)) return kExitVerdictFailed;
  return kExitCompleted;
}
std::vector<std::string> GeometryIncompleteReasons(const CalcState& st, const GeomFields& f) {
  return IncompleteReasons(st, f);
}

}  // namespace korvex::calc
