#include "materials/allowable_stress.h"

#include <algorithm>
#include <cmath>

#include "support/dictionary.h"
#include "support/field_text.h"
#include "support/numtext.h"

namespace korvex {

namespace {

constexpr int kHardWormHrc = 45;  // k = 0.9 and the higher law of group 2 from here on

double Cycles(double lifeHours, double wheelSpeed) { return 60.0 * wheelSpeed * lifeHours; }

// A speed with three decimals, as the sheets give Vs: with two, 4.005 m/s above a limit of 4 m/s
// read "4 м/с больше допустимой ... (4 м/с)".
std::string Speed(double v) { return RealFieldText(v, 3); }

// Speed factor Cv of the tin bronzes against the sliding speed. The handbook gives it as a table
// (Дунаев П. Ф., Леликов О. П. «Конструирование узлов и деталей машин», the table of Cv in the
// allowable stresses of worm-wheel materials): Vs 1, 2, 3, 4, 5, 6, 7, >= 8 m/s, Cv 1.33, 1.21,
// 1.11, 1.02, 0.95, 0.88, 0.83, 0.80. The power law 1.66·Vs^-0.352 is the module's fit of it
// (within 2 % of the table from 3 m/s on, up to 8 % above it between 1.9 and 3 m/s); it is held
// at the table's last value 0.80 from 8 m/s on and at its first value 1.33 at the low end, the
// value at 1 m/s, the lowest speed the table gives (below 1.9 m/s the law itself would rise
// above 1.33: 1.66 at 1 m/s, 2.5 at 0.3 m/s).
constexpr double kCvLowest = 0.80;   // the table at 8 m/s and above
constexpr double kCvHighest = 1.33;  // the table at 1 m/s
// Life factor limits: contact 0.67..1.15 (tin bronzes), bending 0.543..1 (the same handbooks).
constexpr double kKhlMin = 0.67, kKhlMax = 1.15;
constexpr double kKflMin = 0.543, kKflMax = 1.0;
// Base cycle counts of the life factors: 10^7 contact, 10^6 bending (same sources).
constexpr double kContactBaseCycles = 1e7, kBendingBaseCycles = 1e6;

}  // namespace

double SpeedFactor(double vs) { return std::clamp(1.66 * std::pow(vs, -0.352), kCvLowest, kCvHighest); }

namespace {

// A share is a real field of its own, blanks around it allowed.
bool ReadShare(std::string_view t, double& v) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return RealFromText(t, v);
}

}  // namespace

bool ParseDutySteps(std::string_view text, std::vector<DutyStep>& steps, std::string& error) {
  steps.clear();
  error.clear();
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  if (rest.empty()) return true;
  std::vector<DutyStep> got;
  double timeSum = 0;
  while (true) {
    const size_t semi = rest.find(';');
    const std::string_view item = rest.substr(0, semi);
    const size_t colon = item.find(':');
    DutyStep step;
    if (colon == std::string_view::npos || !ReadShare(item.substr(0, colon), step.TorqueShare) ||
        !ReadShare(item.substr(colon + 1), step.TimeShare)) {
      error = TranslateText(
          "Ступени режима нагружения записываются как «Ti/T:ti/t;...», например "
          "«1:0.2;0.6:0.5;0.3:0.3»");
      return false;
    }
    if (!(step.TorqueShare > 0 && step.TorqueShare <= 1) || !(step.TimeShare > 0 && step.TimeShare <= 1)) {
      error = TranslateText(
          "Доли момента Ti/T и времени ti/t ступени режима нагружения должны быть больше 0 и не больше 1");
      return false;
    }
    got.push_back(step);
    timeSum += step.TimeShare;
    if (got.size() > kMaxDutySteps) {
      error = TranslateText("Режим нагружения задается не более чем пятью ступенями");
      return false;
    }
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
    if (rest.empty()) break;  // a closing ";"
  }
  if (std::fabs(timeSum - 1) > 1e-3) {
    error = TranslateText("Сумма долей времени ti/t ступеней режима нагружения должна быть равна 1");
    return false;
  }
  steps = std::move(got);
  return true;
}

std::string DutyStepsText(const std::vector<DutyStep>& steps) {
  std::string out;
  for (const DutyStep& s : steps) {
    if (!out.empty()) out += ';';
    out += RealFieldText(s.TorqueShare, 4) + ":" + RealFieldText(s.TimeShare, 4);
  }
  return out;
}

bool DutyFactors(const DutyCycle& duty, double& muH, double& muF) {
  if (duty.Steps.empty()) {
    // Mode 0, the constant load: one step (1, 1). The factors of the typical modes I..V of
    // ГОСТ 21354 for worm gears are not held here: they could not be confirmed from a source.
    muH = muF = 1;
    return duty.Mode == 0;
  }
  muH = muF = 0;
  for (const DutyStep& s : duty.Steps) {
    muH += std::pow(s.TorqueShare, 4) * s.TimeShare;
    muF += std::pow(s.TorqueShare, 9) * s.TimeShare;
  }
  return true;
}

