// korvex_host_bench: how long a host waits from loading KorvexW.so until the main window is on
// the screen, and how much memory the process then holds. A host without its own Qt
// application is played: the module creates the application on the first call. Qt's libraries
// are mapped at program start (this program links them to watch the window), so their loading
// is not in the figures.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/korvex_host_bench [calls [module.so]]
// bench/host_ratio runs it on KorvexW.so and on the bare module beside it and prints the ratios.
#include <dlfcn.h>
#include <limits.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
Clock::time_point g_shown;
bool g_seen = false;

/// Notes the first paint of the main window and closes it right after.
class ShownWatcher : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!g_seen && e->type() == QEvent::Paint && o->objectName() == QLatin1String("MainForm")) {
      g_seen = true;
      g_shown = Clock::now();
      auto* w = static_cast<QWidget*>(o);
      QTimer::singleShot(0, w, [w] { w->close(); });
    }
    return false;
  }
};

void InstallWatcher() { qApp->installEventFilter(new ShownWatcher); }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // Called from the QApplication constructor inside the module's first call.
  qAddPreRoutine(InstallWatcher);

  g_start = Clock::now();
  const std::string module = argc > 2 ? std::string(argv[2]) : std::string(KORVEX_BIN_DIR) + "/KorvexW.so";
  void* lib = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "cannot load %s: %s\n", module.c_str(), dlerror());
    return 1;
  }
  const auto loaded = Clock::now();
  using HostRunFn = bool (*)(uintptr_t, char*, const char**);
  auto hostRun = reinterpret_cast<HostRunFn>(dlsym(lib, "PelvanRun_KorvexCalc"));
  if (!hostRun) return 1;

  std::vector<double> shownMs;
  for (int i = 0; i < calls; ++i) {
    char buf[PATH_MAX] = "";
    const char* material = nullptr;
    g_seen = false;
    const auto callStart = i == 0 ? g_start : Clock::now();
    hostRun(0, buf, &material);
    if (!g_seen) {
      std::fprintf(stderr, "the main window was never painted\n");
      return 1;
    }
    shownMs.push_back(Ms(g_shown - callStart));
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("dlopen module:                        %8.2f ms\n", Ms(loaded - g_start));
  std::printf("dlopen -> main window shown (1st):    %8.2f ms   (target < 150 ms)\n", shownMs[0]);
  for (size_t i = 1; i < shownMs.size(); ++i)
    std::printf("call %zu -> main window shown:         %8.2f ms\n", i + 1, shownMs[i]);
  std::printf("peak resident memory:                 %8.1f MB   (target < 60 MB)\n", ru.ru_maxrss / 1024.0);
  return 0;
}
