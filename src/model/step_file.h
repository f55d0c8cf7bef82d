#pragma once
// The solids of a worm pair in a STEP file (AP214, millimetres): the pair as one assembly of two
// parts placed at the centre distance, or one part alone in its own frame. The file is written
// whole into a temporary file, then put in place of the destination in one checked step, so a
// failed export leaves the old file as it was.

#include <string>

#include "model/model_inputs.h"
#include "model/pair_model.h"

namespace korvex::model {

/// The STEP text of `part` of the model. Throws ModelError.
std::string StepText(const PairModel& m, const ModelInputs& s, ModelPart part);

/// Writes `part` of the model as the STEP file `path` (replaced only when complete). Throws
/// ModelError when the kernel cannot write it, WriteError when the file cannot be replaced.
void WriteStepFile(const PairModel& m, const ModelInputs& s, ModelPart part, const std::string& path);

/// Writes `part` of the model tessellated (chordal deviation `deflection` mm) as a binary STL
/// file `path`, in the frame the STEP file gives it (replaced only when complete).
void WriteStlFile(const PairModel& m, const ModelInputs& s, ModelPart part, const std::string& path,
                  double deflection = 0.05);

}  // namespace korvex::model
