// korvex_ratio_bench: each calculation of the module against its bare formula chain
// (bare_chains.h), in the same run, interleaved, with both figures and their ratio printed.
// Time is the median of several interleaved rounds. Instructions are counted by the processor's
// counter where the kernel lets a process read its own; under callgrind every measured stretch is
// dumped with its label instead (bench/instructions reads the dumps and prints the ratios).
//
// Run pinned to one core for steady figures:  taskset -c 2 build/bench/korvex_ratio_bench
// Instruction counts on any machine:          bench/instructions build
// Nothing is asserted: the figures are for reading, the ratios for comparing with the targets.
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) ((void)(label))
#endif

#include "bare_chains.h"
#include "data/catalogue_files.h"
#include "geometry/geometry_calc.h"
#include "materials/material_catalogue.h"
#include "reference_pair.h"
#include "search/design_search.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"
#include "support/dbffile.h"
#include "support/degmath.h"
#include "support/degmath_fused.h"
#include "support/numtext.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/worm_stiffness.h"

namespace {

using namespace korvex;

const std::string kDir = std::string(KORVEX_BIN_DIR) + "/";
const std::string kCatalogue = kDir + "gear_b17.DBF";

/// Keeps `value` from being optimised away. Handed a whole result record, every member of it
/// must be computed: a bare chain inlined here would otherwise compute only what is kept.
template <class T>
void Keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

/// The process's own user-space instruction counter, or none where the kernel refuses it.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  bool Available() const { return fd_ >= 0; }
  /// Instructions spent in `f`, or -1 without a counter.
  double Count(const std::function<void()>& f) const {
    if (fd_ < 0) return -1;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    f();
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    long long n = 0;
    if (read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return -1;
    return static_cast<double>(n);
  }

 private:
  int fd_ = -1;
};

struct Figures {
  double ns = 0;             ///< per call
  double instructions = -1;  ///< per call, -1 when not counted
};

/// Under callgrind: the instructions of `reps` runs of `op` go into a dump labelled
/// "what|side|reps" for bench/instructions to read.
void DumpUnderCallgrind(const char* what, const char* side, int reps, const std::function<void()>& op) {
  op();  // the first call resolves symbols and fills caches: not counted
  const std::string label = std::string(what) + "|" + side + "|" + std::to_string(reps);
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < reps; ++i) op();
  CALLGRIND_DUMP_STATS_AT(label.c_str());
}

void Print(const char* what, const std::pair<Figures, Figures>& f);

/// Runs `op` `reps` times per round over several rounds, alternating with its counterpart, and
/// prints the figures.
std::pair<Figures, Figures> Compare(const char* what, const InstructionCounter& counter, int reps,
                                    const std::function<void()>& project, const std::function<void()>& bare) {
  if (RUNNING_ON_VALGRIND) {
    const int n = std::max(1, reps / 100);
    DumpUnderCallgrind(what, "project", n, project);
    DumpUnderCallgrind(what, "bare", n, bare);
    return {};
  }
  using Clock = std::chrono::steady_clock;
  auto timeOnce = [&](const std::function<void()>& op) {
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) op();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / reps;
  };
  for (int i = 0; i < reps / 10 + 1; ++i) {  // warm caches and the branch predictor
    project();
    bare();
  }
  std::vector<double> a, b;
  for (int round = 0; round < 9; ++round) {
    a.push_back(timeOnce(project));
    b.push_back(timeOnce(bare));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  Figures fa{a[a.size() / 2]}, fb{b[b.size() / 2]};
  if (counter.Available()) {
    fa.instructions = counter.Count([&] {
      for (int i = 0; i < reps; ++i) project();
    }) / reps;
    fb.instructions = counter.Count([&] {
      for (int i = 0; i < reps; ++i) bare();
    }) / reps;
  }
  Print(what, {fa, fb});
  return {fa, fb};
}

std::string Time(double ns) {
  char buf[32];
  if (ns >= 1e6)
    std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
  else if (ns >= 1e3)
    std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.0f ns", ns);
  return buf;
}

void Print(const char* what, const std::pair<Figures, Figures>& f) {
  const auto& [p, b] = f;
  if (p.instructions >= 0)
    std::printf("%-34s %10.0f %10.0f %7.2fx   %10s %10s %7.2fx\n", what, p.instructions, b.instructions,
                p.instructions / b.instructions, Time(p.ns).c_str(), Time(b.ns).c_str(), p.ns / b.ns);
  else
    std::printf("%-34s %10s %10s %8s   %10s %10s %7.2fx\n", what, "-", "-", "-", Time(p.ns).c_str(),
                Time(b.ns).c_str(), p.ns / b.ns);
}

