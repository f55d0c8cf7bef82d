#pragma once
// Stiffness of the worm shaft: the deflection of the worm in the middle of its bearing span under
// the mesh forces, against the handbook's allowance. The worm is a beam on two supports with the
// resultant of the worm's tangential force Ft1 and the radial force Fr at mid-span:
//
//   f = l^3·sqrt(Ft1^2 + Fr^2) / (48·E·Jпр),   Jпр = π·df1^4/64·(0.375 + 0.625·da1/df1)
//
// (the reduced moment of inertia of the threaded section, between the root and the tip circle),
// E = 2.1·10^5 MPa for steel, against [f] = (0.005…0.01)·m. Source: Дунаев П. Ф., Леликов О. П.
// «Конструирование узлов и деталей машин», the check of the worm shaft for stiffness in the
// section on worm gears; Иванов М. Н. «Детали машин», the same check. The span l is the distance
// between the worm's bearings; the same handbooks propose l ≈ daм2, about the outer diameter of
// the wheel, when the housing is not yet drawn. Not confirmed against a copy of either book
// (docs/strength-method.md, section 7).

namespace korvex {

/// Modulus of elasticity of the worm's steel, MPa (the handbooks' 2.1·10^5).
inline constexpr double kWormSteelModulus = 2.1e5;

/// Allowed deflection as a share of the module: the handbooks give [f] = (0.005…0.01)·m; the
/// module takes the strict end, 0.005·m, for a hardened worm (45 HRC and harder: ground threads,
/// a close mesh needed) and 0.01·m for a softer, through-hardened one. The split by the heat
/// treatment is this module's reading of the range, which the handbooks give without it.
inline constexpr double kDeflectionShareHardened = 0.005;
inline constexpr double kDeflectionShareSoft = 0.01;
inline constexpr int kHardenedWormHrc = 45;

/// The handbook's proposal for the span between the worm's bearings, mm: the outer diameter of
/// the wheel daм2.
inline double ProposedWormSpan(double dam2) { return dam2; }

/// [f], mm, for the module m (mm) and the worm's hardness in HRC.
double WormDeflectionLimit(double m, int wormHrc);

/// Reduced moment of inertia of the worm's threaded section, mm^4.
double WormReducedInertia(double df1, double da1);

struct WormStiffnessResult {
  double Span = 0;        ///< l, mm
  double Jpr = 0;         ///< reduced moment of inertia, mm^4
  double Deflection = 0;  ///< f, mm
  double Limit = 0;       ///< [f], mm
  bool valid = false;     ///< every input positive and every value finite
};

/// The check for a span l (mm), the worm's root and tip diameters (mm), the forces Ft1 and Fr (N),
/// the module (mm) and the worm's hardness (HRC). Not valid when an input is not positive (the
/// forces may be 0) or a value is not finite.
WormStiffnessResult WormShaftStiffness(double span, double df1, double da1, double ft1, double fr, double m,
                                       int wormHrc);

/// The worm is stiff enough: f <= [f].
inline bool WormStiffnessMet(const WormStiffnessResult& w) { return w.valid && w.Deflection <= w.Limit; }

}  // namespace korvex
