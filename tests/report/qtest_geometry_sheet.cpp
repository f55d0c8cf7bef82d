// The geometry calculation sheet: the template filled with the reference example, every report
// variable present in the templates, the PDF saved from the report window read back as text.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <filesystem>

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_report.h"
#include "geometry/pair_drawing.h"
#include "geometry/pair_dxf.h"
#include "qtest_modal.h"
#include "qtest_pdf.h"
#include "reference_pair.h"
#include "report/report_template.h"
#include "report/ui/form_report.h"
#include "report/ui/geometry_sheet.h"
#include "report/ui/report_engine.h"
#include "session/finding_text.h"
#include "strength/strength_report.h"
#include "support/numtext.h"

using namespace korvex;
using korvex::testing::AnswerFileDialog;
using korvex::testing::LinesAcrossPages;
using korvex::testing::PdfText;
using korvex::testing::WhenModal;

namespace {

QString TemplatePath(const char* name) {
  return QDir(KORVEX_BIN_DIR).filePath(QString("Forms/Report/") + name);
}

QString ReadTemplate(const char* name) {
  return QString::fromStdString(korvex::testing::ReadBytes(TemplatePath(name).toStdString()));
}

// The reference pair (z1 2, z2 40, m 5, q 10, x 0, ZA) computed without a roller table.
struct Reference {
  CalcState st;
  GeomResult r;
  Reference() {
    const std::filesystem::path dir = std::filesystem::path(KORVEX_TEST_TMP) / "geometry_sheet_norollers";
    std::filesystem::create_directories(dir);
    st = testing::ReferenceGeometryInputs();  // vcX, no shift, ZA: the state's defaults
    st.DllDir = dir.string() + "/";
    st.TypeMachining = "точение";
    st.DegreeOfAccuracy_1 = "7-C";
    st.DegreeOfAccuracy_2 = "7-C";
    st.SubjectCalc = "Редуктор РЧ-125\r\nПривод конвейера <ленточного> & натяжного";
    r = CalcGeometry(st, AcceptProposedLengths);
  }
};

QString Prepare(TCalcReport& report, const Reference& ref) {
  report.LoadFromFile(TemplatePath("Korvex_GM.frf"));
  SetGeometryScheme(report, ref.st, ref.r);
  report.Prepare([&](std::string_view n) { return GeometrySheetValue(ref.st, ref.r, n); });
  return report.PreparedHtml();
}

const QRegularExpression kPlaceholder(R"(\[[A-Za-z_][A-Za-z0-9_]*\])");

}  // namespace

class GeometrySheetTest : public QObject {
  Q_OBJECT
 private slots:
  void referenceReportHoldsItsValues() {
    Reference ref;
    QVERIFY(ref.r.Outcome.Completed());
    TCalcReport report;
    const QString html = Prepare(report, ref);
    QVERIFY(!html.isEmpty());
    // The values of the reference example in their report forms.
    for (const char* v :
         {">2<", ">40<", ">5.000<", ">10.000<", ">125.000<", ">200.000<", ">217.500<", ">106.000<",
          ">45.000<", ">7.702<", ">5.011<", ">61.617<", ">1.824<", ">61.188<", ">ZA <", ">7-C<", ">точение<"})
      QVERIFY2(html.contains(QString::fromUtf8(v)), v);
    const QString v = QString::fromStdString(HtmlEscape(DegToDmsText(ref.st.V)));
    QVERIFY2(html.contains(">" + v + "<"), qPrintable(v));
    QVERIFY(html.contains(">  выполнено<"));
    QVERIFY(!html.contains("невыполнено"));
    // Subject text escaped, its line break kept; the finding line in the conclusion.
    QVERIFY(html.contains("Привод конвейера &lt;ленточного&gt; &amp; натяжного"));
    QVERIFY(html.contains("Редуктор РЧ-125<br/>Привод"));
    QVERIFY(html.contains(QString::fromStdString(FindingLines(ref.r.Outcome).at(0))));
    // No placeholder left unanswered, no number that is not one, the scheme embedded.
    QVERIFY2(!kPlaceholder.match(html).hasMatch(), qPrintable(kPlaceholder.match(html).captured()));
    QString plain = html;
    plain.remove(QRegularExpression("data:image/png;base64,[A-Za-z0-9+/=]*"));
    QVERIFY(
        !plain.contains(QRegularExpression(R"(\b(nan|inf)\b)", QRegularExpression::CaseInsensitiveOption)));
    QVERIFY(html.contains("data:image/png;base64,"));
    const QStringList cut = LinesAcrossPages(report);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
  }

