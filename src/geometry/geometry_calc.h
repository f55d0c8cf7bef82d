#pragma once
// Geometric calculation of a cylindrical worm gear pair (GOST 19650 scheme): centre distance or
// shift coefficient, diameters, heights, radii and lead angles of worm and wheel, the proposed
// threaded length and rim width (confirmed by the user through a callback), the measuring
// dimensions (normal chordal thickness, dimension over rollers), the contact ratio and the
// findings on undercut, pointed teeth and a low contact ratio.
//
// The calculation reads its inputs from CalcState, writes the shared results (U, X or Aw, D1,
// D2, Dw1, V, Vw, B1, B2, Fi2) back into it and returns everything else in GeomResult. It writes
// no file: the host result file is a separate operation over the state and this record.
// Lengths in mm, angles in decimal degrees.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/calc_outcome.h"
#include "data/calc_state.h"
#include "data/catalogues.h"

namespace korvex {

/// What the worm-length dialog is given: the two proposals with the ranges the user may type.
struct WormLengthProposal {
  double B1 = 0;     ///< proposed threaded length of the worm, whole mm
  double B1Min = 0;  ///< B1 - 0.5
  double B1Max = 0;  ///< 10000
  double B2 = 0;     ///< proposed rim width of the wheel, mm (not rounded)
  double B2Min = 0;  ///< 0
  double B2Max = 0;  ///< B2 + 0.5
};

/// The two values confirmed with OK, as the dialog's fields hold them.
struct WormLengthAnswer {
  double B1 = 0;
  double B2 = 0;
};

/// Shows the worm-length dialog; std::nullopt means Cancel (the proposals stay).
using WormLengthDialog = std::function<std::optional<WormLengthAnswer>(const WormLengthProposal&)>;

/// A dialog that confirms the proposals unchanged (tests, batch runs).
std::optional<WormLengthAnswer> AcceptProposedLengths(const WormLengthProposal& p);

/// The texts of the two accuracy edits, parsed before the calculation (worm first).
struct AccuracyEdits {
  std::string EditGearStep_1;  ///< worm
  std::string EditGearStep_2;  ///< wheel
};

/// Every value of the geometric calculation. Keeps the values of the last calculation that
/// reached them: a stopped calculation returns the previous record with only what it changed.
struct GeomResult {
  // --- inputs the values were computed from (as the host result file records them) ---
  int Z1 = 0;
  int Z2 = 0;
  double M = 0;
  double Q = 0;
  TVariantCalc VariantCalc = TVariantCalc::vcX;
  double Alfx = 0;  ///< profile angle, degrees
  double Ha = 0;
  double S = 0;
  double C2 = 0;
  double Rof1 = 0;
  TTypeWorm TypeWorm = TTypeWorm::ZA;
  TTypeMach TypeMach = TTypeMach::tmToch;
  std::string TypeWormText;   ///< "ZA ", "ZI ", "ZN1", ...
  std::string TypeMachining;  ///< translated machining text
  std::string DegreeOfAccuracy_1;
  std::string DegreeOfAccuracy_2;

  // --- shared results (also written into the state) ---
  double U = 0;    ///< gear ratio Z2/Z1
  double X = 0;    ///< shift coefficient of the worm
  double Aw = 0;   ///< centre distance, mm
  double D1 = 0;   ///< reference diameter of the worm Q*M
  double D2 = 0;   ///< reference diameter of the wheel M*Z2
  double Dw1 = 0;  ///< working diameter of the worm M*(Q + 2X)
  double V = 0;    ///< lead angle on the reference cylinder, degrees
  double Vw = 0;   ///< lead angle on the working cylinder, degrees
  double B1 = 0;   ///< threaded length of the worm, mm
  double B2 = 0;   ///< rim width of the wheel, mm
  double Fi2 = 0;  ///< half the wrap angle of the rim, degrees

