// The solid model of the test pairs, timed: the worm, the tooth space (the thread's envelope, or
// the hobbing with the positions used and the time per position) and the sewing of the pitches
// into the wheel, for a few numbers of positions per tooth (0: the envelope). A timed program
// that prints its figures; nothing asserted.
// Run: taskset -c 2 build/bench/korvex_model_bench [STEPS ...]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/geometry_calc.h"
#include "model/model_inputs.h"
#include "model/pair_model.h"
#include "reference_pair.h"

int main(int argc, char** argv) {
  using namespace korvex;
  using testing::GeometryPair;
  std::vector<int> steps;
  for (int i = 1; i < argc; ++i) steps.push_back(std::atoi(argv[i]));
  if (steps.empty()) steps = {0, 1, 3};
  const std::pair<const char*, GeometryPair> pairs[] = {
      {"ZA z1=2 z2=40 m=5 q=10 (reference)", GeometryPair()},
      {"ZA z1=1 z2=32 m=4 x=+0.5", GeometryPair().Threads(1).Teeth(32).Module(4).Shift(0.5)},
      {"ZI z1=4 z2=30 m=3 q=10 x=-0.3",
       GeometryPair().Worm(TTypeWorm::ZI).Threads(4).Teeth(30).Module(3).Quotient(10).Shift(-0.3)},
  };
  std::printf("one core; per tooth 0: the teeth are the thread's envelope\n");
  std::printf("%-36s %9s %10s %9s %11s %14s %9s %9s\n", "pair", "per tooth", "positions", "worm, s",
              "teeth, s", "per position, s", "rim, s", "total, s");
  for (const auto& [name, pair] : pairs) {
    CalcState st = pair.State();
    const model::ModelInputs inputs = model::ModelInputsOf(CalcGeometry(st, AcceptProposedLengths));
    for (int n : steps) {
      model::ModelOptions o;
      o.stepsPerTooth = n;
      const auto t0 = std::chrono::steady_clock::now();
      const model::PairModel m = model::BuildPairModel(inputs, o);
      const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("%-36s %9d %10d %9.2f %11.2f %14.3f %9.2f %9.2f\n", name, m.stepsPerTooth, m.hobbingSteps,
                  m.wormSeconds, m.hobbingSeconds, m.hobbingSeconds / std::max(1, m.hobbingSteps),
                  m.rimSeconds, total);
    }
  }
  return 0;
}
