#pragma once
// The design search: from the load, the worm speed and the required ratio to a ranked list of
// standard worm pairs that pass the geometry, the strength check and the thermal check. Every
// pair of the standard space (modules of the geometry page's list, the quotient series of each
// module, Z1 = 1, 2, 4, the wheel teeth within the ratio tolerance, the standard centre
// distances) is entered as the engineer would type it: a new calculation by centre distance,
// the proposed lengths confirmed, the strength inputs, the thermal window's defaults with the
// catalogue oil it chooses. Each pair runs through the calculation sequence (CalcSession) with
// the catalogues read once per search.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/calc_state.h"
#include "geometry/geometry_inputs.h"
#include "geometry/quotient_series.h"
#include "materials/allowable_stress.h"
#include "materials/material_catalogue.h"
#include "session/calc_session.h"

namespace korvex {

/// File name of the standard centre-distance series in the module's directory.
inline constexpr const char* kCentreDistanceTable = "gear_aw.dbf";

/// Oil temperature the thermal sheet judges by, degC.
inline constexpr double kDesignOilLimit = 90;

/// The largest sliding speed a material group is used for, m/s: tin bronzes 25, tin-free
/// bronzes and brasses 5, grey cast irons 2 (Dunaev, Lelikov, "Конструирование узлов и деталей
/// машин", table of wheel-rim materials: the largest of the group's grades; a catalogue row
/// carries its own grade's limit). 0 for a group outside 1..3.
double GroupSlidingLimit(int group);

/// The rim material as the strength window takes it: group, allowable stresses, name.
struct DesignMaterial {
  int group = 1;       ///< 1..3
  double sigmaHd = 0;  ///< allowable contact stress, MPa
  double sigmaFd = 0;  ///< allowable bending stress, MPa
  double vsMax = 0;    ///< largest sliding speed it is used for, m/s; 0: the group's limit
  std::string name;    ///< Mater_Gears (may be empty)
};

/// A material whose allowable stresses depend on the sliding speed (a material catalogue):
/// asked with each pair's sliding speed in m/s, it gives the material at that speed.
using MaterialAtSpeed = std::function<DesignMaterial(double vs)>;

/// What the engineer asks for.
struct DesignInputs {
  double torque = 0;           ///< design torque on the wheel, N*m (used when power is 0)
  double power = 0;            ///< power on the wheel, kW; > 0: the torque of each pair follows
                               ///< from its wheel speed, 9550 * P * Z2 / (Z1 * n1)
  double speed = 0;            ///< worm speed, rev/min
  double ratio = 0;            ///< required gear ratio
  double ratioTolerance = 4;   ///< allowed deviation of Z2/Z1 from the ratio, percent
  DesignMaterial material;     ///< the material typed (group and allowable stresses)
  MaterialAtSpeed materialAt;  ///< when set, the material at each pair's sliding speed instead
  /// When set, a row of the rim-material catalogue in place of both: its group, name and largest
  /// sliding speed, and its allowable stresses at each pair's sliding speed and wheel speed for
  /// the worm hardness with the life factors of `lifeHours` and `duty`, as a pick of the row in
  /// the strength window gives them (CatalogueMaterialAt).
  std::optional<RimMaterial> catalogue;
  double lifeHours = 0;  ///< required life of the pair, h; 0: not given (life factors 1)
  DutyCycle duty;        ///< duty cycle over the life (a constant load unless given)
  /// Peak torque over the design torque, Tpk/T; 0: not given. Checked against the limits of a
  /// catalogue row's group (typed allowables give no limit: the check needs the material).
  double peakRatio = 0;
  int hardness = 45;  ///< worm flank hardness, HRC (<= 100) or HB
  TTypeWorm wormType = TTypeWorm::ZA;
  std::string accuracy = "7-C";  ///< accuracy of worm and wheel
  bool fan = false;              ///< a fan on the worm shaft
  size_t top = 10;               ///< how many pairs the answer keeps (0: all)

