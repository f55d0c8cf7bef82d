// korvex-calc drawing: the geometry as `korvex-calc geometry` runs it, then one of the drawings of
// the pair (the pair, the worm or the wheel) written as a DXF file for CAD programs or as a PDF
// page. The PDF is painted by korvex-drawpdf beside this program: korvex-calc does without the
// window toolkit, so it hands the drawing over as text and the small program paints it with the
// painter of the report window.

#include <filesystem>
#include <iostream>
#include <system_error>

#include "geometry/pair_drawing.h"
#include "geometry/pair_drawing_text.h"
#include "geometry/pair_dxf.h"
#include "platform/module_path.h"
#include "platform/process.h"
#include "session/drawing_file.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "tools/calc_common.h"
#include "tools/calc_strength.h"

namespace korvex::calc {

namespace {

const char* const kSynopsis =
    "drawing DATAFILE [--sheet pair|worm|wheel] (--dxf OUT.dxf | --pdf OUT.pdf) [--b1 MM --b2 MM] "
    "[--module-dir DIR]";

const char* const kHelp =
    "korvex-calc drawing DATAFILE --sheet pair|worm|wheel --dxf OUT.dxf | --pdf OUT.pdf — чертеж.\n"
    "  Выполняет геометрический расчет, как команда geometry, и записывает чертеж передачи\n"
    "  (pair, по умолчанию), червяка (worm) или червячного колеса (wheel) с таблицей параметров\n"
    "  и основной надписью, в наибольшем стандартном масштабе, при котором он помещается на\n"
    "  формате A4 или A3: в DXF (модель 1:1, миллиметры, слои CONTOUR, THIN, HIDDEN, CENTER,\n"
    "  DIMENSIONS, TEXT) или в PDF (одна страница размером с формат чертежа).\n"
    "  --sheet pair|worm|wheel  какой чертеж\n"
    "  --dxf OUT.dxf       файл чертежа DXF (заменяется целиком; при ошибке прежний сохраняется)\n"
    "  --pdf OUT.pdf       файл чертежа PDF (так же)\n"
    "  --b1 MM --b2 MM     длина червяка B1 и ширина венца B2, введенные вместо предложенных\n"
    "  --module-dir DIR    папка каталогов и словаря (по умолчанию папка программы)\n";

int RunDrawing(CommandContext& ctx) {
  const Options opt(ctx.args, {}, {"--dxf", "--pdf", "--sheet", "--b1", "--b2", "--module-dir"});
  const std::optional<std::string> dxf = opt.Value("--dxf"), pdf = opt.Value("--pdf");
  if (dxf && pdf) throw UsageError(TranslateText("задайте один файл чертежа: --dxf или --pdf"));
  if ((!dxf || dxf->empty()) && (!pdf || pdf->empty()))
    throw UsageError(TranslateText("не задан файл чертежа --dxf"));
  DrawingSheet sheet = DrawingSheet::Pair;
  if (const std::optional<std::string> s = opt.Value("--sheet"); s && !ParseDrawingSheet(*s, sheet))
    throw UsageError(TranslateText("--sheet: ожидается pair, worm или wheel"));
  const std::string out = dxf ? *dxf : *pdf;
  const ChainOptions o = ReadChainOptions(opt, ctx.moduleDir);
  RefuseOutputOverInput(out, dxf ? "файл чертежа --dxf" : "файл чертежа --pdf", o.dataFile);
  ChainRun run;
  if (!RunGeometryStage(run, o)) {
    for (const auto& s : run.stop) ctx.err << "korvex-calc: " << s << "\n";
    return run.exitCode;
  }
  const PairDrawing d = BuildSheetDrawing(run.st, run.geom, sheet);
  // A pair that no drawing can show says so, whichever file was asked for.
  if (d.Empty()) {
    ctx.err << "korvex-calc: " << d.Message << "\n";
    return kExitStopped;
  }
  if (dxf) {
    WritePairDrawingDxf(d, out);
  } else {
    const std::string helper = ModuleDirectory(reinterpret_cast<const void*>(&RunDrawing)) + "korvex-drawpdf";
    std::string why;
    const int code = RunProgram(helper, {out}, PairDrawingText(d), &why);
    if (code == 1) throw WriteError(out);  // the helper has said why on the standard error
    if (code != 0) {
      ctx.err << "korvex-calc: " << TranslateText("PDF не записан: ") << (why.empty() ? helper : why) << "\n";
      return kExitStopped;
    }
  }
  ctx.out << TranslateText("Чертеж записан: ") << out << "\n";
  return kExitCompleted;
}

const CommandRegistrar kDrawingCommand({"drawing", kSynopsis, kHelp, RunDrawing});

}  // namespace

}  // namespace korvex::calc
