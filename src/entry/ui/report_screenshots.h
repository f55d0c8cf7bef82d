#pragma once
// Pictures for the documentation: the strength and thermal windows, the oil dialog and the report
// window filled with the reference pair, and the three calculation sheets as PDF files.

class QString;

namespace korvex {

/// Saves FormStrength.png, HelpWindow.png (its help), FormResource.png, dlgChoiceOil.png, dlgChoiceOil_plot.png and
/// frSCalcReport.png into `dir`, and Korvex_GM.pdf, Korvex_ST.pdf, Korvex_RS.pdf (the first
/// pages are turned into pictures by the screenshot script). The module's own state is not
/// touched: the windows work on a copy holding the reference pair, with the module's directory.
void GrabReportWindows(const QString& dir);

}  // namespace korvex