  // --- restrictions of the space (tests, a narrower study); empty or 0 means none ---
  std::vector<double> modules;  ///< only these modules of the list
  double awMax = 0;             ///< only centre distances up to this, mm
};

/// What is wrong with the inputs, in words for the user; empty when they can be searched.
std::vector<std::string> DesignInputProblems(const DesignInputs& in);

/// One standard centre distance.
struct CentreDistance {
  double Aw = 0;  ///< mm
  int row = 1;    ///< 1: first row (preferred), 2: second row
};
/// The series from its table in the module's directory; `error` names a table that cannot be
/// read ("Cannot open file ...").
struct CentreDistanceSeries {
  std::vector<CentreDistance> values;
  std::string error;
};
CentreDistanceSeries LoadCentreDistances(const std::string& dllDir);

/// The quotients of the row offered for a module, in the row's order.
std::vector<SeriesQuotient> QuotientsFor(double module);

/// One point of the space: the pair as it is typed in.
struct DesignPoint {
  int moduleItem = 0;  ///< item of the module list
  double M = 0;
  SeriesQuotient quotient;
  int Z1 = 0;
  int Z2 = 0;
  CentreDistance aw;
  double X = 0;  ///< Aw/M - (Z2 + Q)/2
};
/// The catalogue row of `in` (in.catalogue) at a pair's sliding speed `vs`: the row's group,
/// name and largest sliding speed with AllowableFor at vs, the worm hardness in HRC, the life
/// and duty cycle of the request and the pair's wheel speed n1 * Z1 / Z2.
DesignMaterial CatalogueMaterialAt(const DesignInputs& in, const DesignPoint& p, double vs);

/// Every point of the space, in the order the search visits them: modules, quotients, Z1, Z2,
/// centre distances, kept when -1 <= X <= 1.
std::vector<DesignPoint> DesignSpace(const DesignInputs& in, const std::vector<CentreDistance>& series);

/// Why a pair fails, by the first limit it does not meet, in the order they are checked.
enum class DesignReject : int {
  Geometry,        ///< the geometric calculation stopped
  Undercut,        ///< undercut of the wheel teeth
  PointedTeeth,    ///< pointed wheel teeth
  ContactRatio,    ///< contact ratio below its limit
  SlidingSpeed,    ///< sliding speed above the material's limit
  Strength,        ///< the strength check stopped
  ContactStress,   ///< contact safety ratio below 1
  BendingStress,   ///< bending safety ratio below 1
  Thermal,         ///< the thermal check stopped
  OilTemperature,  ///< oil temperature above 90 degC
  PeakContact,     ///< contact stress under the peak load above the material's limit
  PeakBending,     ///< bending stress under the peak load above the material's limit
  WormStiffness,   ///< the worm shaft deflects more than allowed (span: the proposal)
};
inline constexpr size_t kDesignRejectCount = 13;
/// The reason's name in the JSON ("ContactStress") and in the listing ("контактная прочность").
const char* DesignRejectName(DesignReject r);
const char* DesignRejectText(DesignReject r);

/// One pair with its values.
struct DesignCandidate {
  DesignPoint point;
  /// Module and quotient of the first preference (every module of the list belongs to the
  /// first row of the module series, so the quotient decides); the centre distance's row is
  /// point.aw.row.
  bool preferred = false;
  double U = 0;
  std::string TypeWorm;  ///< "ZA"
  double B1 = 0, B2 = 0;
  double Th = 0;            ///< design torque on the wheel, N*m
  DesignMaterial material;  ///< the material the pair was checked with
  double Vs = 0, Sigma_H = 0, KHSave = 0, Sigma_F = 0, KFSave = 0;
  double Kpd = 0, Tr = 0;
  std::string Oil;
  double SigmaHmax = 0, SigmaFmax = 0;  ///< under the peak load, MPa (0: no peak ratio given)
  /// The worm shaft: the span between its bearings (the proposal, the wheel's outer diameter),
  /// its deflection and the allowed one, mm.
  double WormSpan = 0, WormDeflection = 0, WormDeflectionLimit = 0;
  std::optional<DesignReject> reject;  ///< none: feasible
};

/// A pair chosen for a request (the design window's OK).
struct DesignChoice {
  DesignInputs inputs;
  DesignCandidate pair;
};

/// The catalogues and the entered state a search works from, prepared once.
struct DesignContext {
  DesignInputs inputs;
  CalcState base;  ///< the state of a new calculation in the module's folder
  SessionCatalogues catalogues;
  CentreDistanceSeries series;
  std::string subject;  ///< the subject text of every pair (DesignSubject)
};
DesignContext PrepareDesignContext(const DesignInputs& in, const std::string& dllDir);

/// What choosing a pair puts into the calculation, as a new calculation by centre distance:
/// the state's pair reset as the variant dialog does, the strength inputs (the load, speed,
/// material and hardness), the cooling mode and no thermal data yet (the thermal window's
/// defaults follow); returns the geometry window's fields. The strength and thermal data are
/// reset first (ResetCalcState).
GeomFields EnterDesignPair(CalcState& st, const DesignInputs& in, const DesignPoint& p,
                           const DesignMaterial& material);

/// The subject text a chosen pair's data carry: "Подбор параметров: T2 = 500 Н·м, ...".
std::string DesignSubject(const DesignInputs& in);

/// Runs one pair through the calculation sequence. With `useCatalogues` false the catalogue
/// files are read as the windows read them. `st`, when given, receives the state at the end.
DesignCandidate EvaluateDesignPoint(const DesignContext& ctx, const DesignPoint& p, bool useCatalogues = true,
                                    CalcState* st = nullptr);

/// The ranking: smaller centre distance, then module and quotient of the first preference, then
/// higher efficiency,
/// then smaller |X| (then module, quotient, Z1 and Z2 ascending, so that the order is total).
bool DesignRanksBefore(const DesignCandidate& a, const DesignCandidate& b);

/// The answer of a search.
struct DesignAnswer {
  std::string error;  ///< the search could not run (the centre-distance table); nothing else is set
  size_t evaluated = 0;
  size_t feasible = 0;
  std::array<size_t, kDesignRejectCount> rejected{};  ///< by DesignReject
  std::vector<DesignCandidate> candidates;            ///< the first `top` feasible, ranked
  /// The largest centre distance of the space and, there, the count of its pairs by reason:
  /// what stopped the largest pairs when none is feasible.
  double largestAw = 0;
  std::array<size_t, kDesignRejectCount> rejectedAtLargest{};
};

/// Progress of a search: pairs evaluated so far of the total; returning false cancels.
using DesignProgress = std::function<bool(size_t done, size_t total)>;

/// The whole search. A cancelled search returns what it had ranked so far.
DesignAnswer RunDesignSearch(const DesignContext& ctx, const DesignProgress& progress = {});
DesignAnswer RunDesignSearch(const DesignInputs& in, const std::string& dllDir);

/// The answer's first reason by count among the largest pairs (for "no feasible pair").
std::optional<DesignReject> LargestPairsStoppedBy(const DesignAnswer& a);

}  // namespace korvex
