#pragma once
// What the solid model of a worm pair is built from: the numbers of a completed geometric
// calculation, in a plain record that crosses the boundary of the model library (the report
// window loads it at run time) without a C++ type of the core. Lengths in mm, angles in degrees.

#include <cstdint>

#include "geometry/geometry_calc.h"

namespace korvex::model {

/// The parts a STEP file can hold.
enum class ModelPart : int32_t { Pair = 0, Worm = 1, Wheel = 2 };

/// Default number of hobbing positions per tooth pitch of the wheel: 0, the teeth are the exact
/// envelope of the thread, computed point by point; 1 to 200, the teeth are cut by boolean
/// subtractions of the thread at that many positions per tooth (slower, with ridges between them).
inline constexpr int kDefaultStepsPerTooth = 0;

/// The geometry of the pair as the model needs it (a plain record, no pointers).
struct ModelInputs {
  int32_t Z1 = 0, Z2 = 0;
  int32_t TypeWorm = 0;  ///< TTypeWorm as its number
  double M = 0, Q = 0, X = 0, Alfx = 0, Ha = 0, S = 0, C1 = 0, C2 = 0;
  double Aw = 0, D1 = 0, Da1 = 0, Df1 = 0, D2 = 0, Da2 = 0, Dam2 = 0, Ra2 = 0, Rf2 = 0;
  double B1 = 0, B2 = 0, P1 = 0, Pz1 = 0;
};

inline ModelInputs ModelInputsOf(const GeomResult& g) {
  ModelInputs s;
  s.Z1 = g.Z1;
  s.Z2 = g.Z2;
  s.TypeWorm = static_cast<int32_t>(g.TypeWorm);
  s.M = g.M;
  s.Q = g.Q;
  s.X = g.X;
  s.Alfx = g.Alfx;
  s.Ha = g.Ha;
  s.S = g.S;
  s.C1 = g.C1;
  s.C2 = g.C2;
  s.Aw = g.Aw;
  s.D1 = g.D1;
  s.Da1 = g.Da1;
  s.Df1 = g.Df1;
  s.D2 = g.D2;
  s.Da2 = g.Da2;
  s.Dam2 = g.Dam2;
  s.Ra2 = g.Ra2;
  s.Rf2 = g.Rf2;
  s.B1 = g.B1;
  s.B2 = g.B2;
  s.P1 = g.P1;
  s.Pz1 = g.Pz1;
  return s;
}

/// Whether the model's thread is the exact axial profile of the worm type. Only the ZA profile
/// (straight-sided in the axial section) is built; the other types are modelled with it.
inline bool ExactWormProfile(int32_t typeWorm) { return typeWorm == static_cast<int32_t>(TTypeWorm::ZA); }

}  // namespace korvex::model
