#include "report/ui/model_export.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <thread>

#include "data/calc_state.h"
#include "platform/dynlib.h"
#include "support/ui/file_dialog.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

struct Progress {
  std::atomic<int> done{0};
  std::atomic<int> total{0};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
};

int32_t OnProgress(void* user, int32_t done, int32_t total) {
  auto* p = static_cast<Progress*>(user);
  p->done = done;
  p->total = total;
  return p->cancel ? 0 : 1;
}

}  // namespace

ModelExportResult ExportModelStep(QWidget* parent, const std::string& moduleDir,
                                  const model::ModelInputs& inputs, model::ModelPart part,
                                  const QString& path, QString* message, int stepsPerTooth) {
  const std::string libPath = moduleDir + ModuleFileName(model::kModelLibraryName);
  const std::unique_ptr<DynLib> lib = DynLib::OpenByFullPath(libPath);
  auto entry = lib ? reinterpret_cast<model::ModelEntryFn>(lib->Symbol(model::kModelEntryName)) : nullptr;
  if (!entry) {
    if (message)
      *message = TranslateQText(QStringLiteral("Не найдена библиотека твердотельной модели %1"))
                     .arg(QDir::toNativeSeparators(QString::fromStdString(libPath)));
    return ModelExportResult::NoLibrary;
  }
  model::ModelRequest request;
  request.inputs = inputs;
  request.part = static_cast<int32_t>(part);
  request.stepsPerTooth = stepsPerTooth;
  const QByteArray file = QFile::encodeName(path);
  char text[512] = {};
  Progress progress;
  int32_t status = model::kModelFailed;
  std::thread worker([&] {
    status = entry(&request, file.constData(), OnProgress, &progress, text, sizeof text);
    progress.finished = true;
  });

  QProgressDialog dlg(TranslateQText(QStringLiteral("Построение модели передачи...")),
                      TranslateQText(QStringLiteral("Отмена")), 0, 0, parent);
  dlg.setObjectName(QStringLiteral("ModelProgress"));
  dlg.setWindowTitle(TranslateQText(QStringLiteral("Модель в STEP")));
  dlg.setWindowModality(Qt::WindowModal);
  dlg.setMinimumDuration(400);  // a quick model shows no window
  dlg.setAutoClose(false);
  dlg.setAutoReset(false);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (progress.finished) {
      loop.quit();
      return;
    }
    if (dlg.wasCanceled()) progress.cancel = true;
    const int total = progress.total;
    if (total > 0) {
      dlg.setMaximum(total);
      dlg.setValue(std::min<int>(progress.done, total - 1));
      dlg.setLabelText(TranslateQText(QStringLiteral("Нарезание зубьев колеса: положение %1 из %2"))
                           .arg(int(progress.done))
                           .arg(total));
    } else {
      dlg.setValue(0);
    }
  });
  poll.start(50);
  loop.exec();
  worker.join();
  dlg.close();
  switch (status) {
    case model::kModelWritten:
      return ModelExportResult::Written;
    case model::kModelCancelled:
      return ModelExportResult::Cancelled;
    case model::kModelWriteFailed:
      if (message) *message = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
      return ModelExportResult::WriteFailed;
    default:
      if (message) *message = TranslateQText(QString::fromUtf8(text));
      return ModelExportResult::Failed;
  }
}

void SaveModelStepClick(QWidget* parent, const model::ModelInputs& inputs, const QString& proposedName) {
  const QString caption = TranslateQText(QStringLiteral("Модель в STEP"));
  QFileDialog dlg(parent, caption);
  dlg.setObjectName(QStringLiteral("SaveStepDialog"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // The filter chooses the part: the assembly, or the worm or the wheel alone.
  const QStringList filters = {TranslateQText(QStringLiteral("Сборка передачи STEP (*.step *.stp)")),
                               TranslateQText(QStringLiteral("Червяк STEP (*.step *.stp)")),
                               TranslateQText(QStringLiteral("Колесо STEP (*.step *.stp)"))};
  dlg.setNameFilters(filters);
  dlg.setDefaultSuffix(QStringLiteral("step"));
  PrepareFileDialog(dlg);
  dlg.setDirectory(UserFileFolder(TheCalcState().DllDir));
  if (!proposedName.isEmpty()) dlg.selectFile(proposedName + QStringLiteral(".step"));
  const QString path = ExecSaveDialog(dlg);
  if (path.isEmpty()) return;
  const int which = filters.indexOf(dlg.selectedNameFilter());
  const model::ModelPart part = which == 1   ? model::ModelPart::Worm
                                : which == 2 ? model::ModelPart::Wheel
                                             : model::ModelPart::Pair;
  QString message;
  const ModelExportResult r = ExportModelStep(parent, TheCalcState().DllDir, inputs, part, path, &message);
  if (r == ModelExportResult::Written || r == ModelExportResult::Cancelled) return;
  if (r == ModelExportResult::WriteFailed)
    QMessageBox::critical(parent, caption, message);
  else
    QMessageBox::warning(parent, caption, message);
}

}  // namespace korvex
