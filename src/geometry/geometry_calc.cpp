#include "geometry/geometry_calc.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "geometry/accuracy.h"
#include "support/degmath.h"
#include "support/degmath_fused.h"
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
[[gnu::always_inline]] inline bool Finite(Values... values) {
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

namespace {

/// GeometryInputsComplete, inlined into the calculation. Finite and above zero: 0 < v <= the
/// largest double (a not-a-number fails both comparisons).
[[gnu::always_inline]] inline bool InputsComplete(const CalcState& st) {
  auto positive = [](double v) { return v > 0 && v <= std::numeric_limits<double>::max(); };
  const double pairInput = st.VariantCalc == TVariantCalc::vcAw ? st.Aw : st.X;
  return st.Z1 > 0 && st.Z2 > 0 && positive(st.M) && positive(st.Q) && positive(st.Ha) && positive(st.S) &&
         Finite(st.Alfx, st.C2, st.Rof1, pairInput);
}

}  // namespace

bool GeometryInputsComplete(const CalcState& st) { return InputsComplete(st); }

namespace {

/// `to` holds the text of `from`; a run over the record in place mostly finds it there already,
/// and comparing is cheaper than assigning.
inline void Hold(std::string& to, const std::string& from) {
  if (to != from) to = from;
}

/// The record's texts from the state. Not inlined into the calculation: its copy for fused
/// multiply-add is too large for the compiler to inline the strings' assignments there.
[[gnu::noinline]] void CopyTexts(const CalcState& st, GeomResult& r) {
  Hold(r.TypeWormText, st.TypeWormText);
  Hold(r.TypeMachining, st.TypeMachining);
  Hold(r.DegreeOfAccuracy_1, st.DegreeOfAccuracy_1);
  Hold(r.DegreeOfAccuracy_2, st.DegreeOfAccuracy_2);
}

/// The calculation, compiled twice from geometry_run.inc: with the degree maths as degmath.h
/// declares it (each function checks for itself which path it may take), and for processors that
/// fuse multiply and add with the degree maths' shortcuts inlined, taken after one check for the
/// whole run (fused::Ready) instead of one in each of some twenty calls. The shortcuts give the
/// bits of the functions they stand in for, so both give the same record. The only code between
/// the check and the last call of the degree maths that could change a unit's mode is the
/// host's length dialog: the wrap angle, computed after it, checks again.
namespace by_library {
inline double ArcSinDegAfterHost(double x) { return ArcSinDeg(x); }
inline double Root(double v) { return std::sqrt(v); }
inline double RoundHalfEvenNonNegative(double t) { return RoundHalfEven(t); }
#include "geometry/geometry_run.inc"
}  // namespace by_library

#if KORVEX_DEGMATH_FUSED
#pragma GCC push_options
#pragma GCC target("fma")
namespace by_fused {
using fused::ArcCosDeg;
using fused::ArcSinDeg;
using fused::ArcTanDeg;
using fused::CosDeg;
using fused::DegToRad;
using fused::Root;
using fused::SinDeg;
using fused::Tan;
using fused::TanDeg;
inline double ArcSinDegAfterHost(double x) {
  return fused::ModesHold() ? ArcSinDeg(x) : korvex::ArcSinDeg(x);
}
/// RoundHalfEven(t) for t >= 0, the same value without the call: the whole number nearest to t,
/// halves to the even one (one instruction where the processor fuses multiply and add: it has
/// SSE4.1's rounding, which takes its mode from the instruction), and INT_MAX from INT_MAX on.
inline double RoundHalfEvenNonNegative(double t) {
  return t >= 2147483647.0 ? 2147483647.0 : static_cast<int>(__builtin_roundeven(t));
}
#include "geometry/geometry_run.inc"
}  // namespace by_fused
#pragma GCC pop_options
#endif

void RunGeometry(CalcState& st, const WormLengthDialog& dialog, GeomResult& r, const GeomResult& previous,
                 const AccuracyEdits* edits, const RollerCatalogue& rollers) {
#if KORVEX_DEGMATH_FUSED
  if (fused::Ready()) return by_fused::Run(st, dialog, r, previous, edits, rollers);
#endif
  by_library::Run(st, dialog, r, previous, edits, rollers);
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
