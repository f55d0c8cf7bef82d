// korvex-calc: the calculations of the module run headless on an input-data file, with the same
// core, the same catalogues and the same numbers as the windows. Each calculation contributes
// its command from its own source file (calc_<name>.cpp) through a CommandRegistrar.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "tools/calc_common.h"

namespace {

/// A text of the usage and help through the dictionary; its "\n" line breaks are looked up as
/// the dictionary writes them ("||").
std::string Tr(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string out;
  for (char c : korvex::TranslateText(crlf))
    if (c != '\r') out += c;
  return out;
}

void PrintUsage(std::ostream& os) {
  os << Tr("Использование: korvex-calc КОМАНДА ПАРАМЕТРЫ\n");
  for (const auto& [name, info] : korvex::calc::Commands())
    os << "  korvex-calc " << Tr(info.synopsis) << "\n";
  os << Tr("  korvex-calc --help [КОМАНДА]\n");
  os << "  korvex-calc --version\n";
  os << Tr("Параметр --lang КОД (en, ru) задает язык листинга.\n");
}

void PrintHelp(std::ostream& os) {
  os << Tr("korvex-calc — расчеты червячной цилиндрической передачи по файлу исходных данных.\n\n");
  PrintUsage(os);
  for (const auto& [name, info] : korvex::calc::Commands()) os << "\n" << Tr(info.help);
  os << Tr(
      "\nРезультаты выводятся в стандартный вывод, ошибки и причины остановки расчета — в\n"
      "стандартный поток ошибок (при любом виде вывода).\n"
      "\nКоды завершения: 0 — расчет выполнен (замечания хода расчета на него не влияют),\n"
      "1 — расчет остановлен (причина выведена), 2 — ошибка в командной строке или\n"
      "аргумент, который нельзя прочитать (в том числе отсутствующий файл исходных данных),\n"
      "3 — только с --check: расчет выполнен, но условие прочности или температуры масла\n"
      "не выполнено. Без --check код 3 не выдается.\n");
}

}  // namespace

static int Run(int argc, char** argv) {
  using namespace korvex::calc;
  // Every text of the command line is UTF-8: a value of other bytes would reach the data file,
  // the listing and the JSON document as something no reader can take.
  for (int i = 1; i < argc; ++i) {
    if (!korvex::IsValidUtf8(argv[i])) {
      std::cerr << "korvex-calc: " << Tr("параметр командной строки") << " " << i << " \""
                << korvex::ValidUtf8(argv[i]) << "\" " << Tr("не является текстом в кодировке UTF-8") << "\n";
      return kExitUsage;
    }
  }
  std::vector<std::string> args;
  // --lang CODE, anywhere on the line, chooses the language of the listings and messages.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--lang") {
      // A code is a few letters: nothing, an empty text, another option or the command after
      // --lang means its value was left out (not a language of that name).
      const std::string next = i + 1 < argc ? argv[i + 1] : "";
      if (next.empty() || next[0] == '-' || Commands().count(next)) {
        // Said in the language chosen so far (an earlier --lang, or the environment's).
        try {
          LoadCalcDictionary(ProgramDir(argv[0]));
        } catch (const UsageError&) {
        }
        std::cerr << "korvex-calc: " << Tr("у параметра ") << "--lang" << Tr(" нет значения") << "\n";
        return kExitUsage;
      }
      SetCalcLanguage(argv[++i]);
    } else {
      args.emplace_back(argv[i]);
    }
  }
  // The usage and help in the chosen language, from the program's folder; a command loads the
  // dictionary again from its --module-dir.
  try {
    LoadCalcDictionary(ProgramDir(argv[0]));
  } catch (const UsageError& e) {
    std::cerr << "korvex-calc: " << e.what() << "\n";
    return kExitUsage;
  }
  if (args.empty()) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  if (args[0] == "--version") {
    std::cout << "korvex-calc " << KORVEX_VERSION << " (JSON " << kJsonFormat << ")\n";
    return kExitCompleted;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    if (args.size() > 1 && Commands().count(args[1])) {
      std::cout << Tr(Commands().at(args[1]).help);
    } else {
      PrintHelp(std::cout);
    }
    return kExitCompleted;
  }
  auto it = Commands().find(args[0]);
  if (it == Commands().end()) {
    std::cerr << "korvex-calc: " << Tr("неизвестная команда") << " \"" << args[0] << "\"\n";
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  CommandContext ctx{std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr,
                     ProgramDir(argv[0])};
  for (const auto& a : ctx.args) {
    if (a == "--help" || a == "-h") {
      std::cout << Tr(it->second.help);
      return kExitCompleted;
    }
  }
  try {
    return it->second.run(ctx);
  } catch (const UsageError& e) {
    std::cerr << "korvex-calc: " << e.what() << "\n";
    std::cerr << Tr("Использование:") << " korvex-calc " << Tr(it->second.synopsis) << "\n";
    return kExitUsage;
  } catch (const korvex::WriteError& e) {
    // The system's text, and the system's reason beside it.
    std::cerr << "korvex-calc: " << e.what() << (e.reason().empty() ? "" : ": " + e.reason()) << "\n";
    return kExitStopped;
  } catch (const std::exception& e) {
    std::cerr << "korvex-calc: " << e.what() << "\n";
    return kExitStopped;
  }
}

int main(int argc, char** argv) {
  // Standard output and error are checked to the last flush: a listing lost on a full disk is a
  // failed run, not a completed one.
  korvex::calc::CheckedOutput output;
  return output.Finish(Run(argc, argv));
}
