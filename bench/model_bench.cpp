// The solid model of the reference pair, timed: the worm, the hobbing of one tooth pitch (the
// positions used and the time per position) and the sewing of the pitches into the wheel, for a
// few numbers of positions per tooth. A timed program that prints its figures; nothing asserted.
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
  std::vector<int> steps;
  for (int i = 1; i < argc; ++i) steps.push_back(std::atoi(argv[i]));
  if (steps.empty()) steps = {0, 1, 3};
  CalcState st = testing::ReferenceGeometryInputs();
  const model::ModelInputs inputs = model::ModelInputsOf(CalcGeometry(st, AcceptProposedLengths));
  std::printf("reference pair ZA z1=2 z2=40 m=5 q=10, one core\n");
  std::printf("%8s %10s %9s %11s %14s %9s %9s\n", "per tooth", "positions", "worm, s", "hobbing, s",
              "per position, s", "rim, s", "total, s");
  for (int n : steps) {
    model::ModelOptions o;
    o.stepsPerTooth = n;
    const auto t0 = std::chrono::steady_clock::now();
    const model::PairModel m = model::BuildPairModel(inputs, o);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%8d %10d %9.2f %11.2f %14.3f %9.2f %9.2f\n", n, m.hobbingSteps, m.wormSeconds,
                m.hobbingSeconds, m.hobbingSeconds / std::max(1, m.hobbingSteps), m.rimSeconds, total);
  }
  return 0;
}
