// KorvexModel.so: builds the model of the pair and writes it as STEP, for the report window.

#include "model/model_plugin.h"

#include <cstring>
#include <exception>
#include <string>

#include "model/pair_model.h"
#include "model/step_file.h"
#include "support/errors.h"

namespace {

void Tell(char* message, size_t size, const std::string& text) {
  if (!message || size == 0) return;
  std::strncpy(message, text.c_str(), size - 1);
  message[size - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t KorvexModel_WriteStep(
    const korvex::model::ModelRequest* request, const char* path, korvex::model::ModelProgressFn progress,
    void* user, char* message, size_t messageSize) {
  using namespace korvex::model;
  if (!request || !path) return kModelFailed;
  try {
    ModelOptions o;
    o.stepsPerTooth = request->stepsPerTooth;
    o.boreDiameter = request->boreDiameter;
    o.wheel = request->part != static_cast<int32_t>(ModelPart::Worm);
    const PairModel m = BuildPairModel(request->inputs, o, [&](int done, int total) {
      return !progress || progress(user, done, total) != 0;
    });
    WriteStepFile(m, request->inputs, static_cast<ModelPart>(request->part), path);
    return kModelWritten;
  } catch (const ModelCancelled&) {
    return kModelCancelled;
  } catch (const korvex::WriteError& e) {
    Tell(message, messageSize, e.what());
    return kModelWriteFailed;
  } catch (const std::exception& e) {
    Tell(message, messageSize, e.what());
    return kModelFailed;
  } catch (...) {
    Tell(message, messageSize, "Неизвестная ошибка построения модели");
    return kModelFailed;
  }
}
