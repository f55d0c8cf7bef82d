#pragma once
// The reference worm pairs the tests and the benchmarks share. Each function gives the inputs
// its calculation needs and nothing more; a test adds what its case is about.

#include <string>

#include "data/calc_state.h"
#include "data/gear_types.h"
#include "support/degmath.h"

namespace korvex::testing {

/// Geometry inputs of the reference pair: ZA worm, Z1 = 2, Z2 = 40, m = 5 mm, q = 10, profile
/// angle 20 deg, addendum coefficient 1, thread thickness coefficient 1.571 (pi/2), radial
/// clearance coefficient 0.2, fillet radius coefficient 0.3. No folder is set: the caller's
/// DllDir decides whether a roller table is found.
inline CalcState ReferenceGeometryInputs() {
  CalcState st;
  st.Z1 = 2;
  st.Z2 = 40;
  st.M = 5;
  st.Q = 10;
  st.Alfx = 20;
  st.Ha = 1;
  st.S = 1.571;
  st.C2 = 0.2;
  st.Rof1 = 0.3;
  st.TypeWormText = "ZA ";
  return st;
}

/// Geometry inputs built from the reference pair by naming what a case changes, for example
/// GeometryPair().Threads(4).Teeth(50).Module(6.3).Quotient(12.5).CentreDistance(200).Worm(TTypeWorm::ZI).
class GeometryPair {
 public:
  GeometryPair() : st_(ReferenceGeometryInputs()) {}
  GeometryPair& Threads(int z1) { return Set(st_.Z1, z1); }
  GeometryPair& Teeth(int z2) { return Set(st_.Z2, z2); }
  GeometryPair& Module(double m) { return Set(st_.M, m); }
  GeometryPair& Quotient(double q) { return Set(st_.Q, q); }
  /// Calculated by the shift coefficient (the variant vcX).
  GeometryPair& Shift(double x) {
    st_.VariantCalc = TVariantCalc::vcX;
    return Set(st_.X, x);
  }
  /// Calculated by the centre distance in mm (the variant vcAw).
  GeometryPair& CentreDistance(double aw) {
    st_.VariantCalc = TVariantCalc::vcAw;
    return Set(st_.Aw, aw);
  }
  GeometryPair& ProfileAngle(double alfx) { return Set(st_.Alfx, alfx); }
  GeometryPair& Thickness(double s) { return Set(st_.S, s); }
  GeometryPair& Clearance(double c2) { return Set(st_.C2, c2); }
  GeometryPair& Fillet(double rof1) { return Set(st_.Rof1, rof1); }
  /// The worm type with its text as the state holds it.
  GeometryPair& Worm(TTypeWorm type) {
    st_.TypeWorm = type;
    st_.TypeWormText = std::string(kWormTypes[size_t(type)].Text);
    return *this;
  }
  /// The module folder, where a roller table is looked for.
  GeometryPair& Folder(const std::string& dir) { return Set(st_.DllDir, dir); }
  CalcState State() const { return st_; }
  operator CalcState() const { return st_; }

 private:
  template <class T, class V>
  GeometryPair& Set(T& field, const V& value) {
    field = value;
    return *this;
  }
  CalcState st_;
};

/// Strength inputs of the reference pair: Z1 = 2, Z2 = 40, m = 5, q = 10, no shift (d2 = 200,
/// dw1 = 50, lead angle atan(2/10)), half wrap angle 50 deg, 500 N*m at 1500 rev/min, worm
/// accuracy 7, group 1, allowable stresses 200 and 70 MPa, worm hardness 45 HRC.
inline CalcState ReferenceStrengthPair() {
  CalcState st;
  st.Z1 = 2;
  st.Z2 = 40;
  st.M = 5;
  st.Q = 10;
  st.D2 = 200;
  st.Dw1 = 50;
  st.V = st.Vw = ArcTanDeg(2.0 / 10.0);
  st.Fi2 = 50;
  st.Th = 500;
  st.NVed = 1500;
  st.AccuracyWorm.KinematicDegree = 7;
  st.Mater_Group = 1;
  st.Sigma_Hd = 200;
  st.Sigma_Fd = 70;
  st.HRCHB = 45;
  return st;
}

/// Thermal inputs of the reference pair of reference_thermal.py: module 8, Z1 = 2, q = 10,
/// Z2 = 40 (dw1 = 80 mm, lead angle 11.3099 deg), 1000 N*m at 1450 rev/min, ratio 20, worm
/// length 100 mm, tin bronze rim (group 1) on a hardened worm (50 HRC), gear unit 120 kg with
/// 6 kg of oil. The oil and the cooling data are the caller's.
inline CalcState ReferenceThermalPair() {
  CalcState st;
  st.Dw1 = 80;
  st.Vw = 11.309932474020215;
  st.NVed = 1450;
  st.Th = 1000;
  st.U = 20;
  st.B1 = 100;
  st.Mater_Group = 1;
  st.Hrc = 50;
  st.Gr = 120;
  st.Gm = 6;
  return st;
}

}  // namespace korvex::testing