bare::GeometryIn BareGeometryIn(const CalcState& st) {
  return {st.Z1, st.Z2, st.M, st.Q, st.Alfx, st.Ha, st.S, st.C2, st.Rof1, st.X};
}

std::vector<double> RollerDiameters() {
  std::vector<double> d;
  dbffile t;
  if (!OpenTable(t, kDir + kRollerTableName)) return d;
  for (uint32_t n = 1; n <= t.RecordCount(); ++n) {
    GoToRecord(t, static_cast<int32_t>(n));
    d.push_back(FieldFloat(t, "DIAM"));
  }
  CloseTable(t);
  return d;
}

/// Oils held in memory for the bare set-up: the nearest VT_50 to the recommendation wins.
const OilRecord* NearestOil(const OilTable& oils, double recVt50) {
  const OilRecord* best = nullptr;
  double bestDiff = 5000;
  for (const OilRecord& o : oils.rows) {
    const double diff = std::fabs(o.VT_50 - recVt50);
    if (diff < bestDiff) {
      bestDiff = diff;
      best = &o;
    }
  }
  return best;
}

double RecommendedBare(double vs) {
  return vs <= 1     ? 450
         : vs <= 2.5 ? 300
         : vs <= 5   ? 180
         : vs <= 10  ? 120
         : vs <= 15  ? 80
         : vs <= 25  ? 60
                     : 45;
}

/// One random design of the sweep: a plausible pair, load and speed.
struct Design {
  int z1, z2;
  double m, q, x, th, nved;
};

