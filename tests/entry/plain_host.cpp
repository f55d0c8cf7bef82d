// A host that is not a Qt program: it loads KorvexW.so, calls the host entry point twice and
// checks that its C locale survives the module's application and that the answers are sound.
// The module shows its main window and closes it by itself because KORVEX_CLOSE_WHEN_SHOWN is set.
#include <dlfcn.h>
#include <limits.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  // A locale with a decimal comma when the machine has one; the module must leave it in place.
  const char* locale = std::setlocale(LC_ALL, "ru_RU.UTF-8");
  if (!locale) locale = std::setlocale(LC_ALL, "C.UTF-8");
  const std::string before = locale ? locale : std::setlocale(LC_ALL, nullptr);
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", 1.5);
  const std::string numberBefore = number;

  const std::string module = std::string(KORVEX_BIN_DIR) + "/KorvexW.so";
  void* lib = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "FAIL: dlopen: %s\n", dlerror());
    return 1;
  }
  using HostRunFn = bool (*)(uintptr_t, char*, const char**);
  auto hostRun = reinterpret_cast<HostRunFn>(dlsym(lib, "PelvanRun_KorvexCalc"));
  Check(hostRun != nullptr, "PelvanRun_KorvexCalc exported");
  Check(dlsym(lib, "TheCalcState") == nullptr && dlsym(lib, "_ZN6korvex12TheCalcStateEv") == nullptr,
        "nothing but the entry points exported");
  if (!hostRun) return 1;

  for (int call = 0; call < 2; ++call) {
    char buf[PATH_MAX] = "";
    const char* material = nullptr;
    const bool ok = hostRun(0, buf, &material);
    Check(!ok, "no calculation: false");
    Check(buf[0] == '\0', "buffer untouched");
    Check(material && std::strncmp(material, "_#_#_#45#", 9) == 0, "material of the reset state");
    Check(std::string(std::setlocale(LC_ALL, nullptr)) == before, "host locale restored");
    std::snprintf(number, sizeof number, "%.2f", 1.5);
    Check(numberBefore == number, "host number format unchanged");
  }
  // A call from another thread than the first is refused instead of hanging in its windows.
  bool fromThread = true;
  const char* threadMaterial = nullptr;
  std::thread other([&] {
    char buf[PATH_MAX] = "";
    fromThread = hostRun(0, buf, &threadMaterial);
  });
  other.join();
  Check(!fromThread, "a call from another thread gives false");
  Check(threadMaterial != nullptr, "a material text even then");
  dlclose(lib);
  if (failures == 0) std::puts("plain host: all checks passed");
  return failures == 0 ? 0 : 1;
}
