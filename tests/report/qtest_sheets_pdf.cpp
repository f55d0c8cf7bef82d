// The three calculation sheets as the engineer gets them, read back from their PDF with
// pdftotext: the typed subject is printed, values keep the decimals the calculation has, the
// thermal sheet carries the worm power and the fan's results, and no page ends with a heading
// whose text went on to the next page.

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "qtest_pdf.h"
#include "report/ui/geometry_sheet.h"
#include "report/ui/report_engine.h"
#include "strength/strength_calc.h"
#include "strength/strength_report.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_report.h"

using namespace korvex;
using korvex::testing::PdfBodyText;
using korvex::testing::PdfText;

namespace {

QString Bin(const char* relative) { return QDir(QString(KORVEX_BIN_DIR)).filePath(relative); }

/// The reference pair through geometry and strength, with a fan and the given subject.
struct Pair {
  CalcState st;
  GeomResult geom;
  StrengthResult strength;
  ThermalResult thermal;

  explicit Pair(const std::string& subject) {
    ResetCalcState(st);
    st.DllDir = std::string(KORVEX_BIN_DIR) + "/";
    st.Z1 = 2, st.Z2 = 40, st.M = 5, st.Q = 10, st.Alfx = 20, st.Ha = 1, st.S = 1.571, st.C2 = 0.2,
    st.Rof1 = 0.3;
    st.TypeWormText = "ZA ";
    st.TypeMachining = "точение";
    st.DegreeOfAccuracy_1 = st.DegreeOfAccuracy_2 = "7-C";
    st.AccuracyWorm.KinematicDegree = st.AccuracyWheel.KinematicDegree = 7;
    st.SubjectCalc = subject;
    geom = CalcGeometry(st, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(st.DllDir));
    st.Th = 500, st.NVed = 1500, st.Sigma_Hd = 200, st.Sigma_Fd = 70, st.HRCHB = 45;
    st.Mater_Gears = "БрА9Ж3Л";
    CalcStrength(st, strength);
    st.Gr = 120, st.Gm = 6;
    const ThermalSetup setup = SetUpThermal(st, ReadOilCatalogueRecords(OilCataloguePath(st)));
    thermal = setup.result;
    st.Type_Cooling = TTypeCooling::thByArtificialCooling;
    PassThermalInputsThroughFields(st);
  }
};

ReportGetValue Answer(const Pair& p, int sheet) {
  return [&p, sheet](std::string_view n) -> std::optional<ReportValue> {
    if (sheet == 0) return GeometrySheetValue(p.st, p.geom, n);
    if (n == "SubjectCalc") return ReportValue::Text(p.st.SubjectCalc);
    if (sheet == 1) return StrengthReportValue(p.st, p.strength, n);
    return ThermalReportValue(p.st, p.thermal, n);
  };
}

/// The sheet prepared for printing; false if its template is missing.
bool PrepareSheet(TCalcReport& report, const Pair& p, int sheet) {
  static const char* const kTemplates[] = {"Forms/Report/Korvex_GM.frf", "Forms/Report/Korvex_ST.frf",
                                           "Forms/Report/Korvex_RS.frf"};
  if (!report.LoadFromFile(Bin(kTemplates[sheet]))) return false;
  if (sheet == 0) SetGeometryScheme(report, p.st, p.geom);
  report.Prepare(Answer(p, sheet));
  return true;
}

/// The sheet as PDF, and its text page by page (the body of each page only, if `bodyOnly`).
QStringList SheetPages(const Pair& p, int sheet, const QString& pdf, bool bodyOnly = false) {
  TCalcReport report;
  if (!PrepareSheet(report, p, sheet) || !report.SavePdf(pdf)) return {};
  QStringList pages = (bodyOnly ? PdfBodyText(pdf) : PdfText(pdf)).split(QLatin1Char('\f'));
  while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

/// The lines a page shows, blank ones left out.
QStringList VisibleLines(const QString& page) {
  QStringList shown;
  for (const QString& raw : page.split(QLatin1Char('\n')))
    if (!raw.trimmed().isEmpty()) shown << raw.trimmed();
  return shown;
}

/// A subject of `lines` numbered lines, "Строка предмета 1" and on.
std::string SubjectOfLines(int lines) {
  std::string subject;
  for (int i = 1; i <= lines; ++i)
    subject += (i > 1 ? "\r\n" : "") + std::string("Строка предмета ") + std::to_string(i);
  return subject;
}

bool IsHeading(const QString& line) {
  static const QRegularExpression numbered(QStringLiteral("^\\d+\\. \\S"));
  return numbered.match(line).hasMatch() || line == QStringLiteral("Предмет расчета");
}

}  // namespace

class SheetsPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/"; }

