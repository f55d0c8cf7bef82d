// korvex-screenshots: takes the pictures of the documentation under a display (a virtual one in
// scripts/screenshots). It runs the module as its plain run does, from the folder of the program
// (beside the module, its templates and catalogues); once the main window is shown it saves it
// and the save dialog, then every other window filled with the reference pair and the three
// calculation sheets as PDF, and closes the main window.
//   korvex-screenshots DIR

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <optional>

#include "data/calc_state.h"
#include "entry/ui/form_main.h"
#include "entry/ui/module_run.h"
#include "support/dictionary.h"
#include "support/language.h"
#include "support/ui/translate_window.h"
#include "tools/screenshots.h"

namespace korvex {

void SaveWindow(QWidget* w, const QString& dir, const QString& name) {
  w->show();
  QApplication::processEvents();
  w->grab().save(QDir(dir).filePath(name + ".png"));
}

namespace {

/// MainForm.png and SaveDialog.png. The save dialog is shown over a folder of its own with one
/// data file, so that the picture shows nothing of the machine it was taken on.
void GrabMainWindow(TMainForm& main, const QString& dir) {
  main.grab().save(QDir(dir).filePath("MainForm.png"));
  const QString folder = QDir::temp().filePath(TranslateQText(QStringLiteral("Расчеты")));
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QFile sample(QDir(folder).filePath(TranslateQText(QStringLiteral("Привод конвейера.korvex_dat"))));
  if (sample.open(QIODevice::WriteOnly)) sample.write("[IniData]\r\n");
  sample.close();
  main.EnsureSaveDialog()->setDirectory(folder);
  main.SaveDialog->show();
  main.SaveDialog->resize(main.SaveDialog->sizeHint().expandedTo(QSize(640, 400)));
  QElapsedTimer listing;  // the folder is listed in the background
  listing.start();
  while (listing.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  main.SaveDialog->grab().save(QDir(dir).filePath("SaveDialog.png"));
  main.SaveDialog->hide();
  QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  using namespace korvex;
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("Usage: korvex-screenshots DIR   saves the pictures of every window into DIR\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString moduleDir = QCoreApplication::applicationDirPath() + "/";
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "korvex-screenshots: cannot create %s\n", argv[1]);
    return 1;
  }
  CalcState& st = TheCalcState();
  st.DllDir = moduleDir.toStdString();
  // As the module does: PelvanPlus.Dic beside it, else the language of KORVEX_LANG or the locale
  // (scripts/screenshots takes the Russian and the English pictures).
  LoadInterfaceDictionary(st.DllDir, RequestedLanguage());
  int rc = 0;
  try {
    RunModule(st, 0, std::nullopt, [&](TMainForm& main) {
      QTimer::singleShot(200, &main, [&main, dir, moduleDir, &rc] {
        try {
          GrabMainWindow(main, dir);
          GrabGeometryWindows(dir);
          GrabReportWindows(dir, moduleDir);
          GrabDesignWindow(dir, moduleDir);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "korvex-screenshots: %s\n", e.what());
          rc = 1;
        }
        main.close();
      });
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvex-screenshots: %s\n", e.what());
    rc = 1;
  }
  ReleaseDictionary();
  return rc;
}
