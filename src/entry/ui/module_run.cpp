#include "entry/ui/module_run.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <memory>
#include <optional>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "data/ui/form_read_data.h"
#include "entry/ui/form_main.h"
#include "geometry/ui/form_geom.h"
#include "geometry/ui/form_variant_calc.h"
#include "platform/module_path.h"
#include "report/ui/geometry_sheet.h"
#include "report/ui/report_engine.h"
#include "search/ui/form_design.h"
#include "session/calc_session.h"
#include "session/datafile.h"
#include "strength/ui/form_strength.h"
#include "support/language.h"
#include "support/numtext.h"
#include "support/ui/help_window.h"
#include "thermal/ui/dlg_choice_oil.h"
#include "thermal/ui/form_resource.h"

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

/// The long-lived windows of one run: the main window at its start, the others when first
/// opened; members are destroyed in the reverse order of their declaration.
struct ModuleWindows {
  std::unique_ptr<TMainForm> MainForm;
  std::unique_ptr<TFormGeom> FormGeom;
  std::unique_ptr<TFormVariantCalc> FormVariantCalc;
  std::unique_ptr<TdlgChoiceOil> DlgChoiceOil;
  std::unique_ptr<TFormStrength> FormStrength;
  std::unique_ptr<TFormResource> FormResource;
  TCalcReport GeomReport;  ///< the geometry window's report object
  CalcState& st_;
  /// Fields read from a data file before the geometry window was made: it takes them when made.
  std::optional<GeomFields> PendingGeomFields;

  explicit ModuleWindows(CalcState& st) : st_(st) {
    MainForm = std::make_unique<TMainForm>(st);  // its creation resets the state
    Link(st);
  }

  /// The geometry window keeps its fields for the whole run. It is made when first needed (the
  /// main window's first paint does not need it) with the fields a data file read before gave.
  TFormGeom* Geom() {
    if (FormGeom) return FormGeom.get();
    TMainForm* main = MainForm.get();
    FormGeom = std::make_unique<TFormGeom>(st_, main->Run, main);
    TFormGeom* geom = FormGeom.get();
    QObject::connect(geom, &TFormGeom::ViewResultRequested, geom, [this, geom] {
      try {
        ShowGeometryReport(geom, GeomReport, st_, geom->LastResult());
      } catch (const std::exception& e) {
        ShowErrorMessage(geom, QString::fromStdString(e.what()));
      }
    });
    QObject::connect(geom, &TFormGeom::WriteDataRequested, main, [main] { main->miWriteClick(); });
    // "Finish the calculations": the geometry window has posted its own close; the main window's
    // close follows it.
    QObject::connect(geom, &TFormGeom::FinishRequested, main, [main] {
      QMetaObject::invokeMethod(
          main, [main] { main->close(); }, Qt::QueuedConnection);
    });
    if (PendingGeomFields) {
      geom->SetFields(*PendingGeomFields);
      PendingGeomFields.reset();
    }
    return geom;
  }

  // The variant dialog, the oil dialog and the strength and thermal windows are made when they
  // are first opened (each shows its fields from the state when it is shown, so a window made
  // later is the same window), and kept for the rest of the run.
  TFormVariantCalc* VariantCalc() {
    if (!FormVariantCalc) FormVariantCalc = std::make_unique<TFormVariantCalc>(st_, MainForm.get());
    return FormVariantCalc.get();
  }
  TdlgChoiceOil* ChoiceOil() {
    if (!DlgChoiceOil)
      DlgChoiceOil = std::make_unique<TdlgChoiceOil>(st_, OilCataloguePath(st_), MainForm.get());
    return DlgChoiceOil.get();
  }
  TFormStrength* Strength() {
    if (!FormStrength) {
      TMainForm* main = MainForm.get();
      FormStrength = std::make_unique<TFormStrength>(st_, main->Run, main);
      QObject::connect(FormStrength.get(), &TFormStrength::WriteDataRequested, main,
                       [main] { main->miWriteClick(); });
    }
    return FormStrength.get();
  }
  TFormResource* Resource() {
    if (!FormResource) {
      TMainForm* main = MainForm.get();
      FormResource = std::make_unique<TFormResource>(st_, main->Run, ChoiceOil(), main);
      QObject::connect(FormResource.get(), &TFormResource::WriteDataRequested, main,
                       [main] { main->miWriteClick(); });
    }
    return FormResource.get();
  }
  ~ModuleWindows() {
    FormResource.reset();
    FormStrength.reset();
    DlgChoiceOil.reset();
    FormVariantCalc.reset();
    FormGeom.reset();
    MainForm.reset();
  }
  ModuleWindows(const ModuleWindows&) = delete;
  ModuleWindows& operator=(const ModuleWindows&) = delete;

