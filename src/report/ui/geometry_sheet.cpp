#include "report/ui/geometry_sheet.h"

#include "geometry/geometry_report.h"
#include "geometry/pair_drawing.h"
#include "report/report_name.h"
#include "report/ui/form_report.h"
#include "report/ui/pair_painter.h"
#include "report/ui/report_engine.h"
#include "session/finding_text.h"
#include "support/dictionary.h"

namespace korvex {

QImage DrawGearScheme(const CalcState& st, const GeomResult& r, int width) {
  const int height = width * 11 / 20;
  return PairDrawingImage(BuildPairDrawing(st, r, double(height) / width), width, height);
}

std::optional<ReportValue> GeometrySheetValue(const CalcState& st, const GeomResult& r,
                                              std::string_view name) {
  if (auto v = GeomReportValue(st, r, name)) return v;
  if (name == "SubjectCalc") return ReportValue::Text(st.SubjectCalc);
  if (name == "CourseCalc") {
    std::string lines;
    for (const std::string& line : FindingLines(r.Outcome)) {
      if (!lines.empty()) lines += "\n";
      lines += line;
    }
    return ReportValue::Text(lines);
  }
  return std::nullopt;
}

void SetGeometryScheme(TCalcReport& report, const CalcState& st, const GeomResult& r) {
  report.SetImage(QStringLiteral("scheme"), DrawGearScheme(st, r));
}

bool ShowGeometryReport(QWidget* owner, TCalcReport& report, const CalcState& st, const GeomResult& r) {
  SetGeometryScheme(report, st, r);
  return ShowCalcReport(
      owner, report, QString::fromLatin1(kGeometryTemplate),
      [&st, &r](std::string_view name) { return GeometrySheetValue(st, r, name); },
      [&st, &r](TfrSCalcReport& w) {
        w.AddDrawingExport(BuildPairDrawing(st, r));
        w.ProposedName = QString::fromStdString(ProposedReportName(TranslateText("Геометрия"), st));
      });
}

}  // namespace korvex