std::vector<Design> Designs(int n) {
  std::mt19937 rng(20261225);
  const int z1s[] = {1, 2, 4};
  const double ms[] = {2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
  const double qs[] = {8, 10, 12.5, 16, 20};
  std::uniform_int_distribution<int> z2(28, 80), pick3(0, 2), pick8(0, 7), pick5(0, 4);
  std::uniform_real_distribution<double> x(-0.5, 0.5), th(100, 2000), nved(500, 3000);
  std::vector<Design> d;
  d.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    d.push_back({z1s[pick3(rng)], z2(rng), ms[pick8(rng)], qs[pick5(rng)], x(rng), th(rng), nved(rng)});
  return d;
}

CalcState SweepBase() {
  CalcState st = korvex::testing::ReferenceGeometryInputs();
  st.DllDir = kDir;
  st.AccuracyWorm.KinematicDegree = 7;
  st.Mater_Group = 1;
  st.Sigma_Hd = 200;
  st.Sigma_Fd = 70;
  st.HRCHB = 45;
  st.Gr = 120;
  st.Gm = 6;
  return st;
}

/// The floor of the geometry: the bare chain with the module's extended-precision degree maths
/// in place of the C library's trigonometry (the same functions on the same values as the
/// module's calculation, without its record, checks and findings). Its results are the
/// module's to the bit, or the floor compares different work.
struct FloorGeometryOut {
  double v, vw, vb, db, alfT, ha1Chord, alfR, mr, e, fi2, awMax, lmin;
};
// Compiled twice, as the module's calculation is: with the degree maths as degmath.h declares
// it, and with its shortcuts inlined after one check (support/degmath_fused.h), so that the
// floor takes the same path as the module.
namespace floor_library {
inline double Root(double v) { return std::sqrt(v); }
#include "floor_geometry.inc"
}  // namespace floor_library
#if KORVEX_DEGMATH_FUSED
#pragma GCC push_options
#pragma GCC target("fma")
namespace floor_fused {
using fused::ArcCosDeg;
using fused::ArcSinDeg;
using fused::ArcTanDeg;
using fused::DegToRad;
using fused::Root;
using fused::SinDeg;
using fused::Tan;
using fused::TanDeg;
#include "floor_geometry.inc"
}  // namespace floor_fused
#pragma GCC pop_options
#endif
FloorGeometryOut FloorGeometry(const bare::GeometryIn& in, std::span<const double> rollers = {}) {
#if KORVEX_DEGMATH_FUSED
  if (fused::Ready()) return floor_fused::Floor(in, rollers);
#endif
  return floor_library::Floor(in, rollers);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// The design search's request: 500 N*m on the wheel, 1500 rev/min, ratio 20, group 1 with 200
/// and 70 MPa, 45 HRC, ZA, 7-C, no fan.
DesignInputs DesignRequest() {
  DesignInputs in;
  in.torque = 500;
  in.speed = 1500;
  in.ratio = 20;
  in.material = {1, 200, 70, 0, ""};
  in.hardness = 45;
  return in;
}

/// One pair of the space as plain numbers.
struct BarePoint {
  int z1, z2;
  double m, q, aw, x;
  bool first;
};

struct BareFeasible {
  double aw, x, m, q, kpd;
  int z1, z2;
  bool first;
};

/// The design search as its bare chains: every pair of the space through the geometry, the
/// sliding-speed limit, the strength check, the oil and the thermal check, each limit of the
/// search on the way, then the ranking.
size_t BareDesignSearch(const std::vector<BarePoint>& points, std::span<const double> rollers,
                        const OilTable& oils, double sZa, double rofZa, std::vector<BareFeasible>& feasible) {
  feasible.clear();
  for (const BarePoint& p : points) {
    const bare::GeometryOut g = bare::Geometry({p.z1, p.z2, p.m, p.q, 20, 1, sZa, 0.2, rofZa, p.x}, rollers);
    if (!g.undercutFree || !g.notPointed || !(g.e > 1.2)) continue;
    const bare::StrengthOut s =
        bare::Strength({g.d2, g.dw1, g.vw, g.v, g.fi2, 500, 1500, p.q, p.m, 200, 70, p.z2, 1, 20, 45});
    if (!(s.vs <= 25) || !s.contactMet || !s.bendingMet) continue;
    const OilRecord* oil = NearestOil(oils, RecommendedBare(s.vs));
    if (!oil) continue;
    const OilLaw law = OilLawOf(*oil);
    const double ssv = 25 * (1e-3 * p.aw) * (1e-3 * p.aw);
    const bare::ThermalOut t =
        bare::Thermal({s.vs, g.dw1, g.vw, 1500,  500,   g.u,   g.b1,  0.99,  13.1, ssv,
                       20,   0,     0,    law.A, law.B, law.C, law.D, law.E, g.d2, 20});
    if (!(t.tr <= 90)) continue;
    // The worm shaft over the span of the wheel's outer diameter, [f] = 0.005 m (45 HRC).
    const double jpr = std::numbers::pi * std::pow(g.df1, 4) / 64 * (0.375 + 0.625 * g.da1 / g.df1);
    const double f = std::pow(g.dam2, 3) * std::sqrt(t.ft1 * t.ft1 + t.fr * t.fr) / (48 * 2.1e5 * jpr);
    if (!(f <= 0.005 * p.m)) continue;
    feasible.push_back({p.aw, p.x, p.m, p.q, t.kpd, p.z1, p.z2, p.first});
  }
  const size_t n = feasible.size();
  std::sort(feasible.begin(), feasible.end(), [](const BareFeasible& a, const BareFeasible& b) {
    if (a.aw != b.aw) return a.aw < b.aw;
    if (a.first != b.first) return a.first;
    if (a.kpd != b.kpd) return a.kpd > b.kpd;
    if (std::fabs(a.x) != std::fabs(b.x)) return std::fabs(a.x) < std::fabs(b.x);
    if (a.m != b.m) return a.m < b.m;
    if (a.q != b.q) return a.q < b.q;
    if (a.z1 != b.z1) return a.z1 < b.z1;
    return a.z2 < b.z2;
  });
  if (feasible.size() > 10) feasible.resize(10);
  return n;
}

}  // namespace

/// The bare chains compute what the module computes: the reference pairs' key results agree to
/// a few units in the last place, or the figures below compare different work.
bool BareChainsAgree() {
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
  CalcState g = korvex::testing::ReferenceGeometryInputs();
  const GeomResult r = CalcGeometry(g, AcceptProposedLengths, {}, nullptr, LoadRollerCatalogue(kDir));
  const bare::GeometryOut b = bare::Geometry(BareGeometryIn(g), RollerDiameters());
  bool ok = r.Outcome.Completed() && near(r.Mr, b.mr) && near(r.E, b.e) && near(r.Fi2, b.fi2) &&
            near(r.Ha1_, b.ha1Chord) && near(r.B1, b.b1) && near(r.Db, b.db);
  CalcState st = korvex::testing::ReferenceStrengthPair();
  StrengthResult s;
  const bare::StrengthOut bs = bare::Strength({st.D2, st.Dw1, st.Vw, st.V, st.Fi2, st.Th, st.NVed, st.Q, st.M,
                                               st.Sigma_Hd, st.Sigma_Fd, st.Z2, 1, st.Alfx, st.HRCHB});
  ok = ok && CalcStrength(st, s).Completed() && near(s.KHSave, bs.khSave) && near(s.KFSave, bs.kfSave) &&
       near(s.Fr, bs.fr) && st.Hrc == bs.hrc;
  CalcState t = korvex::testing::ReferenceThermalPair();
  t.D2 = 320;
  t.Aw = 200;
  const ThermalSetup setup = SetUpThermal(t, ReadOilCatalogueRecords(kCatalogue));
  ThermalResult tr = setup.result;
  const bare::ThermalOut bt = bare::Thermal({setup.result.Vs, t.Dw1,   t.Vw,    t.NVed,  t.Th, t.U,   t.B1,
                                             t.Kpd_Op,        t.Kt,    t.Ssv,   t.T0,    t.Gr, t.Gm,  t.KoefA,
                                             t.KoefB,         t.KoefC, t.KoefD, t.KoefE, t.D2, t.Alfx});
  ok = ok && CalcThermal(t, tr).Completed() && near(tr.Tr, bt.tr) && near(tr.Kpd, bt.kpd) &&
       tr.passes == bt.passes && near(tr.Ft1, bt.ft1) && near(tr.Fr, bt.fr) && near(tr.P1, bt.p1) &&
       near(tr.T1, bt.t1) && tr.SelfLocking == bt.selfLocking;
  return ok;
}

int main() {
  const InstructionCounter counter;
  if (!BareChainsAgree()) {
    std::fprintf(stderr, "the bare chains do not compute what the module computes: figures withheld\n");
    return 1;
  }
  std::printf("%-34s %10s %10s %8s   %10s %10s %8s\n", "", "instr", "bare", "ratio", "time", "bare", "ratio");

  // Geometry without a roller table beside the module: the formulas and the findings alone.
  {
    CalcState st = korvex::testing::ReferenceGeometryInputs();
    GeomResult r;
    const bare::GeometryIn in = BareGeometryIn(st);
    Compare(
        "geometry", counter, 20000,
        [&] {
          CalcGeometryInto(st, AcceptProposedLengths, r);
          Keep(r.Mr);
        },
        [&] { Keep(bare::Geometry(in)); });
  }
  // Geometry against its floor: the same chain of extended-precision degree maths, bare.
  {
    CalcState st = korvex::testing::ReferenceGeometryInputs();
    GeomResult r = CalcGeometry(st, AcceptProposedLengths);
    const bare::GeometryIn in = BareGeometryIn(st);
    const FloorGeometryOut f = FloorGeometry(in);
    if (!(SameBits(f.v, r.V) && SameBits(f.vb, r.Vb) && SameBits(f.db, r.Db) &&
          SameBits(f.ha1Chord, r.Ha1_) && SameBits(f.mr, r.Mr) && SameBits(f.e, r.E) &&
          SameBits(f.fi2, r.Fi2))) {
      std::fprintf(stderr, "the floor does not compute what the module computes: figures withheld\n");
      return 1;
    }
    Compare(
        "geometry against its floor", counter, 20000,
        [&] {
          CalcGeometryInto(st, AcceptProposedLengths, r);
          Keep(r.Mr);
        },
        [&] { Keep(FloorGeometry(in)); });
    // The floor itself against the bare chain: what the extended-precision degree maths costs
    // over the C library's double trigonometry.
    Compare(
        "geometry's floor against bare", counter, 20000, [&] { Keep(FloorGeometry(in)); },
        [&] { Keep(bare::Geometry(in)); });
  }
  // Geometry with the installed roller table handed in, against the chain with the table in
  // memory; then with the table read from its file first, as the session does for each press of
  // the calculate button.
  const std::vector<double> rollers = RollerDiameters();
  {
    CalcState st = korvex::testing::ReferenceGeometryInputs();
    st.DllDir = kDir;
    const RollerCatalogue table = LoadRollerCatalogue(kDir);
    GeomResult r;
    const bare::GeometryIn in = BareGeometryIn(st);
    Compare(
        "geometry, roller table handed in", counter, 20000,
        [&] {
          CalcGeometryInto(st, AcceptProposedLengths, r, nullptr, table);
          Keep(r.Mr);
        },
        [&] { Keep(bare::Geometry(in, rollers)); });
  }
  {
    CalcState st = korvex::testing::ReferenceGeometryInputs();
    st.DllDir = kDir;
    GeomResult r;
    const bare::GeometryIn in = BareGeometryIn(st);
    Compare(
        "geometry with the roller table", counter, 5000,
        [&] {
          CalcGeometryInto(st, AcceptProposedLengths, r, nullptr, LoadRollerCatalogue(kDir));
          Keep(r.Mr);
        },
        [&] { Keep(bare::Geometry(in, rollers)); });
  }
  {
    CalcState st = korvex::testing::ReferenceStrengthPair();
    const bare::StrengthIn in{st.D2, st.Dw1,      st.Vw,       st.V,  st.Fi2,         st.Th,   st.NVed, st.Q,
                              st.M,  st.Sigma_Hd, st.Sigma_Fd, st.Z2, st.Mater_Group, st.Alfx, st.HRCHB};
    Compare(
        "strength", counter, 50000,
        [&] {
          StrengthResult r;
          Keep(CalcStrength(st, r).status);
          Keep(r.KFSave);
        },
        [&] { Keep(bare::Strength(in)); });
  }
  const OilTable oils = LoadCatalogue(kCatalogue);
  {
    CalcState st = korvex::testing::ReferenceThermalPair();
    st.D2 = 320;
    st.Aw = 200;
    const ThermalSetup setup = SetUpThermal(st, ReadOilCatalogueRecords(kCatalogue));
    const bare::ThermalIn in{setup.result.Vs, st.Dw1,   st.Vw,    st.NVed,  st.Th, st.U,   st.B1,
                             st.Kpd_Op,       st.Kt,    st.Ssv,   st.T0,    st.Gr, st.Gm,  st.KoefA,
                             st.KoefB,        st.KoefC, st.KoefD, st.KoefE, st.D2, st.Alfx};
    Compare(
        "thermal", counter, 50000,
        [&] {
          ThermalResult r = setup.result;
          Keep(CalcThermal(st, r).status);
          Keep(r.Tr);
        },
        [&] { Keep(bare::Thermal(in)); });
    CalcState fresh = st;
    Compare(
        "thermal set-up with the catalogue", counter, 5000,
        [&] {
          fresh.DVent = 0;
          Keep(SetUpThermal(fresh, ReadOilCatalogueRecords(kCatalogue)).result.RecVt50);
        },
        [&] {
          const double vs = std::numbers::pi * st.Dw1 * st.NVed / (6e4 * std::cos(st.Vw * bare::kDeg));
          Keep(NearestOil(oils, RecommendedBare(vs)));
        });
  }
  // The design search of the reference request, catalogues read once, per pair of its space,
  // against the same space through the bare chains with the tables in memory.
  {
    const DesignContext ctx = PrepareDesignContext(DesignRequest(), kDir);
    std::vector<BarePoint> points;
    for (const DesignPoint& p : DesignSpace(ctx.inputs, ctx.series.values))
      points.push_back({p.Z1, p.Z2, p.M, p.quotient.Q, p.aw.Aw, p.X, p.quotient.first});
    const WormTypeInfo* za = FindWormType(TTypeWorm::ZA);
    std::vector<BareFeasible> bareTop;
    const size_t bareFeasible = BareDesignSearch(points, rollers, oils, za->Thickness, za->Fillet, bareTop);
    DesignAnswer answer = RunDesignSearch(ctx);
    bool same = answer.feasible == bareFeasible && answer.candidates.size() == bareTop.size();
    for (size_t i = 0; same && i < bareTop.size(); ++i) {
      const DesignPoint& p = answer.candidates[i].point;
      same = p.aw.Aw == bareTop[i].aw && p.M == bareTop[i].m && p.quotient.Q == bareTop[i].q &&
             p.Z1 == bareTop[i].z1 && p.Z2 == bareTop[i].z2;
    }
    if (!same) {
      std::fprintf(stderr,
                   "the bare design search ranks other pairs (%zu feasible against %zu): figures withheld\n",
                   bareFeasible, answer.feasible);
      return 1;
    }
    const double n = static_cast<double>(points.size());
    const auto d = Compare(
        "design search, whole", counter, 20,
        [&] {
          answer = RunDesignSearch(ctx);
          Keep(answer.feasible);
        },
        [&] { Keep(BareDesignSearch(points, rollers, oils, za->Thickness, za->Fillet, bareTop)); });
    if (!RUNNING_ON_VALGRIND)
      std::printf("%-34s %10s %10s %8s   %10s %10s   per pair of %zu (%zu feasible)\n", "", "", "", "",
                  Time(d.first.ns / n).c_str(), Time(d.second.ns / n).c_str(), points.size(),
                  answer.feasible);
    // The geometry's extended-precision degree maths is a floor no search over the module's
    // geometry goes below ("geometry against its floor"). Over the pairs of this space: the
    // floor's geometry against the bare one, and the search against the bare chains with their
    // geometry at that floor (the bare search less its geometry plus the floor's, both measured
    // here; the floor computes a part of the geometry only, so the figure errs against the module).
    const auto geometryOver = [&](auto geometry) {
      for (const BarePoint& p : points)
        Keep(geometry(bare::GeometryIn{p.z1, p.z2, p.m, p.q, 20, 1, za->Thickness, 0.2, za->Fillet, p.x}));
    };
    const auto g = Compare(
        "design search's geometry, floor", counter, 20,
        [&] { geometryOver([&](const bare::GeometryIn& in) { return FloorGeometry(in, rollers); }); },
        [&] { geometryOver([&](const bare::GeometryIn& in) { return bare::Geometry(in, rollers); }); });
    if (!RUNNING_ON_VALGRIND) {
      Figures floored{d.second.ns - g.second.ns + g.first.ns};
      if (d.second.instructions >= 0)
        floored.instructions = d.second.instructions - g.second.instructions + g.first.instructions;
      Print("design search, geometry at floor", {d.first, floored});
    }
  }
  // The search against its floor: what any search over the module's own calculations must at
  // least do for each pair of the space. The pair's own numbers set on a state entered once
  // (module, quotient, threads, wheel teeth, centre distance; the thermal defaults switched on
  // again, as a new pair needs them), then the module's calculations one after the other with
  // the same degree maths: the geometry by centre distance (the proposed lengths as their fields
  // show them, each module's roller handed over as a one-row table), the sliding-speed limit,
  // the strength check, the catalogue oil's set-up (the housing's surface, the one default that
  // changes with the pair, at the three decimals it is typed with), the thermal check and the worm
  // shaft's stiffness, each limit of the search on the way, the mesh values handed from one calculation
  // to the next as the session hands them. Not in it: the session, the windows' passes through
  // their fields, the rim checks, giving the state back between pairs, the candidates' records
  // and the ranking. Its feasible pairs are the search's to the bit (checked first).
  {
    const DesignContext ctx = PrepareDesignContext(DesignRequest(), kDir);
    const std::vector<DesignPoint> space = DesignSpace(ctx.inputs, ctx.series.values);
    CalcState entered = ctx.base;
    DesignMaterial material = ctx.inputs.material;
    material.vsMax = GroupSlidingLimit(material.group);
    ApplyGeomFields(entered, EnterDesignPair(entered, ctx.inputs, space.front(), material));
    ApplyStrengthFields(entered, StrengthFieldsFromState(entered));
    const auto asShown = [](const WormLengthProposal& w) -> std::optional<WormLengthAnswer> {
      return WormLengthAnswer{FieldValueAsShown({w.B1Min, w.B1Max, 3}, w.B1),
                              FieldValueAsShown({w.B2Min, w.B2Max, 3}, w.B2)};
    };
    const WormLengthDialog dialog = asShown;
    std::vector<RollerCatalogue> rollerOf(kModuleItemCount);
    for (size_t item = 0; item < kModuleItemCount; ++item)
      if (ModuleOfItem(item) > 0)
        rollerOf[item] =
            RollerCatalogue{true, {RollerDiameter(ctx.catalogues.rollers, 1.67 * ModuleOfItem(item))}};
    const int hrc = HardnessToHrc(ctx.inputs.hardness);
    struct FloorPair {
      double aw, m, q, x, kpd, tr, deflection;
      int z1, z2;
    };
    std::vector<FloorPair> pairs;
    pairs.reserve(space.size());
    CalcState st = entered;
    GeomResult g;
    StrengthResult s;
    ThermalResult t;
    KnownMeshValues known;
    known.KnowTangent(st.Alfx);
    auto floor = [&] {
      pairs.clear();
      for (const DesignPoint& p : space) {
        st.Z1 = p.Z1;
        st.Z2 = p.Z2;
        st.M = p.M;
        st.Q = p.quotient.Q;
        st.Aw = p.aw.Aw;
        CalcGeometryInto(st, dialog, g, nullptr, rollerOf[static_cast<size_t>(p.moduleItem)]);
        if (!g.Outcome.Completed() || !g.Flag_1 || !g.Flag_2 ||
            g.Outcome.Has(FindingCode::GeomLowContactRatio))
          continue;
        if (!(MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw) <= material.vsMax)) continue;
        if (!CalcStrength(st, s, &known).Completed() || !(s.KHSave >= 1) || !(s.KFSave >= 1)) continue;
        known.vsKnown = true;
        known.dw1 = st.Dw1;
        known.nved = st.NVed;
        known.vw = st.Vw;
        known.vs = s.Vs;
        st.DVent = 0;
        const ThermalSetup setup = SetUpThermal(st, ctx.catalogues.oils, &known);
        t.Vs = setup.result.Vs;
        t.RecVt50 = setup.result.RecVt50;
        st.Ssv = FixedRoundTrip(3, st.Ssv);  // the one default that changes with the pair, as typed
        if (!CalcThermal(st, t, &known).Completed() || !(t.Tr <= kDesignOilLimit)) continue;
        const WormStiffnessResult w =
            WormShaftStiffness(ProposedWormSpan(g.Dam2), g.Df1, g.Da1, t.Ft1, t.Fr, st.M, hrc);
        if (WormStiffnessMet(w))
          pairs.push_back({p.aw.Aw, p.M, p.quotient.Q, st.X, t.Kpd, t.Tr, w.Deflection, p.Z1, p.Z2});
      }
      return pairs.size();
    };
    // Every feasible pair of the search (none left out of its list) against the floor's.
    DesignInputs all = DesignRequest();
    all.top = 0;
    const DesignAnswer every = RunDesignSearch(PrepareDesignContext(all, kDir));
    floor();
    const auto key = [](double aw, double m, double q, int z1, int z2) {
      return std::tuple(aw, m, q, z1, z2);
    };
    std::sort(pairs.begin(), pairs.end(), [&](const FloorPair& a, const FloorPair& b) {
      return key(a.aw, a.m, a.q, a.z1, a.z2) < key(b.aw, b.m, b.q, b.z1, b.z2);
    });
    std::vector<const DesignCandidate*> theirs;
    for (const DesignCandidate& c : every.candidates) theirs.push_back(&c);
    std::sort(theirs.begin(), theirs.end(), [&](const DesignCandidate* a, const DesignCandidate* b) {
      const DesignPoint &p = a->point, &q = b->point;
      return key(p.aw.Aw, p.M, p.quotient.Q, p.Z1, p.Z2) < key(q.aw.Aw, q.M, q.quotient.Q, q.Z1, q.Z2);
    });
    bool same = pairs.size() == theirs.size() && every.feasible == theirs.size();
    for (size_t i = 0; same && i < pairs.size(); ++i) {
      const DesignCandidate& c = *theirs[i];
      const FloorPair& f = pairs[i];
      same = key(f.aw, f.m, f.q, f.z1, f.z2) ==
                 key(c.point.aw.Aw, c.point.M, c.point.quotient.Q, c.point.Z1, c.point.Z2) &&
             SameBits(f.x, c.point.X) && SameBits(f.kpd, c.Kpd) && SameBits(f.tr, c.Tr) &&
             SameBits(f.deflection, c.WormDeflection);
    }
    if (!same) {
      std::fprintf(stderr,
                   "the search's floor finds other pairs or figures (%zu feasible, the search %zu): figures "
                   "withheld\n",
                   pairs.size(), every.feasible);
      return 1;
    }
    DesignAnswer answer;
    Compare(
        "design search against its floor", counter, 20,
        [&] {
          answer = RunDesignSearch(ctx);
          Keep(answer.feasible);
        },
        [&] { Keep(floor()); });
  }
  // The same request with every check on: a catalogue material (each pair's allowables at its
  // sliding speed and wheel speed), a life of 10 000 h and a peak ratio of 1.5, against the
  // request with the material typed (no life, no peak check): what the further checks of a
  // request cost the search (both sides are the module's own search).
  {
    const DesignContext typed = PrepareDesignContext(DesignRequest(), kDir);
    DesignInputs checked = DesignRequest();
    const MaterialCatalogue cat = LoadMaterialCatalogue(kDir + kMaterialCatalogueFile);
    const MaterialLookup found = FindMaterial(cat, "БрО10Ф1", "в песок");
    if (found.row) {
      checked.catalogue = cat.rows[*found.row];
      checked.lifeHours = 10000;
      checked.peakRatio = 1.5;
      const DesignContext withChecks = PrepareDesignContext(checked, kDir);
      Compare(
          "design search, every check on", counter, 20, [&] { Keep(RunDesignSearch(withChecks).feasible); },
          [&] { Keep(RunDesignSearch(typed).feasible); });
      if (!RUNNING_ON_VALGRIND)
        std::printf("%-34s (the second figures: the same search with the material typed)\n", "");
    }
  }
  // 100 000 random designs through the three calculations: the module's public functions
  // (files read as each calculation reads them) against the bare chains (tables in memory).
  {
    // Under callgrind a twentieth of the designs: the ratio is the same, the wait is not.
    const std::vector<Design> designs = Designs(RUNNING_ON_VALGRIND ? 5000 : 100000);
    // The designs through the module's public functions; with `rollerTable` and `oilRecords`
    // the catalogues are handed over, read once, else each look-up reads its file.
    auto sweep = [&designs](size_t& done, const RollerCatalogue* rollerTable,
                            const OilCatalogueRecords* oilRecords) {
      done = 0;
      CalcState st = SweepBase();
      GeomResult g;
      for (const Design& d : designs) {
        st.Z1 = d.z1;
        st.Z2 = d.z2;
        st.M = d.m;
        st.Q = d.q;
        st.X = d.x;
        st.Th = d.th;
        st.NVed = d.nved;
        // Without tables handed in each calculation reads its table, as the session does.
        if (rollerTable)
          CalcGeometryInto(st, AcceptProposedLengths, g, nullptr, *rollerTable);
        else
          CalcGeometryInto(st, AcceptProposedLengths, g, nullptr, LoadRollerCatalogue(kDir));
        if (!g.Outcome.Completed()) continue;
        StrengthResult s;
        if (!CalcStrength(st, s).Completed()) continue;
        st.DVent = 0;
        ThermalSetup setup = oilRecords ? SetUpThermal(st, *oilRecords)
                                        : SetUpThermal(st, ReadOilCatalogueRecords(kCatalogue));
        ThermalResult t = setup.result;
        if (CalcThermal(st, t).Completed()) ++done;
        Keep(t.Tr);
      }
    };
    size_t done = 0;
    auto project = [&] { sweep(done, nullptr, nullptr); };
    auto bareSweep = [&] {
      for (const Design& d : designs) {
        const bare::GeometryOut g =
            bare::Geometry({d.z1, d.z2, d.m, d.q, 20, 1, 1.571, 0.2, 0.3, d.x}, rollers);
        const bare::StrengthOut s =
            bare::Strength({g.d2, g.dw1, g.vw, g.v, g.fi2, d.th, d.nved, d.q, d.m, 200, 70, d.z2, 1, 20, 45});
        Keep(g);
        Keep(s);
        const OilRecord* oil = NearestOil(oils, RecommendedBare(s.vs));
        if (!oil) continue;
        const double kpdOp = 0.99, kt = 13.1, ssv = 25 * (1e-3 * g.aw) * (1e-3 * g.aw);
        const OilLaw law = OilLawOf(*oil);
        const bare::ThermalIn in{s.vs, g.dw1, g.vw, d.nved, d.th,  g.u,   g.b1,  kpdOp, kt,   ssv,
                                 20,   120,   6,    law.A,  law.B, law.C, law.D, law.E, g.d2, 20};
        Keep(bare::Thermal(in));
      }
    };
    const auto f = Compare(RUNNING_ON_VALGRIND ? "sweep of 5 000 designs" : "sweep of 100 000 designs",
                           counter, 1, project, bareSweep);
    // The same sweep through the same public functions, with the roller table and the oil
    // catalogue read once and handed to them, as the design search does.
    const RollerCatalogue rollerTable = LoadRollerCatalogue(kDir);
    const OilCatalogueRecords oilRecords = ReadOilCatalogueRecords(kCatalogue);
    size_t doneOnce = 0;
    auto projectOnce = [&] { sweep(doneOnce, &rollerTable, &oilRecords); };
    const auto g =
        Compare(RUNNING_ON_VALGRIND ? "sweep of 5 000, catalogues read once" : "sweep, catalogues read once",
                counter, 1, projectOnce, bareSweep);
    if (RUNNING_ON_VALGRIND) return 0;
    std::printf("%-34s %10.0f designs/s (module), %.0f designs/s (bare); %zu of 100 000 completed\n", "",
                1e5 / (f.first.ns * 1e-9), 1e5 / (f.second.ns * 1e-9), done);
    std::printf("%-34s %10.0f designs/s (module, catalogues read once); %zu of 100 000 completed\n", "",
                1e5 / (g.first.ns * 1e-9), doneOnce);
  }
  if (!counter.Available() && !RUNNING_ON_VALGRIND)
    std::printf("(instructions not counted: the kernel gives no counter to this process)\n");
  return 0;
}