  void undercutShowsInWords() {
    Reference ref;
    ref.st.Z1 = 1;
    ref.st.Z2 = 26;
    ref.st.M = 4;
    ref.st.X = -1;
    ref.r = CalcGeometry(ref.st, AcceptProposedLengths);
    TCalcReport report;
    const QString html = Prepare(report, ref);
    QVERIFY(html.contains(">невыполнено<"));
    QVERIFY(html.contains(QString::fromStdString(FindingLines(ref.r.Outcome).at(0))));
  }

  void templatesCarryEveryVariable_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QStringList geom, strength;
    for (auto n : GeomReportNames()) geom << QString::fromLatin1(n.data(), int(n.size()));
    for (auto n : StrengthReportNames()) strength << QString::fromLatin1(n.data(), int(n.size()));
    QTest::newRow("geometry") << "Korvex_GM.frf" << geom;
    QTest::newRow("strength") << "Korvex_ST.frf" << strength;
  }
  void templatesCarryEveryVariable() {
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    const QString tpl = ReadTemplate(file.toLatin1().constData());
    QVERIFY(!tpl.isEmpty());
    QVERIFY(tpl.contains("[SubjectCalc]"));
    // A yes/no variable may be carried by the blocks it shows or hides.
    for (const QString& n : names)
      QVERIFY2(tpl.contains("[" + n + "]") || tpl.contains("<!--if:" + n + "-->") ||
                   tpl.contains("<!--ifnot:" + n + "-->"),
               qPrintable(n));
  }

  void schemeCarriesItsDimensions() {
    Reference ref;
    const QImage img = DrawGearScheme(ref.st, ref.r, 1240);
    QCOMPARE(img.width(), 1240);
    img.save(QDir(KORVEX_TEST_TMP).filePath("geometry_scheme.png"));
    // Something is drawn in both halves of the picture.
    auto inked = [&](int x0, int x1) {
      int n = 0;
      for (int y = 0; y < img.height(); y += 3)
        for (int x = x0; x < x1; x += 3) n += img.pixel(x, y) != qRgb(255, 255, 255);
      return n;
    };
    QVERIFY(inked(0, 620) > 2000);
    QVERIFY(inked(620, 1240) > 1000);
    // Before any calculation the picture says so instead of drawing nonsense.
    const QImage empty = DrawGearScheme(CalcState{}, GeomResult{}, 600);
    QVERIFY(!empty.isNull());
  }

  void pdfSavedFromTheWindowIsCyrillicText() {
    Reference ref;
    TCalcReport report;
    // Kept in the scratch folder for a look at the page; named per process, so that copies of
    // this test run side by side never meet an overwrite prompt nobody answers.
    const QString pdf =
        QDir(KORVEX_TEST_TMP)
            .filePath(QString("geometry_sheet_%1.pdf").arg(QCoreApplication::applicationPid()));
    QFile::remove(pdf);
    bool shown = false;
    WhenModal<TfrSCalcReport>([&](TfrSCalcReport* w) {
      shown = w->PageCount() >= 1;
      AnswerFileDialog(pdf);
      w->SaveReportClick();
      w->reject();
    });
    // The report window looks for its template under the module's directory.
    CalcState st = ref.st;
    TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/";
    QVERIFY(ShowGeometryReport(nullptr, report, st, ref.r));
    QVERIFY(shown);
    QVERIFY(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    for (const char* s :
         {"ГЕОМЕТРИЧЕСКИЙ РАСЧЕТ", "Межосевое расстояние", "125.000", "Размер червяка по роликам", "1.824",
          "выполнено", "Редуктор РЧ-125", "Страница 1 из"})
      QVERIFY2(text.contains(QString::fromUtf8(s)), s);
  }

  // The geometry sheet's window has "Чертеж в DXF" right after "Печать"; it writes the sheet's
  // drawing into the file chosen, ".dxf" added to a bare name.
  void drawingSavedAsDxfFromTheWindow() {
    Reference ref;
    TCalcReport report;
    const QString base =
        QDir(KORVEX_TEST_TMP)
            .filePath(QString("geometry_drawing_%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(base + ".dxf");
    QStringList items;
    QString caption, tip;
    bool enabled = false;
    WhenModal<TfrSCalcReport>([&](TfrSCalcReport* w) {
      for (QAction* a : w->findChild<QToolBar*>()->actions())
        items << (a->isSeparator() ? QString("|") : a->objectName());
      if (auto* item = w->findChild<QAction*>("SaveDxf")) {
        caption = item->text();
        tip = item->toolTip();
        enabled = item->isEnabled();
        AnswerFileDialog(base);
        item->trigger();
      }
      w->reject();
    });
    TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/";
    QVERIFY(ShowGeometryReport(nullptr, report, ref.st, ref.r));
    QCOMPARE(items.mid(0, 6),
             QStringList({"SaveReport", "LoadReport", "PrintReport", "SaveDxf", "SaveStep", "|"}));
    QCOMPARE(caption, QString("Чертеж в DXF"));
    QCOMPARE(tip, QString("Чертеж в DXF"));
    QVERIFY(enabled);
    QFile dxf(base + ".dxf");
    QVERIFY(dxf.open(QIODevice::ReadOnly));
    QCOMPARE(dxf.readAll().toStdString(),
             PairDrawingDxf(BuildSheetDrawing(ref.st, ref.r, DrawingSheet::Pair)));
  }

  // The item's menu offers the three drawings in both formats; the worm's PDF is one page of
  // its sheet with its table, the wheel's DXF the wheel drawing.
  void drawingsOfTheMenuSavedAsDxfAndPdf() {
    Reference ref;
    TCalcReport report;
    const QString base =
        QDir(KORVEX_TEST_TMP).filePath(QString("menu_drawing_%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(base + "-worm.pdf");
    QFile::remove(base + "-wheel.dxf");
    QStringList names;
    WhenModal<TfrSCalcReport>([&](TfrSCalcReport* w) {
      if (auto* item = w->findChild<QAction*>("SaveDxf"); item && item->menu()) {
        for (QAction* a : item->menu()->actions()) names << a->objectName();
        AnswerFileDialog(base + "-worm");
        w->findChild<QAction*>("SaveDrawingWormPdf")->trigger();
        AnswerFileDialog(base + "-wheel");
        w->findChild<QAction*>("SaveDrawingWheelDxf")->trigger();
      }
      w->reject();
    });
    TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/";
    QVERIFY(ShowGeometryReport(nullptr, report, ref.st, ref.r));
    QCOMPARE(names, QStringList({"SaveDrawingPairDxf", "SaveDrawingPairPdf", "SaveDrawingWormDxf",
                                 "SaveDrawingWormPdf", "SaveDrawingWheelDxf", "SaveDrawingWheelPdf"}));
    const PairDrawing worm = BuildSheetDrawing(ref.st, ref.r, DrawingSheet::Worm);
    const QString text = PdfText(base + "-worm.pdf");
    for (const char* s : {"Червяк", "Масштаб", "Модуль", "61,617", "ГОСТ 3675-81"})
      QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    QVERIFY(text.contains(QString::fromStdString(worm.ScaleText)));
    QProcess info;
    info.start("pdfinfo", {base + "-worm.pdf"});
    info.waitForFinished(30000);
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(pages.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(pages));
    const QString size = worm.Format == "A3" ? "1191 x 842 pts" : "595 x 842 pts";
    QVERIFY2(pages.contains(size), qPrintable(pages));
    QFile dxf(base + "-wheel.dxf");
    QVERIFY(dxf.open(QIODevice::ReadOnly));
    QCOMPARE(dxf.readAll().toStdString(),
             PairDrawingDxf(BuildSheetDrawing(ref.st, ref.r, DrawingSheet::Wheel)));
  }

  // The picture on the sheet's PDF is at its stated scale whatever the screen's resolution
  // (this test runs at 96 and, with QT_FONT_DPI=192, at 192 dots per inch: Qt 6 keeps 96
  // logical dots and doubles the device pixel ratio): two of its texts lie as far apart on the
  // page as in the drawing at that scale.
  void schemeOnThePdfIsAtItsScale() {
    Reference ref;
    TCalcReport report;
    TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/";
    report.LoadFromFile(QDir(QString::fromStdString(TheCalcState().DllDir)).filePath(kGeometryTemplate));
    SetGeometryScheme(report, ref.st, ref.r);
    report.Prepare([&](std::string_view n) { return GeometrySheetValue(ref.st, ref.r, n); });
    const QString pdf = QDir(KORVEX_TEST_TMP)
                            .filePath(QString("scheme_scale_%1.pdf").arg(QCoreApplication::applicationPid()));
    QVERIFY(report.SavePdf(pdf));
    const PairDrawing d = BuildPairDrawing(ref.st, ref.r);
    double b1 = 0, b2 = 0;
    for (const PairShape& s : d.Shapes)
      if (auto* m = std::get_if<PairDimension>(&s)) {
        if (m->label.text.rfind("b1 =", 0) == 0) b1 = m->label.at.x;
        if (m->label.text.rfind("b2 =", 0) == 0) b2 = m->label.at.x;
      }
    QProcess p;
    p.start("pdftotext", {"-f", "1", "-l", "1", "-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    auto xOf = [&](const QString& word) {
      const QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(word) +
                                  "</word>");
      const QRegularExpressionMatch m = re.match(html);
      return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    const double x1 = xOf("b1"), x2 = xOf("b2");
    QVERIFY2(x1 > 0 && x2 > 0, qPrintable(html.left(2000)));
    const double expectedPt = (b2 - b1) * d.Scale / 25.4 * 72;
    const QScreen* screen = QGuiApplication::primaryScreen();
    qInfo("screen %.0f dpi (%.0f logical, pixel ratio %.2f): b1 to b2 %.2f pt on the page, %.2f pt at %s",
          screen->logicalDotsPerInch() * screen->devicePixelRatio(), screen->logicalDotsPerInch(),
          screen->devicePixelRatio(), x2 - x1, expectedPt, d.ScaleText.c_str());
    QVERIFY2(std::abs((x2 - x1) - expectedPt) < 0.6,
             qPrintable(QString::number(x2 - x1) + " vs " + QString::number(expectedPt)));
  }

  // A saved report holds the picture as an image: reopened and printed, the image lies on the
  // page at the picture's size, so the scale the sheet states still holds (pdfimages gives the
  // image's pixels per inch on the page; its width in pixels over that is its printed width).
  void reopenedReportKeepsTheSchemeScale() {
    Reference ref;
    TheCalcState().DllDir = std::string(KORVEX_BIN_DIR) + "/";
    TCalcReport report;
    Prepare(report, ref);
    QTemporaryDir dir;
    const QString saved = dir.filePath("geometry.korvex_report"), pdf = dir.filePath("reopened.pdf");
    QVERIFY(report.SavePrepared(saved));
    TCalcReport back;
    QString error;
    QVERIFY2(back.LoadPrepared(saved, &error), qPrintable(error));
    QVERIFY(back.SavePdf(pdf));
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    QVERIFY(p.waitForFinished(30000));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(rows.size() >= 3, qPrintable(rows.join('\n')));
    const QStringList image = rows[2].simplified().split(' ');
    QVERIFY2(image.size() >= 14, qPrintable(rows[2]));
    const double printedMm = image[3].toDouble() / image[12].toDouble() * 25.4;
    const double printedHeightMm = image[4].toDouble() / image[13].toDouble() * 25.4;
    const PairDrawing d = BuildPairDrawing(ref.st, ref.r);
    qInfo("picture %.1f x %.1f mm on paper, printed %.1f x %.1f mm after reopening", d.PaperWidth,
          d.PaperHeight, printedMm, printedHeightMm);
    // pdfimages rounds the resolution to whole pixels per inch: some 0.3 % at this size.
    QVERIFY2(std::abs(printedMm / d.PaperWidth - 1) < 0.005, qPrintable(QString::number(printedMm)));
    QVERIFY2(std::abs(printedHeightMm / d.PaperHeight - 1) < 0.005,
             qPrintable(QString::number(printedHeightMm)));
  }

  // Without a drawing (a pair not calculated) the item is there but does nothing.
  void drawingItemDisabledWithoutADrawing() {
    TfrSCalcReport w;
    w.AddDrawingExport([](DrawingSheet) { return PairDrawing{}; });
    auto* item = w.findChild<QAction*>("SaveDxf");
    QVERIFY(item);
    QVERIFY(!item->isEnabled());
  }
};

QTEST_MAIN(GeometrySheetTest)
#include "qtest_geometry_sheet.moc"
