#pragma once
// The entry point of KorvexModel.so, the solid model behind a C interface: the report window
// loads the library from the module's folder only when the user asks for a STEP file, so the
// module itself links no CAD kernel. No OpenCASCADE type crosses it.

#include <cstddef>
#include <cstdint>

#include "model/model_inputs.h"

namespace korvex::model {

/// File name (without the platform's extension) and the entry point's name.
inline constexpr const char* kModelLibraryName = "KorvexModel";
inline constexpr const char* kModelEntryName = "KorvexModel_WriteStep";

/// What to write.
struct ModelRequest {
  ModelInputs inputs;
  int32_t part = 0;  ///< ModelPart
  int32_t stepsPerTooth = kDefaultStepsPerTooth;
  double boreDiameter = 0;  ///< 0: the default
};

/// Told after each step of the build: steps done, steps in all; returns 0 to cancel.
using ModelProgressFn = int (*)(void* user, int32_t done, int32_t total);

/// The outcome of the entry point.
enum ModelStatus : int32_t {
  kModelWritten = 0,
  kModelFailed = 1,
  kModelCancelled = 2,
  kModelWriteFailed = 3
};

/// Builds the model and writes the STEP file `path` (UTF-8, replaced only when complete). On
/// kModelFailed `message` (UTF-8, of `messageSize` bytes with its terminating zero) says why.
using ModelEntryFn = int32_t (*)(const ModelRequest* request, const char* path, ModelProgressFn progress,
                                 void* user, char* message, size_t messageSize);

}  // namespace korvex::model
