#pragma once
// The one record of everything more than one window reads or writes: the initial data of the
// three calculations, the results a later calculation takes from an earlier one, the stage
// reached and the module-wide settings. Exactly one instance lives as long as the module.
// Texts are UTF-8 in memory. Lengths in mm, angles in decimal degrees unless stated.

#include <cstdint>
#include <string>

#include "data/gear_types.h"
#include "data/material_exchange.h"

namespace korvex {

enum class TVariantCalc : uint8_t { vcX = 0, vcAw = 1 };

/// A parsed accuracy designation such as "8-7-6-Ba".
struct AccuracyGrade {
  int16_t KinematicDegree = 0;     ///< 3..12
  int16_t SmoothnessDegree = 0;    ///< 3..12
  int16_t ContactDegree = 0;       ///< 3..12
  char MatingType = '\0';          ///< A B C D E H
  char ClearanceTolerance = '\0';  ///< h d c b a x y z
  bool operator==(const AccuracyGrade&) const = default;
};

struct CalcState {
  // --- module-wide ---
  std::string DllDir;                            ///< module directory, with a trailing separator
  TVariantCalc VariantCalc = TVariantCalc::vcX;  ///< vcX: X given, Aw computed; vcAw: the reverse
  TTypeWorm TypeWorm = TTypeWorm::ZA;
  TTypeMach TypeMach = TTypeMach::tmToch;
  bool VariantPending = false;     ///< the variant dialog runs before the geometry window
  std::string DataFileName;        ///< current input-data file
  std::string DegreeOfAccuracy_1;  ///< worm accuracy as typed, trimmed ("7-C")
  std::string DegreeOfAccuracy_2;  ///< wheel accuracy as typed, trimmed
  AccuracyGrade AccuracyWorm;
  AccuracyGrade AccuracyWheel;
  std::string TypeWormText;   ///< "ZA ", "ZI ", "ZN1", ... (three characters)
  std::string TypeMachining;  ///< translated machining text ("точение", ...)
  std::string SubjectCalc;    ///< subject text, lines separated by CRLF
  bool FieldLoading = false;  ///< set while fields are filled or a data file is read/written
  MaterialExchange Material;  ///< the picker exchange; no reset clears it (PickerUsed, PickedText)

  // --- geometry inputs ---
  double M = 0;     ///< module, mm
  double Q = 0;     ///< diameter quotient
  double Alfx = 0;  ///< profile angle, degrees
  double Ha = 0;    ///< addendum coefficient
  double S = 0;     ///< design thread thickness coefficient
  double C2 = 0;    ///< radial clearance coefficient at the wheel root
  double Rof1 = 0;  ///< fillet radius coefficient at the profile boundary point
  double Aw = 0;    ///< centre distance, mm (input for vcAw, result for vcX)
  double X = 0;     ///< shift coefficient (input for vcX, result for vcAw)
  int Z1 = 0;       ///< worm threads
  int Z2 = 0;       ///< wheel teeth

  // --- geometry results shared with later calculations ---
  double B1 = 0;      ///< threaded length of the worm, mm
  double B2 = 0;      ///< rim width of the wheel, mm
  double U = 0;       ///< gear ratio
  double D1 = 0;      ///< worm reference diameter, mm
  double D2 = 0;      ///< wheel reference diameter, mm
  double Dw1 = 0;     ///< worm working diameter, mm
  double V = 0;       ///< lead angle on the reference cylinder, degrees
  double Vw = 0;      ///< lead angle on the working cylinder, degrees
  double Fi2 = 0;     ///< half-angle of the wheel rim width, degrees
  int CalcStage = 0;  ///< 0 none, 1 geometry, 2 strength, 3 thermal

  // --- strength ---
  double Th = 0;            ///< design load (torque), N*m
  double NVed = 0;          ///< worm speed, rev/min
  int Mater_Group = 0;      ///< wheel-rim material group 1..3
  std::string Mater_Gears;  ///< wheel-rim material name
  double Sigma_Hd = 0;      ///< allowable contact stress, MPa
  double Sigma_Fd = 0;      ///< allowable bending stress, MPa
  int HRCHB = 0;            ///< worm flank hardness, HRC or HB
  int Hrc = 0;              ///< the same as HRC, derived by the strength calculation
  // Service life, duty cycle and peak load, beside the design load; 0 or empty: not given (the
  // life factors are then 1 and the peak check is not made).
  double LifeHours = 0;   ///< required life Lh, h
  int DutyMode = 0;       ///< typical load mode 0..5 (0: constant load)
  std::string DutySteps;  ///< duty cycle as steps "Ti/T:ti/t;...", in place of the mode when given
  double PeakRatio = 0;   ///< peak torque over the design torque, Tpk/T

  // --- thermal ---
  TTypeCooling Type_Cooling = TTypeCooling::thWithoutArtificialCooling;
  std::string Type_CoolingText;                                  ///< translated mode text
  double Ssv = 0;                                                ///< free cooling surface of the housing, m2
  double Kt = 0;                                                 ///< heat-transfer coefficient, W/(m2*degC)
  double Kpd_Op = 0;                                             ///< bearing efficiency
  std::string Mark_Oil;                                          ///< oil grade
  double Vt50 = 0;                                               ///< viscosity at 50 degC, mm2/s
  double Vt100 = 0;                                              ///< viscosity at 100 degC, mm2/s
  double rVt50 = 0;                                              ///< catalogue viscosity at 50 degC
  double rVt100 = 0;                                             ///< catalogue viscosity at 100 degC
  double RecVt50 = 0;                                            ///< recommended viscosity at 50 degC
  double KoefA = 0, KoefB = 0, KoefC = 0, KoefD = 0, KoefE = 0;  ///< catalogue oil law, scaled
  double T0 = 0;                                                 ///< ambient air temperature, degC
  double Gr = 0;                                                 ///< mass of the gear unit, kg
  double Gm = 0;                                                 ///< mass of the oil, kg
  double SVent = 0;                                              ///< fan-blown part of the surface, m2
  double DVent = 0;     ///< fan diameter, mm; 0 = thermal data not set up yet
  double WormSpan = 0;  ///< span between the worm's bearings, mm; 0: the proposal (wheel's outer diameter)
};

/// The module's one state. Lives from load to unload.
CalcState& TheCalcState();

/// Prepares strength and thermal data for a new calculation and clears the subject text;
/// CalcStage = 0. Geometry inputs, variant, accuracy, Hrc, RecVt50, KoefA..E stay.
void ResetCalcState(CalcState& st);

/// What the main window's creation does to the state: vcX, variant pending, default data-file
/// name, then ResetCalcState.
void PrepareStateForNewRun(CalcState& st);

/// Sets FieldLoading for the lifetime of the guard and clears it on every exit path.
class FieldLoadingGuard {
 public:
  explicit FieldLoadingGuard(CalcState& st) : st_(st) { st_.FieldLoading = true; }
  ~FieldLoadingGuard() { st_.FieldLoading = false; }
  FieldLoadingGuard(const FieldLoadingGuard&) = delete;
  FieldLoadingGuard& operator=(const FieldLoadingGuard&) = delete;

 private:
  CalcState& st_;
};

}  // namespace korvex
