#include "geometry/geometry_calc.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "geometry/accuracy.h"
#include "support/degmath.h"
#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

constexpr double kPi = std::numbers::pi;

/// Lead angle above which the worm's radial clearance is taken along the normal (26 deg 34 min).
constexpr double kLeadAngleNormalClearance = 26.5667;
/// Profile angle of the measuring-roller scheme, degrees (not the profile angle of the mesh).
constexpr double kRollerProfileAngle = 20.0;
/// Greatest threaded length the dialog accepts, mm.
constexpr double kB1Limit = 10000.0;

/// Whether every value is finite. An infinity or a not-a-number among the terms of a sum makes
/// the sum one too, so a finite sum answers at once; a sum that is not finite may only have
/// overflowed: then each value times zero is a zero where it is finite and a not-a-number
/// otherwise, and their sum keeps it.
template <class... Values>
bool Finite(Values... values) {
  const double sum = (values + ...);
  if (sum - sum == 0.0) return true;
  return ((values * 0.0) + ... + 0.0) == 0.0;
}

/// The shift coefficient of the variant by centre distance, Aw/m - (Z2 + q)/2, taken to 12
/// decimals. Aw, m and q are entered with 3 decimals, and the binary quotient carries noise in the
/// 15th digit: a zero shift comes out as -1.8e-15 (printed "-0.000") and a shift of exactly 1 as
/// 1 + 1.8e-15 (refused by the limit |X| <= 1). The step of 1e-12 lies far below any figure shown
/// and far above that noise; "+ 0.0" turns a rounded -0 into +0.
double ShiftFromCentreDistance(double aw, double m, int z2, double q) {
  const double x = aw / m - (z2 + q) * 0.5;
  if (!(std::fabs(x) < 1e3)) return x;  // 1e15 steps stay exact integers in a double
  return std::round(x * 1e12) / 1e12 + 0.0;
}

/// A stop: the previous values stay, with the accuracy marks of this run; the outcome says why.
/// `r` may be `previous` itself (a run in place): then nothing is copied.
void Stopped(GeomResult& r, const GeomResult& previous, bool accuracy1Valid, bool accuracy2Valid,
             CalcOutcome& course) {
  if (&r != &previous) r = previous;
  r.Accuracy1Valid = accuracy1Valid;
  r.Accuracy2Valid = accuracy2Valid;
  course.status = CalcStatus::Stopped;
  r.Outcome = std::move(course);
}

}  // namespace

double RollerDiameter(const RollerCatalogue& rollers, double design) {
  if (!rollers.readable || rollers.DIAM.empty()) return design;
  // The first record equal to or above the design diameter, else the last one (LocateFloat).
  for (double d : rollers.DIAM)
    if (d == design || design < d) return d;
  return rollers.DIAM.back();
}

std::optional<WormLengthAnswer> AcceptProposedLengths(const WormLengthProposal& p) {
  return WormLengthAnswer{p.B1, p.B2};
}

bool GeometryInputsComplete(const CalcState& st) {
  auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  const double pairInput = st.VariantCalc == TVariantCalc::vcAw ? st.Aw : st.X;
  return st.Z1 > 0 && st.Z2 > 0 && positive(st.M) && positive(st.Q) && positive(st.Ha) && positive(st.S) &&
         Finite(st.Alfx, st.C2, st.Rof1, pairInput);
}