  // --- results of the geometry unit ---
  double Vb = 0;        ///< lead angle on the base cylinder, degrees
  double Db = 0;        ///< base diameter of the worm
  double C1 = 0;        ///< radial clearance coefficient of the worm
  double H1 = 0;        ///< thread height of the worm
  double Ha1 = 0;       ///< addendum of the worm thread Ha*M
  double Da1 = 0;       ///< tip diameter of the worm
  double Da2 = 0;       ///< tip diameter of the wheel
  double Df1 = 0;       ///< root diameter of the worm
  double Df2 = 0;       ///< root diameter of the wheel in its middle plane, 2 (Aw - Rf2)
  double Dam2 = 0;      ///< outside diameter of the wheel
  double Ra2 = 0;       ///< throat radius of the wheel
  double Rf2 = 0;       ///< root surface radius of the wheel
  double Rf1 = 0;       ///< fillet radius of the worm thread Rof1*M
  double P1 = 0;        ///< axial pitch pi*M
  double Pz1 = 0;       ///< lead of the thread Z1*P1
  double Sa1 = 0;       ///< normal thread thickness on the reference cylinder
  double Ha1_ = 0;      ///< height to the chord of Sa1
  double Dr = 0;        ///< measuring roller diameter
  double Mr = 0;        ///< dimension over rollers
  double E = 0;         ///< contact ratio
  bool Flag_1 = false;  ///< wheel teeth free of undercut
  bool Flag_2 = false;  ///< wheel teeth not pointed
  double Lmin = 0;      ///< 1.2*D1/cos(V)

  // --- working values, not reported ---
  double AlfR = 0;   ///< profile angle used for the rollers, degrees
  double AlfT = 0;   ///< transverse profile angle of the wheel, degrees
  double Xmin = 0;   ///< least shift coefficient free of undercut
  double AwMax = 0;  ///< greatest centre distance free of pointed teeth, mm

  // --- outcome of the last run ---
  /// Completed when every step ran (results valid, the stage may advance), with the findings on
  /// undercut, pointed teeth and the contact ratio (or "all in norm"); Stopped with the reason:
  /// incomplete page 1 (GeomInputIncomplete first), |X| > 1 (GeomShiftValue first), a length
  /// refused by its range (GeomB1OutOfRange, GeomB2OutOfRange) or a value that cannot be computed.
  CalcOutcome Outcome;
  bool Accuracy1Valid = true;  ///< the worm's accuracy edit parsed (false: mark it red)
  bool Accuracy2Valid = true;  ///< the wheel's accuracy edit parsed

  bool operator==(const GeomResult&) const = default;
};

/// Whether the state holds what the calculation needs: Z1, Z2, M, Q, Ha and S positive; Alfx, C2,
/// Rof1 and the given member of X and Aw finite. A zero or negative value (a data file can carry a minus sign
/// that the page-1 key filter keeps out) makes the page incomplete: nothing is calculated.
bool GeometryInputsComplete(const CalcState& st);

/// Step 12 on the roller table handed in: the smallest roller not thinner than `design`, the thickest
/// one when all are thinner, `design` itself when the table is not readable or empty.
double RollerDiameter(const RollerCatalogue& rollers, double design);

/// Runs the geometric calculation over `st`.
/// - `dialog` is asked once for the worm length and wheel width (after the proposals are made);
/// - `previous` is the record of the last calculation: a stopped run returns it with only the
///   outcome and (stop on |X| > 1) U and X changed;
/// - `edits`, when given, are parsed first (worm, then wheel) into the state's accuracy values.
/// - `rollers` is the roller table (step 12), read by the caller (the session reads it from the
///   module's directory for each calculation); a table that is not readable or empty is passed
///   over: the roller keeps its design diameter.
/// On a stop nothing but U and X (shift stop only) is written into the state; the state never
/// receives an infinite or not-a-number value. The outcome is Completed only when every step ran;
/// the caller then writes the result file and sets the stage.
GeomResult CalcGeometry(CalcState& st, const WormLengthDialog& dialog, const GeomResult& previous = {},
                        const AccuracyEdits* edits = nullptr, const RollerCatalogue& rollers = {});

/// The same calculation with `record` as the previous record, updated in place: afterwards it
/// holds what `record = CalcGeometry(st, dialog, record, edits, rollers)` would give, without
/// building a second record and moving it over (the session's way, run after run).
void CalcGeometryInto(CalcState& st, const WormLengthDialog& dialog, GeomResult& record,
                      const AccuracyEdits* edits = nullptr, const RollerCatalogue& rollers = {});

}  // namespace korvex
