#pragma once
// The worm pair as solids (OpenCASCADE): the worm with its threads, the wheel with its throated
// rim and its teeth cut by the worm in the relative motion of the pair (virtual hobbing), and the
// placement of the worm at the centre distance with crossed axes.
//
// Frames: each part is built in its own frame, its axis on Z through the origin and its
// mid-plane at Z = 0. In the pair the wheel keeps its frame; the worm's axis runs along X at
// Y = Aw, Z = 0, so the worm's thread at its phase 0 faces the wheel's tooth space on +Y.
// The thread is right-hand. Lengths in mm.

#include <TopoDS_Shape.hxx>
#include <functional>
#include <gp_Trsf.hxx>
#include <stdexcept>
#include <string>

#include "model/model_inputs.h"

namespace korvex::model {

/// What the caller chooses.
struct ModelOptions {
  int stepsPerTooth = kDefaultStepsPerTooth;  ///< hobbing positions while the wheel turns one tooth
  double boreDiameter = 0;                    ///< hub bore, mm; 0: the default (BoreDiameter)
  bool wheel = true;                          ///< false: the worm alone (no hobbing)
};

/// Told after each hobbing position: positions done, positions in all. False cancels the build.
using ModelProgress = std::function<bool(int done, int total)>;

/// Thrown when the kernel cannot build a solid, or the inputs cannot make one (a message in
/// Russian for the user); ModelCancelled when the progress callback asked to stop.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class ModelCancelled : public std::runtime_error {
 public:
  ModelCancelled() : std::runtime_error("cancelled") {}
};

struct PairModel {
  TopoDS_Shape worm;      ///< in its own frame
  TopoDS_Shape wheel;     ///< in its own frame (which is the pair's frame)
  std::string wormName;   ///< "Червяк ZA m5 z1=2", with the note when the ZA profile stands in
  std::string wheelName;  ///< "Колесо червячное m5 z2=40"
  bool exactProfile = true;
  int stepsPerTooth = 0;  ///< hobbing positions per tooth pitch
  int hobbingSteps = 0;   ///< hobbing positions cut in all
  double boreDiameter = 0;
  double wormSeconds = 0;     ///< time of the worm
  double hobbingSeconds = 0;  ///< time of the cuts
  double rimSeconds = 0;      ///< time of sewing the pitches into the wheel
};

/// The default hub bore: a quarter of the wheel's reference diameter, in whole mm. It is a
/// placeholder of the model (the shaft is not designed here), stated as such.
double BoreDiameter(const ModelInputs& s);

/// Why the inputs cannot be modelled (empty: they can): a Russian sentence.
std::string ModelInputsProblem(const ModelInputs& s, const ModelOptions& o);

/// The worm alone in its frame (at rotation 0).
TopoDS_Shape BuildWorm(const ModelInputs& s);
/// The whole model. Throws ModelError, ModelCancelled.
PairModel BuildPairModel(const ModelInputs& s, const ModelOptions& o, const ModelProgress& progress = {});

/// The worm's frame into the pair's frame with the worm turned by `wormAngle` radians about its
/// own axis.
gp_Trsf WormPlacement(const ModelInputs& s, double wormAngle = 0);
/// The wheel's turn that goes with the worm's turn `wormAngle` (radians) in mesh.
double WheelAngleFor(const ModelInputs& s, double wormAngle);

}  // namespace korvex::model