  void subjectDecimalsAndResults() {
    const Pair p("Редуктор РЧ-125\r\nПривод ленточного конвейера");
    QVERIFY(p.geom.Outcome.Completed());
    QVERIFY(p.thermal.Vs > 0);
    Pair t = p;
    QVERIFY(CalcThermal(t.st, t.thermal).Completed());
    for (int sheet = 0; sheet < 3; ++sheet) {
      const QString pdf =
          QDir(KORVEX_TEST_TMP)
              .filePath(QString("sheet_%1_%2.pdf").arg(sheet).arg(QCoreApplication::applicationPid()));
      const QString text = SheetPages(t, sheet, pdf).join('\n');
      QVERIFY2(!text.isEmpty(), qPrintable(pdf));
      for (const char* s : {"Предмет расчета", "Редуктор РЧ-125", "Привод ленточного конвейера"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), qPrintable(QString("%1: %2").arg(sheet).arg(s)));
      if (sheet != 2) continue;
      // Viscosities to 0.1 mm2/s and the warm-up time to 0.1 h, as computed.
      const auto fixed = [](double v, int d) { return QString::number(v, 'f', d); };
      QVERIFY2(t.st.Vt50 != std::round(t.st.Vt50), "the oil's viscosity has a decimal");
      QVERIFY(t.thermal.TimeRNoFan >= 0);
      for (const QString& v : {fixed(t.st.Vt50, 1), fixed(t.st.Vt100, 1), fixed(t.thermal.TimeRNoFan, 1)})
        QVERIFY2(QRegularExpression("\\s" + QRegularExpression::escape(v) + "(\\s|$)",
                                    QRegularExpression::MultilineOption)
                     .match(text)
                     .hasMatch(),
                 qPrintable(v));
      QVERIFY(text.contains(QStringLiteral("примерно за ") + fixed(t.thermal.TimeRNoFan, 1) +
                            QStringLiteral(" ч")));
      // The worm power once, and with the fan its results.
      QCOMPARE(text.count(QStringLiteral("Мощность на валу червяка")), 1);
      QVERIFY(!text.contains(QStringLiteral("Мощность на червяке")));
      QVERIFY(text.contains(fixed(t.thermal.P1, 3)));
      for (const char* s : {"Скорость воздуха у лопастей вентилятора", "Коэффициент потерь на привод"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), s);
      QVERIFY(text.contains(fixed(t.thermal.VVent, 3)));
    }
  }

