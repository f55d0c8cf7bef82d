// korvex-drawpdf: the PDF writer of korvex-calc drawing. korvex-calc does without the window
// toolkit; it hands the drawing over as text on the standard input, and this program paints it
// with the painter of the report window onto one page of Qt's PDF writer, written in one checked
// step.
//
//     korvex-drawpdf OUT.pdf  < drawing text
//
// Exit 0: written; 1: the file could not be written ("Unable to write to %s" on the standard
// error); 2: no drawing on the standard input.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "geometry/pair_drawing_text.h"
#include "report/ui/pair_painter.h"
#include "support/errors.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: korvex-drawpdf OUT.pdf < drawing\n";
    return 2;
  }
  // no window is ever shown: the off-screen platform works without a display
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const std::optional<korvex::PairDrawing> d = korvex::ReadPairDrawingText(input);
  if (!d || d->Empty()) {
    std::cerr << "korvex-drawpdf: no drawing on the standard input\n";
    return 2;
  }
  try {
    korvex::WritePairDrawingPdf(*d, argv[1]);
  } catch (const korvex::WriteError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
