#include "search/design_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/accuracy.h"
#include "geometry/geometry_calc.h"
#include "geometry/quotient_series.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"
#include "support/dbffile.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/numtext.h"
#include "thermal/thermal_calc.h"
#include "thermal/thermal_inputs.h"
#include "thermal/worm_stiffness.h"

namespace korvex {

namespace {

/// The worm threads of the space; quotients 18 and 25 only with one thread (the quotient
/// dialog's note).
constexpr int kThreads[] = {1, 2, 4};
constexpr int kLeastWheelTeeth = 28;

bool SingleThreadOnly(double q) { return q == 18 || q == 25; }

/// The worm-length dialog confirmed with OK: each proposal as its 3-decimal field shows it.
std::optional<WormLengthAnswer> ConfirmAsShown(const WormLengthProposal& p) {
  return WormLengthAnswer{FieldValueAsShown({p.B1Min, p.B1Max, 3}, p.B1),
                          FieldValueAsShown({p.B2Min, p.B2Max, 3}, p.B2)};
}

double PairTorque(const DesignInputs& in, const DesignPoint& p) {
  if (in.power > 0) return 9550 * in.power * p.Z2 / (p.Z1 * in.speed);  // P [kW] at n2 = n1*Z1/Z2
  return in.torque;
}

DesignMaterial WithLimit(DesignMaterial m) {
  if (!(m.vsMax > 0)) m.vsMax = GroupSlidingLimit(m.group);
  return m;
}

std::string TextOf(double v) { return TidyNumber(FormatFixed(20, 3, v)); }

}  // namespace

double GroupSlidingLimit(int group) {
  switch (group) {
    case 1:
      return 25;
    case 2:
      return 5;
    case 3:
      return 2;
    default:
      return 0;
  }
}

std::vector<std::string> DesignInputProblems(const DesignInputs& in) {
  std::vector<std::string> why;
  auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  if (in.power > 0 || !std::isfinite(in.power)) {
    if (!positive(in.power)) why.push_back("мощность на колесе должна быть больше нуля");
  } else if (!positive(in.torque)) {
    why.push_back("момент на колесе должен быть больше нуля");
  }
  if (!positive(in.speed)) why.push_back("частота вращения червяка должна быть больше нуля");
  if (!positive(in.ratio)) why.push_back("передаточное число должно быть больше нуля");
  if (!(std::isfinite(in.ratioTolerance) && in.ratioTolerance >= 0 && in.ratioTolerance < 100))
    why.push_back("допуск передаточного числа должен лежать в пределах 0…100 %");
  if (!in.materialAt && !in.catalogue) {
    if (in.material.group < 1 || in.material.group > 3)
      why.push_back("группа материала должна быть 1, 2 или 3");
    if (!positive(in.material.sigmaHd))
      why.push_back("допускаемое контактное напряжение должно быть больше нуля");
    if (!positive(in.material.sigmaFd))
      why.push_back("допускаемое напряжение изгиба должно быть больше нуля");
  }
  if (in.catalogue && (in.catalogue->Group < 1 || in.catalogue->Group > 3))
    why.push_back("группа материала должна быть 1, 2 или 3");
  if (!(std::isfinite(in.peakRatio) && (in.peakRatio == 0 || in.peakRatio >= 1)))
    why.push_back("отношение пикового момента к расчетному должно быть не меньше 1 или не задано");
  if (!(std::isfinite(in.lifeHours) && in.lifeHours >= 0))
    why.push_back("срок службы должен быть больше нуля или не задан");
  if (in.hardness <= 0) why.push_back("твердость червяка должна быть больше нуля");
  if (!FindWormType(in.wormType)) why.push_back("вид червяка неизвестен");
  if (!ParseAccuracy(in.accuracy))
    why.push_back(TranslateText("обозначение точности \"") + in.accuracy + TranslateText("\" не распознано"));
  return why;
}

CentreDistanceSeries LoadCentreDistances(const std::string& dllDir) {
  CentreDistanceSeries out;
  std::string path = dllDir;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += kCentreDistanceTable;
  dbffile table;
  if (!OpenTable(table, path)) {
    out.error = "Cannot open file " + path;
    return out;
  }
  for (uint32_t n = 1; n <= table.RecordCount(); ++n) {
    GoToRecord(table, static_cast<int32_t>(n));
    if (table.currentRecord != static_cast<int32_t>(n)) break;
    const double aw = FieldFloat(table, "AW");
    if (std::isfinite(aw) && aw > 0) out.values.push_back({aw, FieldInt(table, "ROW") == 2 ? 2 : 1});
  }
  CloseTable(table);
  std::sort(out.values.begin(), out.values.end(),
            [](const CentreDistance& a, const CentreDistance& b) { return a.Aw < b.Aw; });
  if (out.values.empty()) out.error = "Cannot open file " + path;
  return out;
}

std::vector<SeriesQuotient> QuotientsFor(double module) {
  const TQuotientRow& row = kQuotientRows[static_cast<size_t>(QuotientRowFor(module))];
  return {row.Quotients.begin(), row.Quotients.end()};
}

std::vector<DesignPoint> DesignSpace(const DesignInputs& in, const std::vector<CentreDistance>& series) {
  std::vector<DesignPoint> out;
  out.reserve(1024);
  const double tol = in.ratio * in.ratioTolerance / 100;
  const bool ascending =
      std::is_sorted(series.begin(), series.end(),
                     [](const CentreDistance& a, const CentreDistance& b) { return a.Aw < b.Aw; });
  double awLargest = 0;
  for (const CentreDistance& aw : series)
    if (!(in.awMax > 0 && aw.Aw > in.awMax)) awLargest = std::max(awLargest, aw.Aw);
  // The wheels of each thread count within the ratio's tolerance: below z1 * (U - tolerance) no
  // wheel is within it (the walk starts a tooth below), nor above z1 * (U + tolerance) (it ends a
  // tooth above).
  struct Wheels {
    double least = 0, last = 0;
    std::vector<int> z2;
  };
  std::array<Wheels, std::size(kThreads)> wheels;
  // No module takes more teeth than the smallest one (see z2Fits below).
  double mSmallest = 0;
  for (size_t item = 0; item < kModuleItemCount; ++item)
    if (const double m = ModuleOfItem(item); m > 0 && !(mSmallest > 0 && mSmallest <= m)) mSmallest = m;
  const double z2FitsAny = mSmallest > 0 ? 2 * awLargest / mSmallest + 2 : 0;
  for (size_t t = 0; t < std::size(kThreads); ++t) {
    const int z1 = kThreads[t];
    Wheels& w = wheels[t];
    w.last = std::ceil(in.ratio * z1 + tol * z1) + 1;
    w.least = std::floor(z1 * (in.ratio - tol * (1 + 1e-12))) - 1;
    if (!(w.least <= w.last)) continue;
    const int z2First = w.least > kLeastWheelTeeth ? static_cast<int>(w.least) : kLeastWheelTeeth;
    for (int z2 = z2First; z2 <= w.last && z2 <= z2FitsAny; ++z2)
      if (std::fabs(static_cast<double>(z2) / z1 - in.ratio) <= tol * (1 + 1e-12)) w.z2.push_back(z2);
  }
  for (size_t item = 0; item < kModuleItemCount; ++item) {
    const double m = ModuleOfItem(item);
    if (!(m > 0)) continue;  // the empty item
    if (!in.modules.empty() && std::find(in.modules.begin(), in.modules.end(), m) == in.modules.end())
      continue;
    // Beyond 2*Aw/m + 2 teeth no centre distance of the series gives a shift within 1.
    const double z2Fits = 2 * awLargest / m + 2;
    for (const SeriesQuotient& q : kQuotientRows[static_cast<size_t>(QuotientRowFor(m))].Quotients) {
      for (size_t t = 0; t < std::size(kThreads); ++t) {
        const int z1 = kThreads[t];
        if (z1 != 1 && SingleThreadOnly(q.Q)) continue;
        const Wheels& w = wheels[t];
        const double z2Last = std::min(w.last, z2Fits);
        if (w.least > z2Last) continue;
        // Where the walk over the series starts: the distances before it give X below -1 for
        // the wheel before, and so for every larger wheel (X falls as Z2 grows).
        auto from = series.begin();
        bool fromKnown = false;
        for (const int z2 : w.z2) {
          if (!(z2 <= z2Last)) break;
          const double half = (z2 + q.Q) / 2;
          // X grows with Aw: in an ascending series the distances that give X below -1 come
          // first, and the walk starts after them.
          const auto below = [&](const CentreDistance& aw) { return aw.Aw / m - half < -(1 + 1e-9); };
          if (ascending) {
            if (!fromKnown)
              from = std::partition_point(series.begin(), series.end(), below);
            else
              while (from != series.end() && below(*from)) ++from;
            fromKnown = true;
          }
          for (auto it = from; it != series.end(); ++it) {
            const CentreDistance& aw = *it;
            if (in.awMax > 0 && aw.Aw > in.awMax) {
              if (ascending) break;  // the larger ones are beyond the restriction too
              continue;
            }
            const double x = aw.Aw / m - half;
            // The geometry decides at its own rounding; points just outside are refused there.
            if (std::fabs(x) > 1 + 1e-9) {
              if (ascending && x > 0) break;  // X grows with Aw: no larger one comes within 1
              continue;
            }
            out.push_back({static_cast<int>(item), m, q, z1, z2, aw, x});
          }
        }
      }
    }
  }
  return out;
}

DesignMaterial CatalogueMaterialAt(const DesignInputs& in, const DesignPoint& p, double vs) {
  const RimMaterial& row = *in.catalogue;
  AllowableConditions c;
  c.Vs = vs;
  c.WormHrc = HardnessToHrc(in.hardness);
  c.LifeHours = in.lifeHours;
  c.WheelSpeed = p.Z2 > 0 ? in.speed * p.Z1 / p.Z2 : 0;
  c.Duty = in.duty;
  const AllowableStresses a = AllowableFor(row, c);
  return DesignMaterial{row.Group, a.SigmaHd, a.SigmaFd, row.VsMax, row.Name};
}

const char* DesignRejectName(DesignReject r) {
  static const char* const names[kDesignRejectCount] = {
      "Geometry",    "Undercut",      "PointedTeeth",  "ContactRatio", "SlidingSpeed",
      "Strength",    "ContactStress", "BendingStress", "Thermal",      "OilTemperature",
      "PeakContact", "PeakBending",   "WormStiffness"};
  return names[static_cast<size_t>(r)];
}

const char* DesignRejectText(DesignReject r) {
  static const char* const texts[kDesignRejectCount] = {
      "геометрический расчет невозможен",
      "подрезание зубьев колеса",
      "заострение зубьев колеса",
      "коэффициент перекрытия ниже допустимого",
      "скорость скольжения выше допустимой для материала",
      "расчет на прочность невозможен",
      "контактная прочность не обеспечена",
      "прочность на изгиб не обеспечена",
      "тепловой расчет невозможен",
      "температура масла выше 90 °C",
      "контактная прочность при пиковой нагрузке не обеспечена",
      "прочность на изгиб при пиковой нагрузке не обеспечена",
      "прогиб червяка больше допустимого"};
  return texts[static_cast<size_t>(r)];
}

DesignContext PrepareDesignContext(const DesignInputs& in, const std::string& dllDir) {
  DesignContext ctx;
  ctx.inputs = in;
  ctx.base.DllDir = dllDir;
  if (!dllDir.empty() && dllDir.back() != '/' && dllDir.back() != '\\') ctx.base.DllDir += '/';
  RunMode mode;
  CalcSession(ctx.base, mode).StartNewRun();
  ctx.catalogues = LoadSessionCatalogues(ctx.base);
  ctx.series = LoadCentreDistances(ctx.base.DllDir);
  ctx.subject = DesignSubject(in);
  return ctx;
}

namespace {

GeomFields EnterPair(CalcState& st, const DesignInputs& in, const DesignPoint& p,
                     const DesignMaterial& material, const std::string& subject) {
  // "Новый расчет" by centre distance: the variant dialog's reset, the strength and thermal
  // data reset, then what the engineer types.
  st.VariantCalc = TVariantCalc::vcAw;
  st.VariantPending = false;
  ResetPairForNewVariant(st);
  ResetCalcState(st);
  st.Th = PairTorque(in, p);
  st.NVed = in.speed;
  st.Mater_Group = material.group;
  st.Mater_Gears = material.name;
  st.Sigma_Hd = material.sigmaHd;
  st.Sigma_Fd = material.sigmaFd;
  st.HRCHB = in.hardness;
  st.Type_Cooling = in.fan ? TTypeCooling::thByArtificialCooling : TTypeCooling::thWithoutArtificialCooling;
  st.Type_CoolingText = TypeCoolingText(st.Type_Cooling);

  GeomFields f = NewCalculationFields();
  f.Z1 = p.Z1;
  f.Z2 = p.Z2;
  f.ModuleText = ModuleItemText(static_cast<size_t>(p.moduleItem));
  f.ModuleItem = p.moduleItem;
  f.Q = FieldValueAsShown(kLimitsQ, p.quotient.Q);
  ChooseWormType(f, static_cast<int>(in.wormType));
  f.ShiftOrCentreDistance = FieldValueAsShown(kLimitsShiftOrCentreDistance, p.aw.Aw);
  f.Accuracy1 = in.accuracy;
  f.Accuracy2 = in.accuracy;
  f.SubjectText = subject;
  st.SubjectCalc = subject;
  return f;
}

}  // namespace

GeomFields EnterDesignPair(CalcState& st, const DesignInputs& in, const DesignPoint& p,
                           const DesignMaterial& material) {
  return EnterPair(st, in, p, material, DesignSubject(in));
}

std::string DesignSubject(const DesignInputs& in) {
  const std::string load =
      in.power > 0 ? "P2 = " + TextOf(in.power) + " кВт" : "T2 = " + TextOf(in.torque) + " Н·м";
  return "Подбор параметров: " + load + ", n1 = " + TextOf(in.speed) + " об/мин, U = " + TextOf(in.ratio);
}

namespace {

/// What every pair of one search enters alike, worked out once: the state after "Новый расчет"
/// by centre distance with the load, speed, material, hardness and cooling mode typed and the
/// geometry window's fields applied (the accuracy designation parsed, the cooling mode's text),
/// what the strength window's fields give back of the values that do not change from pair to
/// pair. A pair then sets only its own numbers, as their fields show them, which is what
/// EnterPair and the windows' passes through the fields give it, value for value.
struct PreparedEntry {
  CalcState entered;
  std::string typeWorm;
  DesignMaterial material;  ///< the typed material with its limit
  /// The strength window's ReadInputs of the typed values (the torque too when it is typed).
  int group = 0, hardness = 0;
  double sigmaHd = 0, sigmaFd = 0, torque = 0, speed = 0;
};

PreparedEntry PrepareEntry(const DesignContext& ctx) {
  const DesignInputs& in = ctx.inputs;
  PreparedEntry e;
  e.typeWorm = std::string(FindWormType(in.wormType) ? FindWormType(in.wormType)->Item : "");
  e.material = WithLimit(
      in.catalogue ? DesignMaterial{in.catalogue->Group, 0, 0, in.catalogue->VsMax, in.catalogue->Name}
                   : in.material);
  CalcState& st = e.entered;
  st = ctx.base;
  // Any point stands in for every pair: each sets its own numbers.
  DesignPoint standIn;
  standIn.Z1 = standIn.Z2 = 1;
  const GeomFields f = EnterPair(st, in, standIn, e.material, ctx.subject);
  ApplyGeomFields(st, f);
  CalcState shown = st;
  ApplyStrengthFields(shown, StrengthFieldsFromState(shown));
  e.group = shown.Mater_Group;
  e.hardness = shown.HRCHB;
  e.sigmaHd = shown.Sigma_Hd;
  e.sigmaFd = shown.Sigma_Fd;
  e.torque = shown.Th;
  e.speed = shown.NVed;
  return e;
}

/// The strength window's ReadInputs after its fields have shown the state: the values prepared
/// once where they are the same for every pair, this pair's own ones shown here.
void PassStrengthFields(CalcState& st, const DesignInputs& in, const PreparedEntry& e) {
  const bool perPair = in.materialAt || in.catalogue;
  st.Mater_Group = perPair ? RoundHalfEven(StrengthFieldAsShown(st.Mater_Group)) : e.group;
  st.Sigma_Hd = perPair ? StrengthFieldAsShown(st.Sigma_Hd) : e.sigmaHd;
  st.Sigma_Fd = perPair ? StrengthFieldAsShown(st.Sigma_Fd) : e.sigmaFd;
  st.HRCHB = e.hardness;
  st.Th = in.power > 0 ? StrengthFieldAsShown(st.Th) : e.torque;
  st.NVed = e.speed;
}

/// A field's reading of the value it was given last time, kept for the next pair.
struct LastShown {
  uint64_t bits = 0;
  double value = 0;
  bool known = false;
  double operator()(const FieldLimits& lim, double v) {
    const uint64_t b = std::bit_cast<uint64_t>(v);
    if (!known || b != bits) *this = {b, FieldValueAsShown(lim, v), true};
    return value;
  }
};

/// The working state of a search: the state every pair enters alike, one session over it for all
/// pairs, and what the pairs take alike, worked out at the first pair that needs it. Before each
/// pair the state is given back what the pair before wrote into it (Restore), so each pair runs on
/// the entered state as if it were copied anew.
class DesignWork {
 public:
  DesignWork(const DesignContext& ctx, const PreparedEntry& prepared, bool useCatalogues)
      : ctx_(ctx),
        prepared_(prepared),
        useCatalogues_(useCatalogues),
        st_(prepared.entered),
        session_(st_, mode_) {
    session_.SkipResultFile();
    session_.HoldRimCheckInputs();  // one life, duty cycle and hardness for the whole search
    if (useCatalogues) session_.UseCatalogues(&ctx.catalogues);
  }
  DesignWork(const DesignWork&) = delete;
  DesignWork& operator=(const DesignWork&) = delete;

