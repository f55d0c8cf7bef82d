#pragma once
// Allowable stresses of the wheel rim at the design's sliding speed, by the common Russian design
// method for worm gears (Иванов М. Н. «Детали машин»; Дунаев П. Ф., Леликов О. П.
// «Конструирование узлов и деталей машин», section on worm gears):
//
//   group 1 (tin bronzes):  [σ]H = KHL·Cv·k·σв, Cv = 1.66·Vs^-0.352,
//                           k = 0.9 for a worm of 45 HRC and harder, 0.75 for a softer one,
//                           KHL = (10^7 / N)^(1/8) limited to 0.67..1.15
//   group 2 (tin-free bronzes, brasses): [σ]H = 300 − 25·Vs (45 HRC and harder), 250 − 25·Vs
//   group 3 (grey cast irons):           [σ]H = 175 − 35·Vs
//   bending, groups 1 and 2: [σ]F = KFL·(0.25·σт + 0.08·σв); group 3: [σ]F = KFL·0.12·σви,
//                           KFL = (10^6 / N)^(1/9) limited to 0.543..1
//
// with N = 60·n2·Lh the load cycles of a wheel tooth over the life Lh (hours) at the wheel speed
// n2 (rev/min), constant load. Without a life both life factors are 1.

#include <string>
#include <vector>

#include "materials/material_catalogue.h"

namespace korvex {

/// What the allowable stresses depend on besides the material.
struct AllowableConditions {
  double Vs = 0;          ///< sliding speed in the mesh, m/s
  int WormHrc = 0;        ///< worm thread hardness, HRC (HardnessToHrc of HRCHB)
  double LifeHours = 0;   ///< life of the pair, h; 0: not given (KHL = KFL = 1)
  double WheelSpeed = 0;  ///< wheel speed, rev/min (used with a life only)
};

/// A condition the user must read beside the numbers. Worded at the edge by FindingText.
struct AllowableFinding {
  enum class Code {
    SpeedAboveLimit,   ///< Vs above the group's largest sliding speed: Vs, VsMax
    NoSlidingSpeed,    ///< group 1 needs a positive Vs; [σ]H is not given
    ContactExhausted,  ///< the linear law of group 2 or 3 gives no positive [σ]H at this Vs
  };
  Code code;
  double Vs = 0;
  double VsMax = 0;
  int Group = 0;
};

struct AllowableStresses {
  double SigmaHd = 0;  ///< allowable contact stress, MPa (0 when none can be given)
  double SigmaFd = 0;  ///< allowable bending stress, MPa
  double Cv = 0;       ///< speed factor of group 1 (0 for the other groups)
  double KHL = 1;      ///< contact life factor (group 1)
  double KFL = 1;      ///< bending life factor
  std::vector<AllowableFinding> findings;
};

/// Contact and bending life factors for the load cycles of a life at a wheel speed; 1 and 1
/// when either is not positive.
double ContactLifeFactor(double lifeHours, double wheelSpeed);
double BendingLifeFactor(double lifeHours, double wheelSpeed);

/// The allowable stresses of one catalogue material under the given conditions.
AllowableStresses AllowableFor(const RimMaterial& m, const AllowableConditions& c);

/// The finding in Russian (not yet passed through the dictionary).
std::string FindingText(const AllowableFinding& f);

}  // namespace korvex
