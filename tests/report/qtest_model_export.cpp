// "Модель в STEP" of the geometry report window: the model library loaded from the module's
// folder only when asked, the file written whole, the build stopped from the progress window
// with the old file kept, and a clear message when the library is not there.

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "model/model_inputs.h"
#include "reference_pair.h"
#include "report/ui/model_export.h"

using namespace korvex;

namespace {

model::ModelInputs ReferenceInputs() {
  CalcState st = testing::GeometryPair().State();
  return model::ModelInputsOf(CalcGeometry(st, AcceptProposedLengths));
}

const std::string kBin = std::string(KORVEX_BIN_DIR) + "/";

bool ModelLibraryBuilt() { return std::filesystem::exists(kBin + "KorvexModel.so"); }

}  // namespace

class ModelExportTest : public QObject {
  Q_OBJECT

 private slots:
  void writesTheWormAsStep() {
    if (!ModelLibraryBuilt()) QSKIP("built without the CAD kernel");
    const QString path = QDir(KORVEX_TEST_TMP).filePath("model_export_worm.step");
    QFile::remove(path);
    QString message;
    QWidget parent;
    const ModelExportResult r =
        ExportModelStep(&parent, kBin, ReferenceInputs(), model::ModelPart::Worm, path, &message, 1);
    QCOMPARE(int(r), int(ModelExportResult::Written));
    const std::string text = testing::ReadBytes(path.toStdString());
    QVERIFY(text.rfind("ISO-10303-21;", 0) == 0);
    QVERIFY(text.find("Червяк ZA m5 z1=2") != std::string::npos);
    QVERIFY(text.find("Колесо") == std::string::npos);  // the worm alone
  }

  // Cancel in the progress window stops the build; the file that was there stays as it was.
  void cancelKeepsTheOldFile() {
    if (!ModelLibraryBuilt()) QSKIP("built without the CAD kernel");
    const QString path = QDir(KORVEX_TEST_TMP).filePath("model_export_cancel.step");
    testing::WriteBytes(path.toStdString(), "old");
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w);
            p && p->objectName() == "ModelProgress" && p->isVisible()) {
          shown = true;
          p->cancel();
        }
    });
    watch.start(20);
    QWidget parent;
    QString message;
    const ModelExportResult r =
        ExportModelStep(&parent, kBin, ReferenceInputs(), model::ModelPart::Pair, path, &message, 6);
    watch.stop();
    QVERIFY(shown);
    QCOMPARE(int(r), int(ModelExportResult::Cancelled));
    QCOMPARE(testing::ReadBytes(path.toStdString()), std::string("old"));
  }

  void saysSoWithoutTheLibrary() {
    const QString dir = QDir(KORVEX_TEST_TMP).filePath("model_export_nolib");
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath("x.step");
    QString message;
    const ModelExportResult r = ExportModelStep(nullptr, dir.toStdString() + "/", ReferenceInputs(),
                                                model::ModelPart::Pair, path, &message, 1);
    QCOMPARE(int(r), int(ModelExportResult::NoLibrary));
    QVERIFY(message.contains("Не найдена библиотека твердотельной модели"));
    QVERIFY(message.contains("KorvexModel.so"));
    QVERIFY(!QFile::exists(path));
  }

  void reportsWhatCannotBeModelled() {
    if (!ModelLibraryBuilt()) QSKIP("built without the CAD kernel");
    QString message;
    const ModelExportResult r =
        ExportModelStep(nullptr, kBin, model::ModelInputs{}, model::ModelPart::Pair,
                        QDir(KORVEX_TEST_TMP).filePath("model_export_none.step"), &message, 1);
    QCOMPARE(int(r), int(ModelExportResult::Failed));
    QVERIFY2(message.contains("Геометрический расчет не выполнен"), qPrintable(message));
  }
};

QTEST_MAIN(ModelExportTest)
#include "qtest_model_export.moc"
