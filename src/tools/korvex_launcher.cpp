// korvex: starts the module as a host program does. It loads KorvexW.so from its own folder
// with dlopen and calls an entry point:
//   korvex                    the plain run (Run_KorvexCalc)
//   korvex --host [DATAFILE]  the host run (PelvanRun_KorvexCalc); prints the result, the path
//                             of the result file and the wheel-rim material text.
//   korvex --lang CODE ...    the interface in the language CODE ("en"; "ru" is the module's
//                             own), passed to the module as KORVEX_LANG.
// It links neither the windows nor the calculations: everything comes through the two exports.

#include <dlfcn.h>
#include <iconv.h>
#include <langinfo.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/export.h"

namespace {

using RunFn = void(KORVEX_CALL*)(uintptr_t);
using HostRunFn = bool(KORVEX_CALL*)(uintptr_t, char*, const char**);

std::string OwnDirectory() {
  std::vector<char> buf(PATH_MAX + 1, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  if (n <= 0) return "./";
  std::string path(buf.data(), static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/') + 1);
}

/// Windows-1251 text for this terminal's character set; unconvertible characters become "?".
std::string ForTerminal(const char* cp1251) {
  const char* codeset = nl_langinfo(CODESET);
  const std::string target = std::string(codeset && *codeset ? codeset : "UTF-8") + "//TRANSLIT";
  iconv_t cd = iconv_open(target.c_str(), "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return cp1251;
  std::string in(cp1251), out;
  char* ip = in.data();
  size_t il = in.size();
  std::vector<char> buf(4 * in.size() + 16);
  while (il > 0) {
    char* op = buf.data();
    size_t ol = buf.size();
    const size_t rc = iconv(cd, &ip, &il, &op, &ol);
    out.append(buf.data(), static_cast<size_t>(op - buf.data()));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {  // a byte without a character
      out += '?';
      ++ip;
      --il;
    }
  }
  iconv_close(cd);
  return out;
}

int Usage(FILE* to) {
  std::fputs(
      "Usage: korvex               run the module\n"
      "       korvex --host [FILE] run the module for a host, with FILE as its input-data and\n"
      "                            result file; prints the result, the result file and the\n"
      "                            material text\n"
      "       --lang CODE          with either: the interface language (en, ru)\n",
      to);
  return to == stdout ? 0 : 2;
}

/// True when `code` is a language the module folder `dir` has a dictionary for (or Russian).
bool LanguageAvailable(const std::string& dir, const std::string& code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  std::error_code ec;
  return code == "ru" ||
         std::filesystem::is_regular_file(dir + "translations/" + code + "/PelvanPlus.Dic", ec);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  bool host = false;
  std::string dataFile;
  std::string lang;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return Usage(stdout);
    if (a == "--lang" && lang.empty()) {
      // Nothing, an empty text or another option after --lang: its value was left out.
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
        std::fputs("korvex: the option --lang has no value (a language code: en, ru)\n", stderr);
        return 2;
      }
      lang = argv[++i];
      if (!LanguageAvailable(OwnDirectory(), lang)) {
        std::fprintf(
            stderr,
            "korvex: no interface dictionary for the language \"%s\" (translations/%s/PelvanPlus.Dic)\n",
            lang.c_str(), lang.c_str());
        return 2;
      }
      setenv("KORVEX_LANG", lang.c_str(), 1);  // read by the module when it is loaded
    } else if (a == "--host" && !host) {
      host = true;
      if (i + 1 < argc && std::string(argv[i + 1]) != "--lang") dataFile = argv[++i];
    } else {
      return Usage(stderr);
    }
  }
  if (dataFile.size() >= PATH_MAX) {
    std::fprintf(stderr, "korvex: the file name is longer than %d characters\n", PATH_MAX - 1);
    return 2;
  }

  const std::string module = OwnDirectory() + "KorvexW.so";
  void* lib = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "korvex: cannot load %s: %s\n", module.c_str(), dlerror());
    return 1;
  }
  if (!host) {
    auto run = reinterpret_cast<RunFn>(dlsym(lib, "Run_KorvexCalc"));
    if (!run) {
      std::fprintf(stderr, "korvex: %s has no Run_KorvexCalc\n", module.c_str());
      return 1;
    }
    run(0);
    dlclose(lib);
    return 0;
  }
  auto hostRun = reinterpret_cast<HostRunFn>(dlsym(lib, "PelvanRun_KorvexCalc"));
  if (!hostRun) {
    std::fprintf(stderr, "korvex: %s has no PelvanRun_KorvexCalc\n", module.c_str());
    return 1;
  }
  std::vector<char> buffer(PATH_MAX, '\0');
  std::memcpy(buffer.data(), dataFile.c_str(), dataFile.size() + 1);
  const char* material = nullptr;
  const bool ok = hostRun(0, buffer.data(), &material);
  std::printf("result: %s\n", ok ? "true" : "false");
  std::printf("file: %s\n", buffer.data());
  std::printf("material: %s\n", material ? ForTerminal(material).c_str() : "");
  dlclose(lib);
  return 0;
}
