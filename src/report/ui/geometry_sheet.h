#pragma once
// The geometry calculation sheet: the schematic picture of the pair with its main dimensions
// and the report call of the geometry window's view-results item.

#include <QImage>

#include "data/calc_state.h"
#include "data/report_value.h"
#include "geometry/geometry_calc.h"

class QWidget;

namespace korvex {

class TCalcReport;

/// Relative path of the geometry report template under the module's directory.
inline constexpr const char* kGeometryTemplate = "Forms/Report/Korvex_GM.frf";

/// The drawing of the pair (BuildPairDrawing) painted as a picture `width` pixels wide and
/// 11/20 of it high: two views to scale of each other, along the wheel axis (threaded length
/// b1, tip diameter da1, wheel circles d2, da2, daM2, centre distance aw) and along the worm
/// axis (worm circles da1, d1 and the rim of width b2).
QImage DrawGearScheme(const CalcState& st, const GeomResult& r, int width = 1240);

/// The geometry window's answer to a report variable: every geometry variable, and besides them
/// "SubjectCalc" (the subject text) and "CourseCalc" (the finding lines, one per line).
std::optional<ReportValue> GeometrySheetValue(const CalcState& st, const GeomResult& r,
                                              std::string_view name);

/// Puts the scheme into the report object as the picture "scheme".
void SetGeometryScheme(TCalcReport& report, const CalcState& st, const GeomResult& r);

/// btnViewResultClick of the geometry window: the scheme, then ShowCalcReport with the geometry
/// template and the tool item "Чертеж в DXF" writing the sheet's drawing of the pair. The
/// calculation stage is not changed. Engine errors propagate.
bool ShowGeometryReport(QWidget* owner, TCalcReport& report, const CalcState& st, const GeomResult& r);

}  // namespace korvex