  // Subjects of 0 to 24 lines move every heading of the three sheets down the page, past each
  // page foot: none is ever left as the last line of a page, and one moved on to the next page
  // opens it (as every page after the first opens at the top of its body, 15 mm down).
  void noHeadingAtAPageFoot() {
    int multiPage = 0;
    for (int lines = 0; lines <= 24; ++lines) {
      Pair p(SubjectOfLines(lines));
      QVERIFY(CalcThermal(p.st, p.thermal).Completed());
      for (int sheet = 0; sheet < 3; ++sheet) {
        const QString pdf =
            QDir(KORVEX_TEST_TMP)
                .filePath(QString("sheet_foot_%1.pdf").arg(QCoreApplication::applicationPid()));
        const QStringList pages = SheetPages(p, sheet, pdf, true);
        QVERIFY(!pages.isEmpty());
        if (pages.size() > 1) ++multiPage;
        const QList<double> tops = korvex::testing::PageTextTops(pdf);
        for (int i = 1; i < tops.size(); ++i)
          QVERIFY2(tops[i] >= 15 * 72 / 25.4 - 1 && tops[i] < 15 * 72 / 25.4 + 8,
                   qPrintable(QString("sheet %1, %2 subject lines, page %3 begins %4 pt down")
                                  .arg(sheet)
                                  .arg(lines)
                                  .arg(i + 1)
                                  .arg(tops[i])));
        for (int i = 0; i + 1 < pages.size(); ++i) {
          const QStringList shown = VisibleLines(pages[i]), next = VisibleLines(pages[i + 1]);
          QVERIFY(!shown.isEmpty() && !next.isEmpty());
          const QString last = shown.last();
          // What the foot of a page shows is not shown again at the top of the next one.
          QVERIFY2(last != next.first(),
                   qPrintable(QString("sheet %1, %2 subject lines, \"%3\" on pages %4 and %5")
                                  .arg(sheet)
                                  .arg(lines)
                                  .arg(last)
                                  .arg(i + 1)
                                  .arg(i + 2)));
          QVERIFY2(!IsHeading(last),
                   qPrintable(QString("sheet %1, %2 subject lines, page %3 ends with \"%4\"")
                                  .arg(sheet)
                                  .arg(lines)
                                  .arg(i + 1)
                                  .arg(last)));
        }
      }
    }
    QVERIFY(multiPage > 10);  // the sweep did reach page breaks
  }

  // The same sweep read as a search in the PDF reads it: the text layer holds what the paper
  // shows and nothing more. A paragraph or a table row that runs on to the next page, or one moved
  // there whole, is not painted a second time, clipped away, on the page before or after.
  void textLayerHoldsEachLineOnce() {
    QStringList hidden;
    for (int lines = 0; lines <= 24; ++lines) {
      Pair p(SubjectOfLines(lines));
      QVERIFY(CalcThermal(p.st, p.thermal).Completed());
      for (int sheet = 0; sheet < 3; ++sheet) {
        const QString pdf =
            QDir(KORVEX_TEST_TMP)
                .filePath(QString("sheet_once_%1.pdf").arg(QCoreApplication::applicationPid()));
        QVERIFY(!SheetPages(p, sheet, pdf).isEmpty());
        for (const QString& h : korvex::testing::HiddenText(pdf))
          hidden << QString("sheet %1, %2 subject lines, %3").arg(sheet).arg(lines).arg(h);
      }
    }
    QVERIFY2(hidden.isEmpty(),
             qPrintable(QString("%1 hidden lines:\n").arg(hidden.size()) + hidden.join('\n')));
  }

  // The same sweep moves every table row of the three sheets past a page foot in turn: a row
  // stands whole on one page (moved on under the repeated header), never its first lines at the
  // foot of one page and the rest on the next, which a reader would take for two rows.
  void tableRowsStandOnOnePage() {
    QStringList split;
    for (int lines = 0; lines <= 24; ++lines) {
      Pair p(SubjectOfLines(lines));
      QVERIFY(CalcThermal(p.st, p.thermal).Completed());
      for (int sheet = 0; sheet < 3; ++sheet) {
        TCalcReport report;
        QVERIFY(PrepareSheet(report, p, sheet));
        for (const QString& row : korvex::testing::RowsAcrossPages(report))
          split << QString("sheet %1, %2 subject lines: %3").arg(sheet).arg(lines).arg(row);
      }
    }
    QVERIFY2(split.isEmpty(), qPrintable(QString("%1 rows split:\n").arg(split.size()) + split.join('\n')));
  }
};

QTEST_MAIN(SheetsPdfTest)
#include "qtest_sheets_pdf.moc"
