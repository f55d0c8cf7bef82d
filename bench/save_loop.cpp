// The writer of the kill benchmark (bench/kill_saves): saves one file over and over until it is
// killed, as the report window's "Сохранить" (a PDF through the printer, the prepared report) or
// a data file's save (one step of the checked replace) does it. Each save alternates between two
// contents, so the file on disk is always one of them when nothing is partial.
//
//   korvex_save_loop pdf|report|data PATH [named|unnamed [SAVES]]
//
// "named" makes the temporary file a named one from the start, as on a file system without
// unnamed files. SAVES ends the loop after that many saves (0, the default: never). Prints
// "saved N" after every save (to standard output, unbuffered).

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/ui/report_engine.h"
#include "support/errors.h"
#include "support/replace_file.h"

using namespace korvex;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: korvex_save_loop pdf|report|data PATH [named]\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::string kind = argv[1], path = argv[2];
  if (argc > 3 && std::strcmp(argv[3], "named") == 0) SetUnnamedTemporaryForTesting(false);
  const long saves = argc > 4 ? std::atol(argv[4]) : 0;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  TCalcReport report[2];
  for (int k = 0; k < 2; ++k) {
    QString html = QString("<h1>Геометрический расчет, вариант %1</h1><table border=1>").arg(k + 1);
    for (int i = 0; i < 400 + 200 * k; ++i)
      html += QString("<tr><td>Строка %1</td><td>[Aw]</td></tr>").arg(i + 1);
    report[k].SetTemplate(html + "</table>");
    report[k].Prepare([](std::string_view n) -> std::optional<ReportValue> {
      if (n == "Aw") return ReportValue::Text("125.000");
      return std::nullopt;
    });
  }
  const std::string data[2] = {std::string(1 << 20, 'a'), std::string(3 << 19, 'b')};
  for (long n = 0; saves == 0 || n < saves; ++n) {
    const int k = static_cast<int>(n % 2);
    bool ok = true;
    if (kind == "pdf") {
      ok = report[k].SavePdf(QString::fromStdString(path));
    } else if (kind == "report") {
      ok = report[k].SavePrepared(QString::fromStdString(path));
    } else {
      try {
        ReplaceFile(path, data[k]);
      } catch (const WriteError&) {
        ok = false;
      }
    }
    if (!ok) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
    std::printf("saved %ld\n", n + 1);
  }
  return 0;
}
