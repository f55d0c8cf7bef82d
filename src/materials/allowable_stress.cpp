#include "materials/allowable_stress.h"

#include <algorithm>
#include <cmath>

#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

constexpr int kHardWormHrc = 45;  // k = 0.9 and the higher law of group 2 from here on

double Cycles(double lifeHours, double wheelSpeed) { return 60.0 * wheelSpeed * lifeHours; }

std::string Speed(double v) { return TidyNumber(FormatFixed(10, 2, v)); }

}  // namespace

double ContactLifeFactor(double lifeHours, double wheelSpeed) {
  if (!(lifeHours > 0) || !(wheelSpeed > 0)) return 1;
  return std::clamp(std::pow(1e7 / Cycles(lifeHours, wheelSpeed), 1.0 / 8), 0.67, 1.15);
}

double BendingLifeFactor(double lifeHours, double wheelSpeed) {
  if (!(lifeHours > 0) || !(wheelSpeed > 0)) return 1;
  return std::clamp(std::pow(1e6 / Cycles(lifeHours, wheelSpeed), 1.0 / 9), 0.543, 1.0);
}

AllowableStresses AllowableFor(const RimMaterial& m, const AllowableConditions& c) {
  AllowableStresses a;
  const bool hard = c.WormHrc >= kHardWormHrc;
  a.KFL = BendingLifeFactor(c.LifeHours, c.WheelSpeed);
  double contact = 0;
  switch (m.Group) {
    case 1:
      a.KHL = ContactLifeFactor(c.LifeHours, c.WheelSpeed);
      if (c.Vs > 0) {
        a.Cv = 1.66 * std::pow(c.Vs, -0.352);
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
  a.SigmaHd = contact;
  if (c.Vs > m.VsMax)
    a.findings.insert(a.findings.begin(), {AllowableFinding::Code::SpeedAboveLimit, c.Vs, m.VsMax, m.Group});
  return a;
}

std::string FindingText(const AllowableFinding& f) {
  // Looked up piece by piece, so the line reads in the interface's language.
  switch (f.code) {
    case AllowableFinding::Code::SpeedAboveLimit:
      return TranslateText("Скорость скольжения ") + Speed(f.Vs) +
             TranslateText(" м/с больше допустимой для материалов группы ") + std::to_string(f.Group) + " (" +
             Speed(f.VsMax) + TranslateText(" м/с)");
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
