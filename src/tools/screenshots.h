#pragma once
// The pictures of the documentation, taken by korvex-screenshots: every window of the module
// shown, filled where it matters with the reference pair, saved as a PNG file, and the three
// calculation sheets as PDF files.

class QString;
class QWidget;

namespace korvex {

/// Shows `w`, lets it paint and saves it as `dir`/`name`.png.
void SaveWindow(QWidget* w, const QString& dir, const QString& name);

/// Saves FormVariantCalc.png, FormGeom_page1.png, FormGeom_page2.png, FormGeom_subject.png,
/// dlgInputQ.png, dlgInputLenWorm.png, FormReadData.png and FormReadData_selected.png into `dir`:
/// the geometry window with its dialogs and the data-file reader, filled with the reference pair.
void GrabGeometryWindows(const QString& dir);

/// Saves FormStrength.png, HelpWindow.png (its help), FormResource.png, dlgChoiceOil.png,
/// dlgChoiceOil_plot.png and frSCalcReport.png into `dir`, and Korvex_GM.pdf, Korvex_ST.pdf, Korvex_RS.pdf.
/// The windows work on a state of their own holding the reference pair; `moduleDir` (ending in "/") is where
/// the templates and catalogues lie.
void GrabReportWindows(const QString& dir, const QString& moduleDir);

/// Saves FormDesign.png into `dir`: the design window after the search of its example request
/// on the catalogues of `moduleDir` (ending in "/").
void GrabDesignWindow(const QString& dir, const QString& moduleDir);

}  // namespace korvex
