// korvex-calc model: the geometry as `korvex-calc geometry` runs it, then the pair as solids
// written as a STEP file for CAD programs: the pair as one assembly, or one part alone.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "model/model_inputs.h"
#include "model/pair_model.h"
#include "model/step_file.h"
#include "support/dictionary.h"
#include "tools/calc_common.h"
#include "tools/calc_strength.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "model DATAFILE --step OUT.step [--stl OUT.stl] [--part worm|wheel|pair] [--steps N] [--bore MM] [--b1 "
    "MM --b2 MM] "
    "[--module-dir DIR]";

const char* const kHelp =
    "korvex-calc model DATAFILE --step OUT.step — твердотельная модель передачи в формате STEP.\n"
    "  Выполняет геометрический расчет, как команда geometry, и записывает червяк и колесо как\n"
    "  тела (STEP AP214, миллиметры). Сборка (pair): колесо осью по Z, средняя плоскость Z = 0,\n"
    "  ось червяка параллельна X на расстоянии aw. Деталь отдельно (worm, wheel): ось по Z через\n"
    "  начало координат, средняя плоскость Z = 0. Витки червяка правые, осевой профиль ZA\n"
    "  (для других типов червяка — тоже ZA, что сказано в имени модели). Зубья колеса — огибающая\n"
    "  витка в относительном движении передачи, вычисленная точно (без шагов обкатки).\n"
    "  --step OUT.step     файл модели (заменяется целиком; при ошибке прежний сохраняется)\n"
    "  --part worm|wheel|pair   что записать (по умолчанию pair — сборка из двух деталей)\n"
    "  --stl OUT.stl       то же еще и как сетка треугольников STL (для просмотра и печати)\n"
    "  --steps N           нарезать зубья обкаткой булевыми вычитаниями, N положений на зуб\n"
    "                      (от 1 до 200; медленнее, между положениями остаются гребешки)\n"
    "  --bore MM           диаметр отверстия ступицы (по умолчанию d2/4, целые мм — условный)\n"
    "  --b1 MM --b2 MM     длина червяка B1 и ширина венца B2, введенные вместо предложенных\n"
    "  --module-dir DIR    папка каталогов и словаря (по умолчанию папка программы)\n";

model::ModelPart ReadPart(const std::optional<std::string>& v) {
  if (!v || *v == "pair") return model::ModelPart::Pair;
  if (*v == "worm") return model::ModelPart::Worm;
  if (*v == "wheel") return model::ModelPart::Wheel;
  throw UsageError(TranslateText("--part: worm, wheel или pair"));
}

int RunModel(CommandContext& ctx) {
  const Options opt(ctx.args, {},
                    {"--step", "--stl", "--part", "--steps", "--bore", "--b1", "--b2", "--module-dir"});
  const std::optional<std::string> step = opt.Value("--step");
  if (!step || step->empty()) throw UsageError(TranslateText("не задан файл модели --step"));
  const model::ModelPart part = ReadPart(opt.Value("--part"));
  model::ModelOptions mo;
  if (const auto n = opt.Number("--steps")) {
    if (*n != std::floor(*n) || *n < 1 || *n > 200)
      throw UsageError(TranslateText("--steps: целое число от 1 до 200"));
    mo.stepsPerTooth = static_cast<int>(*n);
  }
  if (const auto b = opt.Number("--bore")) {
    if (!(*b > 0)) throw UsageError(TranslateText("--bore: диаметр больше нуля"));
    mo.boreDiameter = *b;
  }
  mo.wheel = part != model::ModelPart::Worm;
  const ChainOptions o = ReadChainOptions(opt, ctx.moduleDir);
  std::error_code ec;
  if (std::filesystem::equivalent(*step, o.dataFile, ec))
    throw UsageError(TranslateText("файл модели --step совпадает с файлом исходных данных"));
  ChainRun run;
  if (!RunGeometryStage(run, o)) {
    for (const auto& s : run.stop) ctx.err << "korvex-calc: " << s << "\n";
    return run.exitCode;
  }
  const model::ModelInputs inputs = model::ModelInputsOf(run.geom);
  if (const std::string why = model::ModelInputsProblem(inputs, mo); !why.empty()) {
    ctx.err << "korvex-calc: " << TranslateText(why) << "\n";
    return kExitStopped;
  }
  const auto t0 = std::chrono::steady_clock::now();
  model::PairModel m;
  try {
    m = model::BuildPairModel(inputs, mo);
    model::WriteStepFile(m, inputs, part, *step);
    if (const auto stl = opt.Value("--stl"); stl && !stl->empty()) model::WriteStlFile(m, inputs, part, *stl);
  } catch (const model::ModelError& e) {
    ctx.err << "korvex-calc: " << TranslateText(e.what()) << "\n";
    return kExitStopped;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!m.exactProfile)
    ctx.out << TranslateText(
                   "Профиль витка построен как у червяка ZA: точный профиль этого типа не выводится.")
            << "\n";
  char figures[160];
  if (mo.wheel && m.stepsPerTooth > 0) {
    std::snprintf(figures, sizeof figures, "%d × %d, %.1f", m.stepsPerTooth, m.hobbingSteps, seconds);
    ctx.out << TranslateText("Обкатка: положений на зуб × всего, время, с: ") << figures << "\n";
  } else if (mo.wheel) {
    std::snprintf(figures, sizeof figures, "%.1f", seconds);
    ctx.out << TranslateText("Зубья колеса — огибающая витка; время, с: ") << figures << "\n";
  }
  ctx.out << TranslateText("Модель записана: ") << *step << "\n";
  return kExitCompleted;
}

const CommandRegistrar kModelCommand({"model", kSynopsis, kHelp, RunModel});

}  // namespace

}  // namespace korvex::calc
