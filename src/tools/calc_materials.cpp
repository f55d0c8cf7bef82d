// korvex-calc materials: the wheel-rim material catalogue materials.dbf beside the program, as a
// listing or as JSON; and the --material option of `strength` and `thermal`.

#include "tools/calc_materials.h"

#include <ostream>

#include "data/catalogue_files.h"
#include "materials/material.h"
#include "materials/material_pick.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis = "materials [--json] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc materials — каталог материалов венца червячного колеса (materials.dbf).\n"
    "  Для каждого материала: обозначение, способ отливки, группа материала, предел прочности\n"
    "  σв, предел текучести σт (для чугуна — предел прочности при изгибе), МПа, и наибольшая\n"
    "  скорость скольжения, для которой применяется материал, м/с.\n"
    "  --json              вывод одним документом JSON (format, command, materials, units)\n"
    "  --module-dir DIR    папка каталога (по умолчанию папка программы)\n";

std::string Fixed(double v, int decimals) { return TrimBlank(FormatFixed(10, decimals, v)); }

std::string PadRight(const std::string& s, size_t width) {
  std::string out = s;
  for (size_t n = Utf8Length(s); n < width; ++n) out += ' ';
  return out;
}

std::string PadLeft(const std::string& s, size_t width) {
  std::string out;
  for (size_t n = Utf8Length(s); n < width; ++n) out += ' ';
  return out + s;
}

std::string CataloguePath(const std::string& moduleDir) { return moduleDir + kMaterialCatalogueFile; }

int RunMaterials(CommandContext& ctx) {
  Options opt(ctx.args, {"--json"}, {"--module-dir"});
  if (!opt.Positional().empty())
    throw UsageError(TranslateText("лишний аргумент \"") + opt.Positional()[0] + "\"");
  const std::string dir = WithSeparator(opt.Value("--module-dir").value_or(ctx.moduleDir));
  const MaterialCatalogue cat = LoadMaterialCatalogue(CataloguePath(dir));
  if (!cat.error.empty()) {
    ctx.err << "korvex-calc: " << cat.error << "\n";
    if (opt.Has("--json")) ctx.out << StoppedJson("materials", {cat.error}) << "\n";
    return kExitStopped;
  }
  if (opt.Has("--json")) {
    // The document form of every korvex-calc JSON output, with the list the catalogue holds.
    JsonObject doc;
    doc.String("format", kJsonFormat).String("command", "materials").Bool("completed", true);
    doc.StringArray("reason", {});
    std::string list = "[";
    for (size_t i = 0; i < cat.rows.size(); ++i) {
      const RimMaterial& m = cat.rows[i];
      JsonObject j;
      j.String("Name", m.Name).String("Casting", m.Casting).Int("Group", m.Group);
      j.Number("SigmaB", m.SigmaB).Number("SigmaT", m.SigmaT).Number("VsMax", m.VsMax);
      list += (i ? ",\n    " : "\n    ") + j.Str();
    }
    list += cat.rows.empty() ? "]" : "\n  ]";
    doc.Raw("materials", list);
    JsonObject units;
    units.String("SigmaB", SiUnit("МПа")).String("SigmaT", SiUnit("МПа")).String("VsMax", SiUnit("м/с"));
    JsonObject all;
    all.Object("materials", units);
    doc.Object("units", all);
    ctx.out << doc.Str(2) << "\n";
    return kExitCompleted;
  }
  ctx.out << ListingHeading("Материалы венца червячного колеса") << "\n";
  // The designations are the catalogue's own; the casting methods are shown in the interface
  // language, and --casting takes either language's name.
  ctx.out << TranslateText("Каталог: ") << CataloguePath(dir) << "\n\n";
  ctx.out << PadRight(TranslateText("Обозначение"), 14) << PadRight(TranslateText("Способ отливки"), 16)
          << PadLeft(TranslateText("Группа"), 6) << PadLeft(TranslateText("σв, МПа"), 9)
          << PadLeft(TranslateText("σт, МПа"), 9) << PadLeft(TranslateText("Vs наиб., м/с"), 15) << "\n";
  for (const RimMaterial& m : cat.rows)
    ctx.out << PadRight(m.Name, 14) << PadRight(TranslateText(m.Casting), 16)
            << PadLeft(std::to_string(m.Group), 6) << PadLeft(Fixed(m.SigmaB, 0), 9)
            << PadLeft(Fixed(m.SigmaT, 0), 9) << PadLeft(Fixed(m.VsMax, 1), 15) << "\n";
  ctx.out << TranslateLines("\nДля чугуна σт — предел прочности при изгибе.\n");
  return kExitCompleted;
}

const CommandRegistrar kMaterialsCommand({"materials", kSynopsis, kHelp, RunMaterials});

}  // namespace

const std::vector<std::string>& MaterialValued() {
  static const std::vector<std::string> valued = {"--material", "--casting"};
  return valued;
}

