#pragma once
// Allowable stresses of the wheel rim at the design's sliding speed, by the common Russian design
// method for worm gears (Иванов М. Н. «Детали машин»; Дунаев П. Ф., Леликов О. П.
// «Конструирование узлов и деталей машин», section on worm gears):
//
//   group 1 (tin bronzes):  [σ]H = KHL·Cv·k·σв, Cv = 1.66·Vs^-0.352 within 0.80..1.33 (the ends
//                           of the handbook's table of Cv against Vs, see SpeedFactor),
//                           k = 0.9 for a worm of 45 HRC and harder, 0.75 for a softer one,
//                           KHL = (10^7 / NHE)^(1/8) limited to 0.67..1.15
//   group 2 (tin-free bronzes, brasses): [σ]H = 300 − 25·Vs (45 HRC and harder), 250 − 25·Vs
//   group 3 (grey cast irons):           [σ]H = 175 − 35·Vs
//   bending, groups 1 and 2: [σ]F = KFL·(0.25·σт + 0.08·σв); group 3: [σ]F = KFL·0.12·σви,
//                           KFL = (10^6 / NFE)^(1/9) limited to 0.543..1
//   no [σ]H of any group above σв of the material (the laws are fits of a test range; a contact
//   allowable above the ultimate strength is outside it)
//
// with NHE = 60·n2·Lh·Σ(Ti/T)^4·(ti/t), NFE = 60·n2·Lh·Σ(Ti/T)^9·(ti/t) the equivalent load
// cycles of a wheel tooth over the life Lh (hours) at the wheel speed n2 (rev/min) for a duty
// cycle of steps (torque share, time share); a constant load is the one step (1, 1). Without a
// life both life factors are 1. The contact allowables of groups 2 and 3 (a seizure limit) do
// not depend on the life.
//
// Peak loads (PeakLimits): [σ]Hmax = 4·σт (tin bronzes), 2·σт (tin-free bronzes, brasses),
// 1.65·σви (cast irons); [σ]Fmax = 0.8·σт (bronzes, brasses), 0.75·σви (cast irons).
//
// None of these laws, limits and tables could be confirmed against a copy of either book or a
// reproduction of its pages: the pages and tables are therefore not given, and
// docs/strength-method.md (section 7) lists each citation with what was searched.

#include <string>
#include <string_view>
#include <vector>

#include "materials/material_catalogue.h"

namespace korvex {

/// One step of a duty cycle: the torque of the step as a share of the design torque, Ti/T, and
/// the time of the step as a share of the life, ti/t.
struct DutyStep {
  double TorqueShare = 1;
  double TimeShare = 1;
  bool operator==(const DutyStep&) const = default;
};

/// The duty cycle of the pair: a typical mode of ГОСТ 21354 (0 constant load, 1 heavy, 2 medium
/// equiprobable, 3 medium normal, 4 light, 5 extra light) or up to five steps, which then stand
/// in place of the mode.
struct DutyCycle {
  int Mode = 0;
  std::vector<DutyStep> Steps;
  bool operator==(const DutyCycle&) const = default;
};

inline constexpr size_t kMaxDutySteps = 5;

/// The steps as the data file keeps them, "Ti/T:ti/t;..." ("1:0.2;0.6:0.5;0.3:0.3"); a comma
/// reads as a point. Empty text: no steps. A text that is not such a list, more than five steps,
/// a share outside 0 < Ti/T <= 1 or 0 < ti/t <= 1, or time shares that do not add up to 1
/// (within 0.001) give false and a Russian message.
bool ParseDutySteps(std::string_view text, std::vector<DutyStep>& steps, std::string& error);
/// The steps as text, each share with up to 4 decimals and no trailing zeros.
std::string DutyStepsText(const std::vector<DutyStep>& steps);

/// Σ(Ti/T)^4·(ti/t) and Σ(Ti/T)^9·(ti/t) of a duty cycle: the factors of the equivalent load
/// cycles for contact (muH) and bending (muF) of a worm wheel. False for a typical mode other than
/// 0: the handbook factors of modes I..V for worm gears are not held by this module (they could
/// not be confirmed from a source here); give the steps instead.
bool DutyFactors(const DutyCycle& duty, double& muH, double& muF);

/// The life of the pair and what follows from it for the allowable stresses.
struct LifeFactors {
  bool given = false;  ///< a life and a wheel speed were given
  double NHE = 0;      ///< equivalent contact load cycles of a wheel tooth
  double NFE = 0;      ///< equivalent bending load cycles of a wheel tooth
  double KHL = 1;      ///< contact life factor (group 1; 1 for the groups 2 and 3)
  double KFL = 1;      ///< bending life factor
  std::string error;   ///< the duty cycle cannot be used (the factors are then 1)
};

/// The life factors for a life in hours (0: not given) at a wheel speed in rev/min under a duty
/// cycle, for a material of `group`.
LifeFactors LifeFactorsFor(double lifeHours, double wheelSpeed, const DutyCycle& duty, int group);

/// Speed factor Cv of the tin bronzes, group 1 (positive Vs).
double SpeedFactor(double vs);

/// What the allowable stresses depend on besides the material.
struct AllowableConditions {
  double Vs = 0;          ///< sliding speed in the mesh, m/s
  int WormHrc = 0;        ///< worm thread hardness, HRC (HardnessToHrc of HRCHB)
  double LifeHours = 0;   ///< life of the pair, h; 0: not given (KHL = KFL = 1)
  double WheelSpeed = 0;  ///< wheel speed, rev/min (used with a life only)
  DutyCycle Duty{};       ///< duty cycle over the life (a constant load unless given)
};

/// A condition the user must read beside the numbers. Worded at the edge by FindingText.
struct AllowableFinding {
  enum class Code {
    SpeedAboveLimit,   ///< Vs above the material's largest sliding speed: Vs, VsMax
    NoSlidingSpeed,    ///< group 1 needs a positive Vs; [σ]H is not given
    ContactExhausted,  ///< the linear law of group 2 or 3 gives no positive [σ]H at this Vs
  };
  Code code;
  double Vs = 0;
  double VsMax = 0;
  int Group = 0;
};

struct AllowableStresses {
  double SigmaHd = 0;           ///< allowable contact stress, MPa (0 when none can be given)
  double SigmaFd = 0;           ///< allowable bending stress, MPa
  double Cv = 0;                ///< speed factor of group 1 (0 for the other groups)
  double KHL = 1;               ///< contact life factor (group 1)
  double KFL = 1;               ///< bending life factor
  double NHE = 0;               ///< equivalent contact load cycles (0 without a life)
  double NFE = 0;               ///< equivalent bending load cycles (0 without a life)
  bool CappedAtSigmaB = false;  ///< [σ]H was held at σв
  std::vector<AllowableFinding> findings;
};

/// Allowable stresses under the peak load, MPa, by the material group.
struct PeakLimits {
  double SigmaHmax = 0;
  double SigmaFmax = 0;
};
PeakLimits PeakLimitsFor(const RimMaterial& m);

/// Contact and bending life factors for the load cycles of a life at a wheel speed under a
/// constant load; 1 and 1 when either is not positive.
double ContactLifeFactor(double lifeHours, double wheelSpeed);
double BendingLifeFactor(double lifeHours, double wheelSpeed);

/// The allowable stresses of one catalogue material under the given conditions.
AllowableStresses AllowableFor(const RimMaterial& m, const AllowableConditions& c);

/// The finding in Russian (not yet passed through the dictionary).
std::string FindingText(const AllowableFinding& f);

}  // namespace korvex
