#include "report/ui/geometry_sheet.h"

#include <QPainter>
#include <cmath>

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
  const PairDrawing d = BuildPairDrawing(st, r);
  const double shape = d.Empty() ? 0.55 : d.PaperHeight / d.PaperWidth;
  return PairDrawingImage(d, width, std::max(1, int(std::lround(width * shape))));
}

std::optional<ReportValue> GeometrySheetValue(const CalcState& st, const GeomResult& r,
                                              std::string_view name) {
  if (auto v = GeomReportValue(st, r, name)) return v;
  if (name == "SubjectCalc") return ReportValue::Text(st.SubjectCalc);
  if (name == "SchemeScale") {
    const PairDrawing d = BuildPairDrawing(st, r);
    return ReportValue::Text(d.Empty() ? std::string() : TranslateText("Масштаб ") + d.ScaleText);
  }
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
  // on the page the picture is painted at its scale, whatever the resolution
  PairDrawing d = BuildPairDrawing(st, r);
  if (d.Empty()) return;
  const QSizeF size(d.PaperWidth, d.PaperHeight);
  report.SetVectorPicture(
      QStringLiteral("scheme"), size,
      [d = std::move(d)](QPainter& p, const QRectF& rect) { PaintPairDrawing(p, d, rect); });
}

bool ShowGeometryReport(QWidget* owner, TCalcReport& report, const CalcState& st, const GeomResult& r) {
  SetGeometryScheme(report, st, r);
  return ShowCalcReport(
      owner, report, QString::fromLatin1(kGeometryTemplate),
      [&st, &r](std::string_view name) { return GeometrySheetValue(st, r, name); },
      [&st, &r](TfrSCalcReport& w) {
        w.AddDrawingExport([&st, &r](DrawingSheet sheet) { return BuildSheetDrawing(st, r, sheet); });
        w.AddModelExport(model::ModelInputsOf(r));
        w.ProposedName = QString::fromStdString(ProposedReportName(TranslateText("Геометрия"), st));
      });
}

}  // namespace korvex
