// The strength and thermal windows, the material picker's dialog, the oil dialog and the report
// window filled with the reference pair, and the three calculation sheets as PDF files.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "geometry/pair_drawing.h"
#include "materials/material_pick.h"
#include "materials/ui/dlg_choice_material.h"
#include "model/model_inputs.h"
#include "report/ui/form_report.h"
#include "report/ui/geometry_sheet.h"
#include "report/ui/pair_painter.h"
#include "report/ui/report_engine.h"
#include "strength/strength_calc.h"
#include "strength/strength_report.h"
#include "strength/ui/form_strength.h"
#include "support/dictionary.h"
#include "support/language.h"
#include "support/ui/help_window.h"
#include "support/ui/tnumedit.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_report.h"
#include "thermal/ui/dlg_choice_oil.h"
#include "thermal/ui/form_resource.h"
#include "tools/screenshots.h"

namespace korvex {

namespace {

/// The reference pair with its geometry, and the strength inputs of the worked example.
CalcState ReferenceState(const QString& moduleDir, GeomResult& r) {
  CalcState st;
  ResetCalcState(st);
  st.DllDir = moduleDir.toStdString();
  st.Z1 = 2;
  st.Z2 = 40;
  st.M = 5;
  st.Q = 10;
  st.Alfx = 20;
  st.Ha = 1;
  st.S = 1.571;
  st.C2 = 0.2;
  st.Rof1 = 0.3;
  st.TypeWormText = "ZA ";
  st.TypeMachining = TranslateText("точение");  // the machining item's text as the window shows it
  st.DegreeOfAccuracy_1 = st.DegreeOfAccuracy_2 = "7-C";
  st.AccuracyWorm.KinematicDegree = st.AccuracyWheel.KinematicDegree = 7;
  st.SubjectCalc = TranslateText("Редуктор червячный РЧ-125\r\nПривод ленточного конвейера");
  r = CalcGeometry(st, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(st.DllDir));
  st.Th = 500;
  st.NVed = 1500;
  st.Mater_Gears = "БрА9Ж3Л";
  st.Sigma_Hd = 200;
  st.Sigma_Fd = 70;
  st.Gr = 120;
  st.Gm = 6;
  return st;
}

}  // namespace

void GrabReportWindows(const QString& dir, const QString& moduleDir) {
  QDir().mkpath(dir);
  GeomResult geom;
  CalcState st = ReferenceState(moduleDir, geom);
  RunMode run;

  // The geometry sheet in the report window, and as PDF.
  TCalcReport geomReport;
  geomReport.LoadFromFile(
      QDir(QString::fromStdString(st.DllDir)).filePath(QString::fromLatin1(kGeometryTemplate)));
  SetGeometryScheme(geomReport, st, geom);
  geomReport.Prepare([&](std::string_view n) { return GeometrySheetValue(st, geom, n); });
  geomReport.SavePdf(QDir(dir).filePath("Korvex_GM.pdf"));
  {
    TfrSCalcReport w;
    w.SetReport(&geomReport);
    // as the geometry window shows its sheet
    w.AddDrawingExport([&st, &geom](DrawingSheet sheet) { return BuildSheetDrawing(st, geom, sheet); });
    w.AddModelExport(model::ModelInputsOf(geom));
    w.resize(900, 640);
    w.ShowReport();
    SaveWindow(&w, dir, "frSCalcReport");
  }
  // The three drawings of the pair, each a PDF page of its sheet, as the window's menu writes them.
  for (const auto& [sheet, name] :
       {std::pair{DrawingSheet::Pair, "Drawing_pair"}, std::pair{DrawingSheet::Worm, "Drawing_worm"},
        std::pair{DrawingSheet::Wheel, "Drawing_wheel"}})
    WritePairDrawingPdf(
        BuildSheetDrawing(st, geom, sheet),
        QFile::encodeName(QDir(dir).filePath(QString::fromLatin1(name) + ".pdf")).toStdString());

  // The strength window and its sheet.
  TFormStrength strength(st, run);
  SaveWindow(&strength, dir, "FormStrength");
  StrengthResult sr;
  if (CalcStrength(st, sr).Completed()) {
    TCalcReport r;
    r.LoadFromFile(QDir(QString::fromStdString(st.DllDir)).filePath("Forms/Report/Korvex_ST.frf"));
    r.Prepare([&](std::string_view n) -> std::optional<ReportValue> {
      if (n == "SubjectCalc") return ReportValue::Text(st.SubjectCalc);
      return StrengthReportValue(st, sr, n);
    });
    r.SavePdf(QDir(dir).filePath("Korvex_ST.pdf"));
  }
  // The help of the strength window, as F1 there opens it.
  {
    auto* help = new THelpWindow(
        HelpFolder(QString::fromStdString(st.DllDir), QString::fromStdString(InterfaceLanguage())),
        &strength);
    help->ShowTopic(HelpTopicOf(&strength));
    SaveWindow(help, dir, "HelpWindow");
    help->close();
  }
  strength.hide();

  // The material picker's dialog as the strength window's material button opens it, and with a
  // cast iron chosen, whose sliding speed limit the pair exceeds.
  {
    const PickRequest request = ReadPickRequest(BuildMaterialText({.Name = st.Mater_Gears,
                                                                   .Group = st.Mater_Group,
                                                                   .SigmaHd = st.Sigma_Hd,
                                                                   .SigmaFd = st.Sigma_Fd,
                                                                   .Hardness = 450}),
                                                MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw));
    TdlgChoiceMaterial picker(st.DllDir + kMaterialCatalogueFile, request);
    SaveWindow(&picker, dir, "dlgChoiceMaterial");
    for (int row = 0; row < static_cast<int>(picker.Catalogue().rows.size()); ++row)
      if (picker.Catalogue().rows[static_cast<size_t>(row)].Group == 3) {
        picker.SelectRow(row);
        break;
      }
    SaveWindow(&picker, dir, "dlgChoiceMaterial_cast_iron");
    picker.hide();
  }

  // The oil dialog (catalogue and curve), the thermal window and its sheet.
  TdlgChoiceOil oil(st, OilCataloguePath(st));
  TFormResource resource(st, run, &oil);
  SaveWindow(&resource, dir, "FormResource");
  oil.MarkOil = resource.edtMark_Oil->text();
  SaveWindow(&oil, dir, "dlgChoiceOil");
  oil.pcView->setCurrentWidget(oil.ViscosityPlot);
  SaveWindow(&oil, dir, "dlgChoiceOil_plot");
  oil.hide();
  ThermalResult t = resource.Result();
  if (CalcThermal(st, t).Completed()) {
    TCalcReport r;
    r.LoadFromFile(QDir(QString::fromStdString(st.DllDir)).filePath("Forms/Report/Korvex_RS.frf"));
    r.Prepare([&](std::string_view n) -> std::optional<ReportValue> {
      if (n == "SubjectCalc") return ReportValue::Text(st.SubjectCalc);
      return ThermalReportValue(st, t, n);
    });
    r.SavePdf(QDir(dir).filePath("Korvex_RS.pdf"));
  }
  resource.hide();
}

}  // namespace korvex
