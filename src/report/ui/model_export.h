#pragma once
// "Модель в STEP" of the geometry report window: the solid model of the pair built by
// KorvexModel.so, which is loaded from the module's folder only now, on a thread of its own
// while a progress window shows how far it is and lets the user stop it. The STEP file is put in
// place only when it is complete.

#include <QString>

#include "model/model_plugin.h"

class QWidget;

namespace korvex {

/// How an export ended.
enum class ModelExportResult { Written, Cancelled, NoLibrary, Failed, WriteFailed };

/// Builds the model of `inputs` with KorvexModel.so from `moduleDir` and writes `part` as the STEP
/// file `path`, showing the progress window over `parent` once the build takes longer than a
/// moment. `message` receives the reason of a failure (in the user's words).
ModelExportResult ExportModelStep(QWidget* parent, const std::string& moduleDir,
                                  const model::ModelInputs& inputs, model::ModelPart part,
                                  const QString& path, QString* message,
                                  int stepsPerTooth = model::kDefaultStepsPerTooth);

/// The whole tool item: asks for the file (and with its filter the part), exports, reports a
/// failure in a message box.
void SaveModelStepClick(QWidget* parent, const model::ModelInputs& inputs, const QString& proposedName);

}  // namespace korvex
