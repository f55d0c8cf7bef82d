// The geometry calculation sheet: preparing and laying it out, writing it as PDF, and opening
// the report window until its first page is drawn. Needs a Qt platform (offscreen will do).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <filesystem>

#include "data/calc_state.h"
#include "geometry/geometry_calc.h"
#include "reference_pair.h"
#include "report/ui/form_report.h"
#include "report/ui/geometry_sheet.h"
#include "report/ui/report_engine.h"

namespace korvex {
namespace {

struct Reference {
  CalcState st;
  GeomResult r;
  Reference() {
    const auto dir = std::filesystem::temp_directory_path() / "korvex_report_bench";
    std::filesystem::create_directories(dir);
    st = testing::ReferenceGeometryInputs();
    st.DllDir = dir.string() + "/";  // no roller table
    st.TypeMachining = "точение";
    st.DegreeOfAccuracy_1 = st.DegreeOfAccuracy_2 = "7-C";
    st.SubjectCalc = "Редуктор червячный РЧ-125\r\nПривод ленточного конвейера";
    r = CalcGeometry(st, AcceptProposedLengths);
  }
};

const Reference& Ref() {
  static const Reference ref;
  return ref;
}

QString TemplatePath() { return QDir(KORVEX_BIN_DIR).filePath("Forms/Report/Korvex_GM.frf"); }

void Prepare(TCalcReport& report) {
  const Reference& ref = Ref();
  SetGeometryScheme(report, ref.st, ref.r);
  report.Prepare([&](std::string_view n) { return GeometrySheetValue(ref.st, ref.r, n); });
}

// Scheme drawn, template expanded, pages laid out (the page count needs the whole layout).
void BM_GeometryReportPrepareAndLayout(benchmark::State& state) {
  TCalcReport report;
  report.LoadFromFile(TemplatePath());
  int pages = 0;
  for (auto _ : state) {
    Prepare(report);
    pages = report.PageCount();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_GeometryReportPrepareAndLayout)->Unit(benchmark::kMillisecond);

void BM_GeometryReportPdf(benchmark::State& state) {
  TCalcReport report;
  report.LoadFromFile(TemplatePath());
  Prepare(report);
  const QString pdf = QDir::temp().filePath("korvex_report_bench.pdf");
  for (auto _ : state) benchmark::DoNotOptimize(report.SavePdf(pdf));
  state.counters["bytes"] = double(QFileInfo(pdf).size());
  QFile::remove(pdf);
}
BENCHMARK(BM_GeometryReportPdf)->Unit(benchmark::kMillisecond);

// From creating the report window to its first page painted in the preview.
void BM_ReportWindowFirstPage(benchmark::State& state) {
  TCalcReport report;
  report.LoadFromFile(TemplatePath());
  Prepare(report);
  for (auto _ : state) {
    TfrSCalcReport w;
    w.SetReport(&report);
    w.ShowReport();
    w.show();
    QApplication::processEvents();
    w.Preview()->repaint();
    benchmark::DoNotOptimize(w.PageCount());
    state.PauseTiming();
    w.close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReportWindowFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
// The parts of the first figure: the scheme alone, the expansion alone, the layout alone.
namespace korvex {
namespace {
void BM_GeometryScheme(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DrawGearScheme(Ref().st, Ref().r));
}
BENCHMARK(BM_GeometryScheme)->Unit(benchmark::kMillisecond);
void BM_GeometryReportPrepareOnly(benchmark::State& state) {
  TCalcReport report;
  report.LoadFromFile(TemplatePath());
  for (auto _ : state) Prepare(report);
}
BENCHMARK(BM_GeometryReportPrepareOnly)->Unit(benchmark::kMillisecond);
void BM_GeometryReportLayoutOnly(benchmark::State& state) {
  TCalcReport report;
  report.LoadFromFile(TemplatePath());
  Prepare(report);
  for (auto _ : state) benchmark::DoNotOptimize(report.PageCount());
}
BENCHMARK(BM_GeometryReportLayoutOnly)->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace korvex