  /// One pair into `c` (whose texts' buffers are reused).
  void Evaluate(const DesignPoint& p, DesignCandidate& c);
  CalcState& State() { return st_; }

 private:
  void Restore();
  /// The roller the geometry takes for the module of `p` as the one row of a table, or none (the
  /// catalogue's own table then: unreadable or empty, the geometry takes the design diameter).
  const RollerCatalogue* RollersFor(const DesignPoint& p);

  const DesignContext& ctx_;
  const PreparedEntry& prepared_;
  const bool useCatalogues_;
  RunMode mode_;
  CalcState st_;
  CalcSession session_;
  bool entered_ = true;  ///< st_ holds the entered state
  const WormLengthDialog confirm_ = ConfirmAsShown;
  LastShown q_, aw_;
  RepeatedThermalFieldsPass thermalFields_;
  std::array<RollerCatalogue, kModuleItemCount> rollers_;
  std::array<bool, kModuleItemCount> rollersKnown_{};
};

void DesignWork::Restore() {
  if (entered_) return;
  const CalcState& e = prepared_.entered;
  CalcState& st = st_;
  // The geometry's results (the shift or the centre distance it computes among them) and the
  // stage reached.
  st.Aw = e.Aw;
  st.X = e.X;
  st.U = e.U;
  st.D1 = e.D1;
  st.D2 = e.D2;
  st.Dw1 = e.Dw1;
  st.V = e.V;
  st.Vw = e.Vw;
  st.B1 = e.B1;
  st.B2 = e.B2;
  st.Fi2 = e.Fi2;
  st.CalcStage = e.CalcStage;
  // The material of the pair's sliding speed, the strength fields and the strength check's Hrc.
  st.Mater_Group = e.Mater_Group;
  if (st.Mater_Gears != e.Mater_Gears) st.Mater_Gears = e.Mater_Gears;
  st.Sigma_Hd = e.Sigma_Hd;
  st.Sigma_Fd = e.Sigma_Fd;
  st.HRCHB = e.HRCHB;
  st.Hrc = e.Hrc;
  st.Th = e.Th;
  st.NVed = e.NVed;
  // The thermal set-up (the defaults and the catalogue oil) and the thermal fields.
  st.FieldLoading = e.FieldLoading;
  st.RecVt50 = e.RecVt50;
  st.DVent = e.DVent;
  st.Ssv = e.Ssv;
  st.SVent = e.SVent;
  st.Kt = e.Kt;
  st.T0 = e.T0;
  st.Kpd_Op = e.Kpd_Op;
  st.Gr = e.Gr;
  st.Gm = e.Gm;
  st.WormSpan = e.WormSpan;
  st.Vt50 = e.Vt50;
  st.Vt100 = e.Vt100;
  st.rVt50 = e.rVt50;
  st.rVt100 = e.rVt100;
  st.KoefA = e.KoefA;
  st.KoefB = e.KoefB;
  st.KoefC = e.KoefC;
  st.KoefD = e.KoefD;
  st.KoefE = e.KoefE;
  if (st.Mark_Oil != e.Mark_Oil) st.Mark_Oil = e.Mark_Oil;
  st.Type_Cooling = e.Type_Cooling;
  if (st.Type_CoolingText != e.Type_CoolingText) st.Type_CoolingText = e.Type_CoolingText;
  entered_ = true;
}

const RollerCatalogue* DesignWork::RollersFor(const DesignPoint& p) {
  const RollerCatalogue& all = ctx_.catalogues.rollers;
  const size_t item = static_cast<size_t>(p.moduleItem);
  if (!useCatalogues_ || !all.readable || all.DIAM.empty() || item >= kModuleItemCount) return nullptr;
  // The geometry looks up the roller of 1.67 * m; a table of that one row gives it back for
  // this module whatever it is asked.
  if (!rollersKnown_[item]) {
    rollers_[item] = RollerCatalogue{true, {RollerDiameter(all, 1.67 * ModuleOfItem(item))}};
    rollersKnown_[item] = true;
  }
  return &rollers_[item];
}

void DesignWork::Evaluate(const DesignPoint& p, DesignCandidate& c) {
  const DesignInputs& in = ctx_.inputs;
  const PreparedEntry& prepared = prepared_;
  CalcState& st = st_;
  Restore();
  entered_ = false;

  c.point = p;
  c.preferred = p.quotient.first;
  if (c.TypeWorm != prepared.typeWorm) c.TypeWorm = prepared.typeWorm;
  c.B1 = c.B2 = 0;
  c.Th = 0;
  c.material = prepared.material;
  c.U = c.Vs = c.Sigma_H = c.KHSave = c.Sigma_F = c.KFSave = c.Kpd = c.Tr = 0;
  c.Oil.clear();
  c.SigmaHmax = c.SigmaFmax = 0;
  c.WormSpan = c.WormDeflection = c.WormDeflectionLimit = 0;
  c.reject.reset();

  // EnterPair and the geometry window's ReadInputs for this pair: its own numbers on the state
  // every pair enters alike. The calculate button parses the two accuracy edits once more,
  // which gives what ReadInputs has stored, so the calculation is not given them again.
  st.Z1 = p.Z1;
  st.Z2 = p.Z2;
  st.M = ModuleOfItem(static_cast<size_t>(p.moduleItem));
  st.Q = q_(kLimitsQ, p.quotient.Q);
  st.Aw = aw_(kLimitsShiftOrCentreDistance, p.aw.Aw);
  st.Th = PairTorque(in, p);
  CalcSession& session = session_;
  session.UseRollerCatalogue(RollersFor(p));

  // The stages as the windows run them; the search has no host result file, so a completed
  // calculation ends its stage.
  const GeomResult& g = session.CalculateGeometry(confirm_);
  c.U = g.U;
  c.point.X = st.X;
  if (!g.Outcome.Completed()) {
    c.reject = DesignReject::Geometry;
    return;
  }
  session.CompleteGeometry(ctx_.subject);
  c.B1 = g.B1;
  c.B2 = g.B2;
  if (!g.Flag_1) {
    c.reject = DesignReject::Undercut;
    return;
  }
  if (!g.Flag_2) {
    c.reject = DesignReject::PointedTeeth;
    return;
  }
  if (g.Outcome.Has(FindingCode::GeomLowContactRatio)) {
    c.reject = DesignReject::ContactRatio;
    return;
  }

  // The material at this pair's sliding speed, as a pick in the strength window would give it.
  c.Vs = MeshSlidingSpeed(st.Dw1, st.NVed, st.Vw);
  if (in.catalogue || in.materialAt) {
    c.material = WithLimit(in.catalogue ? CatalogueMaterialAt(in, p, c.Vs) : in.materialAt(c.Vs));
    st.Mater_Group = c.material.group;
    st.Mater_Gears = c.material.name;
    st.Sigma_Hd = c.material.sigmaHd;
    st.Sigma_Fd = c.material.sigmaFd;
  }
  if (!(c.Vs <= c.material.vsMax)) {
    c.reject = DesignReject::SlidingSpeed;
    return;
  }
  // A material law that gives no allowable stress at this speed allows no load at all.
  if (!(c.material.sigmaHd > 0)) {
    c.reject = DesignReject::ContactStress;
    return;
  }
  if (!(c.material.sigmaFd > 0)) {
    c.reject = DesignReject::BendingStress;
    return;
  }

  // The strength window's fields: those that do not change from pair to pair were shown once.
  PassStrengthFields(st, in, prepared);
  const bool strengthDone = session.CalculateStrength().Completed();
  if (strengthDone) session.FinishStrength();
  const StrengthResult& s = session.Strength();
  c.Th = st.Th;  // as the strength window's fields hand them over
  c.material.sigmaHd = st.Sigma_Hd;
  c.material.sigmaFd = st.Sigma_Fd;
  if (!strengthDone) {
    c.reject = DesignReject::Strength;
    return;
  }
  c.Vs = s.Vs;
  c.Sigma_H = s.Sigma_H;
  c.KHSave = s.KHSave;
  c.Sigma_F = s.Sigma_F;
  c.KFSave = s.KFSave;
  if (!(s.KHSave >= 1)) {
    c.reject = DesignReject::ContactStress;
    return;
  }
  if (!(s.KFSave >= 1)) {
    c.reject = DesignReject::BendingStress;
    return;
  }
  // The peak load against the limits of the row's group (allowable_stress.h).
  if (in.peakRatio > 0) {
    c.SigmaHmax = s.Sigma_H * std::sqrt(in.peakRatio);
    c.SigmaFmax = s.Sigma_F * in.peakRatio;
    if (in.catalogue) {
      const PeakLimits limits = PeakLimitsFor(*in.catalogue);
      if (!(c.SigmaHmax <= limits.SigmaHmax)) {
        c.reject = DesignReject::PeakContact;
        return;
      }
      if (!(c.SigmaFmax <= limits.SigmaFmax)) {
        c.reject = DesignReject::PeakBending;
        return;
      }
    }
  }

  // The thermal window: the set-up, its fields read back, the check.
  session.SetUpThermal();
  thermalFields_(st);
  const bool thermalDone = session.CalculateThermal().Completed();
  if (thermalDone) session.FinishThermal();
  const ThermalResult& t = session.Thermal();
  c.Oil = st.Mark_Oil;
  if (!thermalDone) {
    c.reject = DesignReject::Thermal;
    return;
  }
  c.Kpd = t.Kpd;
  c.Tr = t.Tr;
  if (!(t.Tr <= kDesignOilLimit)) {
    c.reject = DesignReject::OilTemperature;
    return;
  }
  // The worm shaft between bearings at the handbooks' proposed span, under the mesh forces.
  // The session has checked it at the proposed span with the hardness as the field gives it.
  const bool checked = t.StiffnessChecked && t.WormSpanProposed && st.HRCHB == in.hardness;
  const WormStiffnessResult w =
      checked ? WormStiffnessResult{t.WormSpan, 0, t.WormDeflection, t.WormDeflectionLimit, true}
              : WormShaftStiffness(ProposedWormSpan(g.Dam2), g.Df1, g.Da1, t.Ft1, t.Fr, st.M,
                                   HardnessToHrc(in.hardness));
  c.WormSpan = w.Span;
  c.WormDeflection = w.Deflection;
  c.WormDeflectionLimit = w.Limit;
  if (!WormStiffnessMet(w)) c.reject = DesignReject::WormStiffness;
}

}  // namespace

DesignCandidate EvaluateDesignPoint(const DesignContext& ctx, const DesignPoint& p, bool useCatalogues,
                                    CalcState* out) {
  const PreparedEntry prepared = PrepareEntry(ctx);
  DesignWork work(ctx, prepared, useCatalogues);
  DesignCandidate c;
  work.Evaluate(p, c);
  if (out) *out = std::move(work.State());
  return c;
}

bool DesignRanksBefore(const DesignCandidate& a, const DesignCandidate& b) {
  const DesignPoint &p = a.point, &q = b.point;
  if (p.aw.Aw != q.aw.Aw) return p.aw.Aw < q.aw.Aw;
  if (a.preferred != b.preferred) return a.preferred;
  if (a.Kpd != b.Kpd) return a.Kpd > b.Kpd;
  if (std::fabs(p.X) != std::fabs(q.X)) return std::fabs(p.X) < std::fabs(q.X);
  if (p.M != q.M) return p.M < q.M;
  if (p.quotient.Q != q.quotient.Q) return p.quotient.Q < q.quotient.Q;
  if (p.Z1 != q.Z1) return p.Z1 < q.Z1;
  return p.Z2 < q.Z2;
}

DesignAnswer RunDesignSearch(const DesignContext& ctx, const DesignProgress& progress) {
  DesignAnswer a;
  if (!ctx.series.error.empty()) {
    a.error = ctx.series.error;
    return a;
  }
  const std::vector<DesignPoint> space = DesignSpace(ctx.inputs, ctx.series.values);
  for (const DesignPoint& p : space) a.largestAw = std::max(a.largestAw, p.aw.Aw);
  std::vector<DesignCandidate> feasible;
  feasible.reserve(space.size());
  const PreparedEntry prepared = PrepareEntry(ctx);
  DesignWork work(ctx, prepared, true);
  DesignCandidate c;
  for (size_t i = 0; i < space.size(); ++i) {
    if (progress && i % 64 == 0 && !progress(i, space.size())) break;
    work.Evaluate(space[i], c);
    ++a.evaluated;
    if (c.reject) {
      const size_t r = static_cast<size_t>(*c.reject);
      ++a.rejected[r];
      if (c.point.aw.Aw == a.largestAw) ++a.rejectedAtLargest[r];
    } else {
      feasible.push_back(c);
    }
  }
  if (progress) progress(a.evaluated, space.size());
  a.feasible = feasible.size();
  // Ranked by their places (the order is total), and only the kept ones moved.
  std::vector<size_t> order(feasible.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t x, size_t y) { return DesignRanksBefore(feasible[x], feasible[y]); });
  if (ctx.inputs.top > 0 && order.size() > ctx.inputs.top) order.resize(ctx.inputs.top);
  a.candidates.reserve(order.size());
  for (size_t i : order) a.candidates.push_back(std::move(feasible[i]));
  return a;
}

DesignAnswer RunDesignSearch(const DesignInputs& in, const std::string& dllDir) {
  return RunDesignSearch(PrepareDesignContext(in, dllDir));
}

std::optional<DesignReject> LargestPairsStoppedBy(const DesignAnswer& a) {
  std::optional<DesignReject> best;
  size_t most = 0;
  for (size_t r = 0; r < kDesignRejectCount; ++r)
    if (a.rejectedAtLargest[r] > most) {
      most = a.rejectedAtLargest[r];
      best = static_cast<DesignReject>(r);
    }
  return best;
}

}  // namespace korvex