namespace {

/// The calculation into `r`, which is either a fresh record or `previous` itself. The previous
/// record is copied into a fresh one only when the run stops; a completed run writes every field
/// of `r`, so both ways give the same record. Nothing is written into `r` before the run ends.
void RunGeometry(CalcState& st, const WormLengthDialog& dialog, GeomResult& r, const GeomResult& previous,
                 const AccuracyEdits* edits, const RollerCatalogue& rollers) {
  bool accuracy1Valid = previous.Accuracy1Valid, accuracy2Valid = previous.Accuracy2Valid;
  if (edits) {
    accuracy1Valid = ApplyAccuracy(st, AccuracyTarget::Worm, edits->EditGearStep_1);
    accuracy2Valid = ApplyAccuracy(st, AccuracyTarget::Wheel, edits->EditGearStep_2);
  }
  CalcOutcome course;
  const auto stop = [&] { Stopped(r, previous, accuracy1Valid, accuracy2Valid, course); };
  // A designation that does not parse leaves the previous grade in the state; calculating with
  // it would put a grade on the sheet that the window shows as refused.
  if (edits && (!accuracy1Valid || !accuracy2Valid)) {
    if (!accuracy1Valid) course.Add(FindingCode::GeomAccuracyWormInvalid, {TrimBlank(edits->EditGearStep_1)});
    if (!accuracy2Valid)
      course.Add(FindingCode::GeomAccuracyWheelInvalid, {TrimBlank(edits->EditGearStep_2)});
    stop();
    return;
  }

  // Zero or negative counts, module, quotient or coefficients: the page is incomplete.
  if (!GeometryInputsComplete(st)) {
    course.Add(FindingCode::GeomInputIncomplete);
    if (st.Z1 <= 0) course.Add(FindingCode::GeomZ1NotPositive);
    if (st.Z2 <= 0) course.Add(FindingCode::GeomZ2NotPositive);
    if (!(st.M > 0)) course.Add(FindingCode::GeomModuleNotPositive);
    if (!(st.Q > 0)) course.Add(FindingCode::GeomQNotPositive);
    if (!(st.Ha > 0)) course.Add(FindingCode::GeomHaNotPositive);
    if (!(st.S > 0)) course.Add(FindingCode::GeomSNotPositive);
    if (!Finite(st.Alfx, st.C2, st.Rof1, st.VariantCalc == TVariantCalc::vcAw ? st.Aw : st.X))
      course.Add(FindingCode::GeomInputNotANumber);
    stop();
    return;
  }
  const bool byCentreDistance = st.VariantCalc == TVariantCalc::vcAw;

  // The tangent of the profile angle enters the base lead angle and the transverse profile angle.
  if (!(st.Alfx > 0 && st.Alfx < 90)) {
    course.Add(FindingCode::GeomProfileAngleRange);
    stop();
    return;
  }

  const int z1 = st.Z1, z2 = st.Z2;
  const double m = st.M, q = st.Q, alfx = st.Alfx, ha = st.Ha, s = st.S, c2 = st.C2, rof1 = st.Rof1;
  const TTypeWorm typeWorm = st.TypeWorm;
  const WormTypeInfo* wormType = FindWormType(typeWorm);  // none for a value outside the table

  // 1. Gear ratio.
  const double u = static_cast<double>(z2) / z1;

  // 2, 3. The member of the pair (Aw, X) that is not given.
  double x = st.X, aw = st.Aw;
  if (byCentreDistance) {
    if (!(aw > 0)) {
      course.Add(FindingCode::GeomCentreDistanceMissing);
      stop();
      return;
    }
    x = ShiftFromCentreDistance(aw, m, z2, q);
    if (!std::isfinite(x)) {  // Aw/m overflows: the state keeps its shift coefficient
      course.Add(FindingCode::GeomShiftUndefined);
      stop();
      return;
    }
    if (std::fabs(x) > 1) {
      st.U = u;
      st.X = x;
      course.Add(FindingCode::GeomShiftValue, {x});
      course.Add(FindingCode::GeomShiftRisk);
      if (x < -1)
        course.Add(FindingCode::GeomShiftAdviceDecrease);
      else
        course.Add(FindingCode::GeomShiftAdviceIncrease);
      stop();
      r.U = u;
      r.X = x;
      return;
    }
  } else {
    aw = (z2 + q + 2 * x) * 0.5 * m;
  }

  // 4. Reference and working diameters, lead angles.
  const double d1 = q * m;
  const double d2 = m * z2;
  const double dw1 = m * (q + 2 * x);
  if (dw1 == 0) {
    course.Add(FindingCode::GeomWorkingDiameterZero);
    course.Add(FindingCode::GeomWorkingDiameterAdvice);
    stop();
    return;
  }
  const double v = ArcTanDeg(z1 / q);
  const double vw = ArcTanDeg(z1 * m / dw1);
  // The angles that enter more than one formula are turned into radians once: CosDeg(a) is
  // std::cos(DegToRad(a)), SinDeg and TanDeg likewise, so the values are the same.
  const double vRad = DegToRad(v), alfxRad = DegToRad(alfx);
  const double cosV = std::cos(vRad);  // enters eight formulas below: computed once

  // 5. Base cylinder (computed for every worm type).
  const double vb = ArcCosDeg(std::cos(alfxRad) * cosV);
  const double tanVb = TanDeg(vb);
  if (tanVb == 0 || !std::isfinite(tanVb)) {
    course.Add(FindingCode::GeomBaseLeadUndefined);
    stop();
    return;
  }
  const double db = z1 * m / tanVb;

  // 6. Radial clearance coefficient of the worm: along the normal for large lead angles and for
  // the types that take it so at every angle (ZI).
  const bool clearanceAlongNormal = wormType && wormType->ClearanceAlongNormal;
  const double c1 = (v > kLeadAngleNormalClearance || clearanceAlongNormal) ? 0.2 * cosV : 0.2;

  // 7. Heights, tip and root diameters, radii (H1 and Df1 with an addendum coefficient of 1).
  const double h1 = (2 + c1) * m;
  const double ha1 = ha * m;
  const double da1 = 2 * ha * m + d1;
  const double da2 = 2 * (ha + x) * m + d2;
  const double df1 = m * (q - 2 * (1 + c1));
  const double dam2 = 6 * m / (z1 + 2.0) + da2;  // in double: no int overflow for any Z1
  const double ra2 = 0.5 * df1 + c1 * m;
  const double rf2 = 0.5 * da1 + c2 * m;
  const double rf1 = rof1 * m;
  // The wheel's root circle in its middle plane, where the root surface (radius rf2 about the
  // worm axis) meets it: df2 = 2 (aw - rf2) = d2 - 2 (ha + c2 - x) m, the root diameter of the
  // worm wheel as the geometry standard for cylindrical worm gears (GOST 19650-97) writes it.
  const double df2 = 2 * (aw - rf2);

  // 8. Proposed threaded length: the chord of the wheel's outside circle at the worm's tip,
  // with half an axial pitch added under the root.
  const double rootB1 = std::pow(dam2 / 2, 2) - std::pow(aw - da1 / 2, 2) + kPi * m / 2;
  if (!(rootB1 >= 0)) {
    course.Add(FindingCode::GeomLengthRootNegative);
    course.Add(FindingCode::GeomLengthAdvice);
    stop();
    return;
  }
  const double b1Proposed = RoundHalfEven(2 * std::sqrt(rootB1));

  // 9. Proposed rim width of the wheel.
  const double b2Proposed = (z1 <= 3 ? 0.75 : 0.67) * da1;

  // The contact ratio (step 14) does not depend on the lengths: its arguments are checked before
  // the user is asked for them, so a pair that cannot be calculated asks nothing.
  const double alfT = ArcTanDeg(Tan(alfxRad) / cosV);
  const double alfTRad = DegToRad(alfT);
  const double sinT = std::sin(alfTRad), cosT = std::cos(alfTRad);
  const double rootE = da2 * da2 - std::pow(d2 * cosT, 2);
  if (sinT == 0 || cosT == 0 || !Finite(alfT, sinT, cosT)) {
    course.Add(FindingCode::GeomContactAngleUndefined);
    stop();
    return;
  }
  if (!(rootE >= 0)) {
    course.Add(FindingCode::GeomContactRootNegative);
    course.Add(FindingCode::GeomContactAdvice);
    stop();
    return;
  }
  // The wrap angle (step 15) divides by the worm's tip diameter less half a module.
  const double wrapBase = da1 - 0.5 * m;
  if (wrapBase == 0) {
    course.Add(FindingCode::GeomWrapUndefined);
    stop();
    return;
  }
  if (!Finite(u, x, aw, d1, d2, dw1, v, vw, vb, db, c1, h1, ha1, da1, da2, df1, df2, dam2, ra2, rf2, rf1,
              b1Proposed, b2Proposed)) {
    course.Add(FindingCode::GeomSizesUndefined);
    stop();
    return;
  }

  // 10. The user confirms or changes the two lengths.
  WormLengthProposal proposal{b1Proposed, b1Proposed - 0.5, kB1Limit, b2Proposed, 0.0, b2Proposed + 0.5};
  double b1 = b1Proposed, b2 = b2Proposed;
  if (dialog) {
    if (auto answer = dialog(proposal)) {
      if (!(answer->B1 >= proposal.B1Min && answer->B1 <= proposal.B1Max)) {
        course.Add(FindingCode::GeomB1OutOfRange);
        stop();
        return;
      }
      if (!(answer->B2 >= proposal.B2Min && answer->B2 <= proposal.B2Max)) {
        course.Add(FindingCode::GeomB2OutOfRange);
        stop();
        return;
      }
      b1 = answer->B1;
      b2 = answer->B2;
    }
  }

  // 11. Pitch, lead, normal chordal thickness and its height.
  const double p1 = kPi * m;
  const double pz1 = z1 * p1;
  const double sa1 = cosV * (s * m);
  const double sinV = std::sin(vRad);
  const double ha1Chord = 0.5 * sa1 * TanDeg(0.5 * ArcSinDeg(sa1 * sinV * sinV / d1)) + ha * m;

  // 12. Roller diameter from the catalogue.
  const double dr = RollerDiameter(rollers, 1.67 * m);

  // 13. Dimension over rollers; for ZA the roller profile angle is taken in the normal section.
  const bool rollerAngleInNormalSection = wormType && wormType->RollerAngleInNormalSection;
  // The sine of the scheme's fixed angle, by the same degree maths, taken once for all runs.
  static const double sinRollerProfileAngle = SinDeg(kRollerProfileAngle);
  const double alfR =
      rollerAngleInNormalSection ? ArcSinDeg(sinRollerProfileAngle * cosV) : kRollerProfileAngle;
  const double alfRRad = DegToRad(alfR);
  const double mr = d1 - cosV * (p1 - s * m) / Tan(alfRRad) + (1 / std::sin(alfRRad) + 1) * dr;

  // 14. Contact ratio in the mid-plane of the wheel.
  const double e = (std::sqrt(rootE) - sinT * d2 + 2 * m * (ha - x) / sinT) / (cosT * 2 * kPi * m);

  // 15. Half the wrap angle of the rim (a quotient beyond +-1 gives +-90).
  const double fi2 = ArcSinDeg(b2 / wrapBase);

  // 16. Undercut of the wheel teeth.
  const double sinAlfx = std::sin(alfxRad);
  const double xmin = (1 + c2) - z2 * sinAlfx * sinAlfx / 2;
  // 17. Pointed wheel teeth (the profile angle enters in radians).
  const double awMax = (0.55 * z2 - 0.64 - 0.024 * alfxRad) * m + 0.5 * da1;
  // 19. Length reported as Lmin.
  const double lmin = 1.2 * d1 / cosV;

  if (!Finite(b1, b2, p1, pz1, sa1, ha1Chord, dr, alfR, mr, e, fi2, xmin, awMax, lmin)) {
    course.Add(FindingCode::GeomMeasuresUndefined);
    stop();
    return;
  }

  // Every value is sound: the findings, then the record and the state.
  const bool flag1 = x > xmin;
  if (!flag1) course.Add(FindingCode::GeomUndercut);
  const bool flag2 = !(aw > awMax);
  if (!flag2) course.Add(FindingCode::GeomPointed);
  // 18.
  if (e <= 1.2) course.Add(FindingCode::GeomLowContactRatio);
  // 20.
  if (course.findings.empty()) course.Add(FindingCode::GeomAllInNorm);

  r.Accuracy1Valid = accuracy1Valid;
  r.Accuracy2Valid = accuracy2Valid;
  r.Z1 = z1;
  r.Z2 = z2;
  r.M = m;
  r.Q = q;
  r.VariantCalc = st.VariantCalc;
  r.Alfx = alfx;
  r.Ha = ha;
  r.S = s;
  r.C2 = c2;
  r.Rof1 = rof1;
  r.TypeWorm = typeWorm;
  r.TypeMach = st.TypeMach;
  r.TypeWormText = st.TypeWormText;
  r.TypeMachining = st.TypeMachining;
  r.DegreeOfAccuracy_1 = st.DegreeOfAccuracy_1;
  r.DegreeOfAccuracy_2 = st.DegreeOfAccuracy_2;

  r.U = u;
  r.X = x;
  r.Aw = aw;
  r.D1 = d1;
  r.D2 = d2;
  r.Dw1 = dw1;
  r.V = v;
  r.Vw = vw;
  r.B1 = b1;
  r.B2 = b2;
  r.Fi2 = fi2;
  r.Vb = vb;
  r.Db = db;
  r.C1 = c1;
  r.H1 = h1;
  r.Ha1 = ha1;
  r.Da1 = da1;
  r.Da2 = da2;
  r.Df1 = df1;
  r.Df2 = df2;
  r.Dam2 = dam2;
  r.Ra2 = ra2;
  r.Rf2 = rf2;
  r.Rf1 = rf1;
  r.P1 = p1;
  r.Pz1 = pz1;
  r.Sa1 = sa1;
  r.Ha1_ = ha1Chord;
  r.Dr = dr;
  r.Mr = mr;
  r.E = e;
  r.Flag_1 = flag1;
  r.Flag_2 = flag2;
  r.Lmin = lmin;
  r.AlfR = alfR;
  r.AlfT = alfT;
  r.Xmin = xmin;
  r.AwMax = awMax;
  course.status = CalcStatus::Completed;
  r.Outcome = std::move(course);

  st.U = u;
  if (byCentreDistance)
    st.X = x;
  else
    st.Aw = aw;
  st.D1 = d1;
  st.D2 = d2;
  st.Dw1 = dw1;
  st.V = v;
  st.Vw = vw;
  st.B1 = b1;
  st.B2 = b2;
  st.Fi2 = fi2;
}

}  // namespace

GeomResult CalcGeometry(CalcState& st, const WormLengthDialog& dialog, const GeomResult& previous,
                        const AccuracyEdits* edits, const RollerCatalogue& rollers) {
  GeomResult r;
  RunGeometry(st, dialog, r, previous, edits, rollers);
  return r;
}

void CalcGeometryInto(CalcState& st, const WormLengthDialog& dialog, GeomResult& record,
                      const AccuracyEdits* edits, const RollerCatalogue& rollers) {
  RunGeometry(st, dialog, record, record, edits, rollers);
}

}  // namespace korvex