std::optional<MaterialOption> ReadMaterialOption(const Options& opt) {
  const auto name = opt.Value("--material");
  const auto casting = opt.Value("--casting");
  if (!name) {
    if (casting) throw UsageError(TranslateText("--casting задается вместе с --material"));
    return std::nullopt;
  }
  if (TrimBlank(*name).empty())
    throw UsageError(TranslateText("у параметра --material пустое обозначение материала"));
  return MaterialOption{*name, casting.value_or("")};
}

bool RunMaterialPick(ChainRun& run, const MaterialOption& option, MaterialPickRun& pick) {
  CalcState& st = run.st;
  const MaterialCatalogue cat = LoadMaterialCatalogue(CataloguePath(st.DllDir));
  if (!cat.error.empty()) {
    run.stop.push_back(cat.error);
    run.exitCode = kExitStopped;
    return false;
  }
  const MaterialLookup found = FindMaterial(cat, option.name, option.casting);
  if (!found.row) {
    // Several casting methods to choose from: the option that chooses.
    run.stop.push_back(found.needsCasting ? found.error + " (--casting)" : found.error);
    run.exitCode = kExitUsage;
    return false;
  }
  pick.row = cat.rows[*found.row];

  // The strength window shows the data file's strength data; the material button takes its
  // fields, and the picker's OK answers with the row at the speed and hardness handed over.
  CalcSession& session = run.session;
  StrengthFields fields = StrengthFieldsFromState(st);
  const MaterialPicker catalogueOk = [&](MaterialExchange& e) {
    const PickRequest request = RequestOf(e);
    pick.Vs = e.PickVs;
    pick.text = AcceptedRowText(pick.row, request, &pick.stresses);
    return AcceptRow(e, pick.row, request, pick.stresses, pick.text);
  };
  const PickResult r = session.PickStrengthMaterial(fields, catalogueOk);
  if (r.status != PickStatus::Accepted) {
    run.stop.push_back(r.message.empty() ? TranslateText("материал из каталога не принят") : r.message);
    run.exitCode = kExitStopped;
    return false;
  }
  // The fields report their changes: the state follows them as the window's ReadInputs does.
  ApplyStrengthFields(st, fields);
  pick.group = st.Mater_Group;
  pick.sigmaHd = st.Sigma_Hd;
  pick.sigmaFd = st.Sigma_Fd;
  pick.done = true;
  return true;
}

JsonSection MaterialPickSection(const MaterialPickRun& pick) {
  JsonSection s;
  if (!pick.done) return s;
  std::vector<std::string> findings;
  for (const auto& f : pick.stresses.findings) findings.push_back(TranslateText(FindingText(f)));
  s.String("Name", pick.row.Name).String("Casting", pick.row.Casting).Int("Group", pick.group);
  s.Number("SigmaB", pick.row.SigmaB, "МПа").Number("SigmaT", pick.row.SigmaT, "МПа");
  s.Number("VsMax", pick.row.VsMax, "м/с").Number("Vs", pick.Vs, "м/с");
  s.Number("Sigma_Hd", pick.sigmaHd, "МПа")
      .Number("Sigma_Fd", pick.sigmaFd, "МПа")
      .Number("Cv", pick.stresses.Cv, "");
  s.values.StringArray("findings", findings);
  s.String("text", pick.text);
  return s;
}

void PrintMaterialPick(std::ostream& out, const MaterialPickRun& pick) {
  if (!pick.done) return;
  out << "\n" << ListingHeading("Материал венца из каталога") << "\n";
  out << ListingLine("Материал, способ отливки", "", pick.row.Name + ", " + TranslateText(pick.row.Casting))
      << "\n";
  out << ListingLine("Группа материала", "", std::to_string(pick.row.Group)) << "\n";
  out << ListingLine("Предел прочности", TranslateText("σв"), Fixed(pick.row.SigmaB, 0), "МПа") << "\n";
  out << ListingLine(pick.row.Group == 3 ? "Предел прочности при изгибе" : "Предел текучести",
                     TranslateText(pick.row.Group == 3 ? "σви" : "σт"), Fixed(pick.row.SigmaT, 0), "МПа")
      << "\n";
  out << ListingLine("Скорость скольжения, переданная для выбора", "Vs", Fixed(pick.Vs, 3), "м/с") << "\n";
  out << ListingLine("Допускаемые напряжения по контакту", "[σ]H", Fixed(pick.sigmaHd, 3), "МПа") << "\n";
  out << ListingLine("Допускаемые напряжения по изгибу", "[σ]F", Fixed(pick.sigmaFd, 3), "МПа") << "\n";
  for (const auto& f : pick.stresses.findings) out << TranslateText("  Внимание: ") << FindingText(f) << "\n";
}

}  // namespace korvex::calc
