// korvex-calc drawing: the geometry as `korvex-calc geometry` runs it, then the drawing of the
// pair that the geometry sheet shows, written as a DXF file for CAD programs.

#include <filesystem>
#include <iostream>
#include <system_error>

#include "geometry/pair_drawing.h"
#include "geometry/pair_dxf.h"
#include "support/dictionary.h"
#include "tools/calc_common.h"
#include "tools/calc_strength.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis = "drawing DATAFILE --dxf OUT.dxf [--b1 MM --b2 MM] [--module-dir DIR]";

const char* const kHelp =
    "korvex-calc drawing DATAFILE --dxf OUT.dxf — чертеж передачи в формате DXF.\n"
    "  Выполняет геометрический расчет, как команда geometry, и записывает схему передачи с\n"
    "  листа геометрического расчета (оба вида, осевые линии, размеры) в файл DXF: масштаб\n"
    "  1:1, миллиметры, слои CONTOUR, THIN, HIDDEN, CENTER, DIMENSIONS, TEXT.\n"
    "  --dxf OUT.dxf       файл чертежа (заменяется целиком; при ошибке прежний сохраняется)\n"
    "  --b1 MM --b2 MM     длина червяка B1 и ширина венца B2, введенные вместо предложенных\n"
    "  --module-dir DIR    папка каталогов и словаря (по умолчанию папка программы)\n";

int RunDrawing(CommandContext& ctx) {
  const Options opt(ctx.args, {}, {"--dxf", "--b1", "--b2", "--module-dir"});
  const std::optional<std::string> dxf = opt.Value("--dxf");
  if (!dxf || dxf->empty()) throw UsageError(TranslateText("не задан файл чертежа --dxf"));
  const ChainOptions o = ReadChainOptions(opt, ctx.moduleDir);
  RefuseOutputOverInput(*dxf, "файл чертежа --dxf", o.dataFile);
  ChainRun run;
  if (!RunGeometryStage(run, o)) {
    for (const auto& s : run.stop) ctx.err << "korvex-calc: " << s << "\n";
    return run.exitCode;
  }
  WritePairDrawingDxf(BuildPairDrawing(run.st, run.geom), *dxf);
  ctx.out << TranslateText("Чертеж записан: ") << *dxf << "\n";
  return kExitCompleted;
}

const CommandRegistrar kDrawingCommand({"drawing", kSynopsis, kHelp, RunDrawing});

}  // namespace

}  // namespace korvex::calc