  /// What the main window's commands open and call.
  void Link(CalcState& st) {
    TMainForm* main = MainForm.get();
    TMainFormLinks& l = main->Links;
    l.ShowVariantCalc = [this] { VariantCalc()->exec(); };
    l.SetGeomNewCalculation = [this] { Geom()->SetNewCalculationFields(); };
    l.ShowGeom = [this] { Geom()->exec(); };
    l.ShowStrength = [this] { Strength()->exec(); };
    l.ShowResource = [this] { Resource()->exec(); };
    l.ChooseDataFile = [&st, main]() -> std::optional<std::string> {
      TFormReadData reader(st, main);  // created for each reading, released after it
      if (reader.exec() != QDialog::Accepted) return std::nullopt;
      return reader.FileName.toStdString();
    };
    l.ReadDataFile = [this, &st, main](const std::string& path) {
      GeomFields fields = CalcSession(st, main->Run).ReadDataFile(path);
      if (FormGeom)
        FormGeom->SetFields(fields);
      else
        PendingGeomFields = std::move(fields);
    };
    l.WriteDataFile = [&st](const std::string& path) { WriteDataFile(st, path); };
    l.ChooseDesign = [&st, main]() -> std::optional<DesignChoice> {
      TFormDesign design(st, main);  // created for each search, released after it
      if (design.exec() != QDialog::Accepted) return std::nullopt;
      return design.Choice();
    };
    l.SetGeomFields = [this](const GeomFields& fields) { Geom()->SetFields(fields); };
  }
};

/// A run without a user (the host-run tests): with KORVEX_CLOSE_WHEN_SHOWN set and not empty, the
/// main window, once shown, paints itself and every child once and is then closed the way the
/// user closes it, so that the host's call comes back by itself.
void CloseWhenShownIfAsked(TMainForm& main) {
  if (qEnvironmentVariableIsEmpty("KORVEX_CLOSE_WHEN_SHOWN")) return;
  QTimer::singleShot(0, &main, [&main] {
    if (main.isVisible()) (void)main.grab();
    main.close();
  });
}

/// Texts of Qt's own dialogs (file dialog, message box buttons) in the interface language while
/// the module runs, and the locale of that language for what Qt words by the locale (the file
/// types of the file dialog): a plain Linux session names none. Qt's own English needs no
/// translation. The host's C locale is not touched.
class QtTexts {
 public:
  explicit QtTexts(const std::string& language) : previousLocale_(QLocale()) {
    const QString lang = QString::fromStdString(language);
    if (lang != QLatin1String("en") && translator_.load(QStringLiteral("qtbase_") + lang,
                                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      installed_ = QCoreApplication::installTranslator(&translator_);
    QLocale::setDefault(lang == QLatin1String("ru") ? QLocale(QLocale::Russian, QLocale::Russia)
                                                    : QLocale(lang));
  }
  ~QtTexts() {
    QLocale::setDefault(previousLocale_);
    if (installed_) QCoreApplication::removeTranslator(&translator_);
  }
  QtTexts(const QtTexts&) = delete;
  QtTexts& operator=(const QtTexts&) = delete;

 private:
  QLocale previousLocale_;
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace

ModuleRunResult RunModule(CalcState& st, uintptr_t hostWindow, const std::optional<std::string>& hostFileName,
                          const std::function<void(TMainForm&)>& beforeShow) {
  qApp->setProperty("HelpFile", QString::fromStdString(st.DllDir + kHelpFileName));

  QtTexts qtTexts(InterfaceLanguage());
  // F1 in any window of the run opens the manual at that window's topic.
  THelpKey helpKey(
      HelpFolder(QString::fromStdString(st.DllDir), QString::fromStdString(InterfaceLanguage())));
  ModuleWindows windows(st);
  TMainForm& main = *windows.MainForm;
  HostOwnership owner(&main, hostWindow);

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
  CloseWhenShownIfAsked(main);

  main.exec();

  ModuleRunResult r;
  r.ResultsReady = main.Run.ResultsReady;
  r.ResultFileName = main.Run.ResultFileName;
  return r;
}

}  // namespace korvex
