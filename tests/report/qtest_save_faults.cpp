// The report window's saves on a failing disk: the PDF and the prepared report, each with one
// step of the save failing (the write-fault shim, loaded into a child run of this program), give
// "false" with the system's reason, and leave the old file whole and nothing beside it. A disk
// that fills up half-way is one of the faults: the printer's short file is never taken for a PDF.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

#include "report/ui/report_engine.h"
#include "support/replace_file.h"

using namespace korvex;

namespace {

/// The prepared sheet: a few pages, so the printer writes more than one buffer.
void Prepare(TCalcReport& r) {
  QString html = "<h1>Геометрический расчет</h1><table border=1>";
  for (int i = 0; i < 300; ++i) html += QString("<tr><td>Строка %1</td><td>[Aw]</td></tr>").arg(i + 1);
  r.SetTemplate(html + "</table>");
  r.Prepare([](std::string_view n) -> std::optional<ReportValue> {
    if (n == "Aw") return ReportValue::Text("125.000");
    return std::nullopt;
  });
}

/// The child: one save, its answer as the exit status, the reason on standard error.
int RunChild(const QString& kind, const QString& path) {
  TCalcReport r;
  Prepare(r);
  QString reason;
  const bool ok = kind == "pdf" ? r.SavePdf(path, &reason) : r.SavePrepared(path, &reason);
  std::fprintf(stderr, "save: %s %s\n", ok ? "ok" : "failed", qPrintable(reason));
  return ok ? 0 : 1;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class SaveFaultsTest : public QObject {
  Q_OBJECT
 private slots:
  void everyFailingStepLeavesTheOldFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    for (const char* step : {"write", "full", "fsync_file", "rename"}) {
      QTest::newRow(qPrintable(QString("pdf, %1").arg(step))) << "pdf" << step;
      QTest::newRow(qPrintable(QString("report, %1").arg(step))) << "report" << step;
    }
    // A stream of its own: its flush and close are steps too.
    QTest::newRow("report, flush") << "report"
                                   << "flush";
    QTest::newRow("report, close") << "report"
                                   << "close";
  }
  void everyFailingStepLeavesTheOldFile() {
    QFETCH(QString, kind);
    QFETCH(QString, step);
    QTemporaryDir dir;
    const QString path = dir.filePath(kind == "pdf" ? "sheet.pdf" : "sheet.korvex_report");
    const QByteArray old = "the previous sheet\n";
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVEX_SAVE_CHILD", kind);
    env.insert("KORVEX_SAVE_PATH", path);
    env.insert("LD_PRELOAD", KORVEX_WRITE_FAULT_SHIM);
    env.insert("KORVEX_FAULT_DIR", QDir(dir.path()).canonicalPath());
    env.insert("KORVEX_FAULT_STEP", step);
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(err.contains("write-fault shim: " + step), qPrintable(err));
    QCOMPARE(child.exitCode(), 1);
    // The system's reason goes beside the message: an I/O error, or the full disk.
    QVERIFY2(err.contains(step == "full" ? "No space left on device" : "Input/output error"),
             qPrintable(err));
    QCOMPARE(Bytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
  }

  // Without a fault the same child replaces the file with a whole PDF.
  void aSaveWithoutFaultIsAWholePdf() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVEX_SAVE_CHILD", "pdf");
    env.insert("KORVEX_SAVE_PATH", path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(Bytes(path).startsWith("%PDF-"));
    QVERIFY(EndsInPdfTrailer(QFile::encodeName(path).toStdString()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QByteArray kind = qgetenv("KORVEX_SAVE_CHILD");
  if (!kind.isEmpty())
    return RunChild(QString::fromLatin1(kind), QString::fromLocal8Bit(qgetenv("KORVEX_SAVE_PATH")));
  SaveFaultsTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "qtest_save_faults.moc"