LifeFactors LifeFactorsFor(double lifeHours, double wheelSpeed, const DutyCycle& duty, int group) {
  LifeFactors f;
  if (!(lifeHours > 0) || !(wheelSpeed > 0) || !std::isfinite(lifeHours) || !std::isfinite(wheelSpeed))
    return f;
  double muH = 1, muF = 1;
  if (!DutyFactors(duty, muH, muF)) {
    f.error = TranslateText(
        "Коэффициенты типовых режимов нагружения I–V для червячных передач в модуле не заданы: задайте "
        "режим ступенями Ti/T:ti/t");
    return f;
  }
  f.given = true;
  const double cycles = 60.0 * wheelSpeed * lifeHours;
  f.NHE = cycles * muH;
  f.NFE = cycles * muF;
  if (group == 1) f.KHL = std::clamp(std::pow(kContactBaseCycles / f.NHE, 1.0 / 8), kKhlMin, kKhlMax);
  f.KFL = std::clamp(std::pow(kBendingBaseCycles / f.NFE, 1.0 / 9), kKflMin, kKflMax);
  return f;
}

double ContactLifeFactor(double lifeHours, double wheelSpeed) {
  if (!(lifeHours > 0) || !(wheelSpeed > 0)) return 1;
  return std::clamp(std::pow(kContactBaseCycles / Cycles(lifeHours, wheelSpeed), 1.0 / 8), kKhlMin, kKhlMax);
}

double BendingLifeFactor(double lifeHours, double wheelSpeed) {
  if (!(lifeHours > 0) || !(wheelSpeed > 0)) return 1;
  return std::clamp(std::pow(kBendingBaseCycles / Cycles(lifeHours, wheelSpeed), 1.0 / 9), kKflMin, kKflMax);
}

AllowableStresses AllowableFor(const RimMaterial& m, const AllowableConditions& c) {
  AllowableStresses a;
  const bool hard = c.WormHrc >= kHardWormHrc;
  const LifeFactors life = LifeFactorsFor(c.LifeHours, c.WheelSpeed, c.Duty, m.Group);
  a.KFL = life.KFL;
  a.NHE = life.NHE;
  a.NFE = life.NFE;
  double contact = 0;
  switch (m.Group) {
    case 1:
      a.KHL = life.KHL;
      if (c.Vs > 0) {
        a.Cv = SpeedFactor(c.Vs);
        contact = a.KHL * a.Cv * (hard ? 0.9 : 0.75) * m.SigmaB;
      } else {
        a.findings.push_back({AllowableFinding::Code::NoSlidingSpeed, c.Vs, m.VsMax, m.Group});
      }
      a.SigmaFd = a.KFL * (0.25 * m.SigmaT + 0.08 * m.SigmaB);
      break;
    case 2:
      contact = (hard ? 300.0 : 250.0) - 25.0 * c.Vs;
      a.SigmaFd = a.KFL * (0.25 * m.SigmaT + 0.08 * m.SigmaB);
      break;
    default:  // 3: SigmaT holds the bending strength of the cast iron
      contact = 175.0 - 35.0 * c.Vs;
      a.SigmaFd = a.KFL * 0.12 * m.SigmaT;
      break;
  }
  if (m.Group != 1 && !(contact > 0)) {
    a.findings.push_back({AllowableFinding::Code::ContactExhausted, c.Vs, m.VsMax, m.Group});
    contact = 0;
  }
  if (contact > m.SigmaB) {
    contact = m.SigmaB;
    a.CappedAtSigmaB = true;
  }
  a.SigmaHd = contact;
  if (c.Vs > m.VsMax)
    a.findings.insert(a.findings.begin(), {AllowableFinding::Code::SpeedAboveLimit, c.Vs, m.VsMax, m.Group});
  return a;
}

// Allowable stresses under the peak load (Дунаев П. Ф., Леликов О. П. «Конструирование узлов и
// деталей машин», allowable stresses of worm-wheel materials at the peak load; Иванов М. Н.
// «Детали машин», the same values): contact 4·σт for the tin bronzes, 2·σт for the tin-free
// bronzes and brasses, 1.65·σви for the cast irons; bending 0.8·σт for the bronzes and brasses,
// 0.75·σви for the cast irons (SigmaT of a cast iron row holds σви).
PeakLimits PeakLimitsFor(const RimMaterial& m) {
  switch (m.Group) {
    case 1:
      return {4.0 * m.SigmaT, 0.8 * m.SigmaT};
    case 2:
      return {2.0 * m.SigmaT, 0.8 * m.SigmaT};
    default:
      return {1.65 * m.SigmaT, 0.75 * m.SigmaT};
  }
}

std::string FindingText(const AllowableFinding& f) {
  // Looked up piece by piece, so the line reads in the interface's language.
  switch (f.code) {
    case AllowableFinding::Code::SpeedAboveLimit:
      return TranslateText("Скорость скольжения ") + Speed(f.Vs) +
             TranslateText(" м/с больше допустимой для материала венца (") + Speed(f.VsMax) +
             TranslateText(" м/с)");
    case AllowableFinding::Code::NoSlidingSpeed:
      return TranslateText(
          "Скорость скольжения не задана: допускаемое контактное напряжение материалов группы 1 не "
          "определено");
    case AllowableFinding::Code::ContactExhausted:
      return TranslateText("При скорости скольжения ") + Speed(f.Vs) +
             TranslateText(" м/с допускаемое контактное напряжение материалов группы ") +
             std::to_string(f.Group) + TranslateText(" не положительно");
  }
  return {};
}

}  // namespace korvex
