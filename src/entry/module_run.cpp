#include "entry/module_run.h"

#include <QApplication>
#include <QWindow>
#include <memory>

#include "data/calc_state.h"
#include "entry/form_main.h"
#include "platform/module_path.h"
#include "support/numtext.h"

namespace korvex {

namespace {

/// Keeps the main window above the host's window while it runs; detaches on destruction.
class HostOwnership {
 public:
  HostOwnership(QWidget* main, uintptr_t hostWindow) : main_(main) {
    if (!hostWindow || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    host_.reset(QWindow::fromWinId(static_cast<WId>(hostWindow)));
    if (!host_) return;
    main_->winId();  // the native window must exist to receive a transient parent
    if (QWindow* w = main_->windowHandle()) w->setTransientParent(host_.get());
  }
  ~HostOwnership() {
    if (host_ && main_)
      if (QWindow* w = main_->windowHandle()) w->setTransientParent(nullptr);
  }
  HostOwnership(const HostOwnership&) = delete;
  HostOwnership& operator=(const HostOwnership&) = delete;

 private:
  QWidget* main_;
  std::unique_ptr<QWindow> host_;
};

}  // namespace

ModuleRunResult RunModule(CalcState& st, uintptr_t hostWindow, const std::optional<std::string>& hostFileName,
                          const std::function<void(TMainForm&)>& beforeShow) {
  qApp->setProperty("HelpFile", QString::fromStdString(st.DllDir + kHelpFileName));

  // The long-lived windows in their order; released in reverse by the unique_ptrs' order below.
  // Creating the main window resets the state for a new run.
  auto mainForm = std::make_unique<TMainForm>(st);
  HostOwnership owner(mainForm.get(), hostWindow);

  TMainForm& main = *mainForm;
  const std::string tempResult = TempFilePath(kResultFileName);
  if (!hostFileName) {
    main.Run.ResultFileName = tempResult;
    main.Run.HostMode = false;
  } else {
    if (TrimBlank(*hostFileName).empty()) {
      main.Run.ResultFileName = tempResult;
    } else {
      main.Run.ResultFileName = *hostFileName;
      // A file the reader cannot take is reported; the run goes on with the data it reached.
      try {
        if (main.Links.ReadDataFile) main.Links.ReadDataFile(*hostFileName);
      } catch (const std::exception& e) {
        ShowErrorMessage(&main, QString::fromStdString(e.what()));
      }
    }
    main.Run.HostMode = true;
  }
  if (beforeShow) beforeShow(main);

  main.exec();

  ModuleRunResult r;
  r.ResultsReady = main.Run.ResultsReady;
  r.ResultFileName = main.Run.ResultFileName;
  return r;
}

}  // namespace korvex
