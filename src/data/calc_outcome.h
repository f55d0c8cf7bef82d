#pragma once
// How a calculation ends: a status and the findings it made, each a code with its arguments.
// The calculations return codes and values only; the windows, the reports and korvex-calc turn
// them into text (session/finding_text.h), through the interface dictionary.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace korvex {

enum class CalcStatus : uint8_t {
  NotRun,     ///< no calculation has ended yet
  Completed,  ///< every step ran (findings do not stop a calculation)
  Stopped,    ///< refused or stopped; the findings say why
};

/// Every finding of the three calculations. The order inside a calculation is the order of its
/// checks; the text of each code is in session/finding_text.cpp.
enum class FindingCode : uint16_t {
  // --- geometry: incomplete page 1 ---
  GeomInputIncomplete,
  GeomZ1NotPositive,
  GeomZ2NotPositive,
  GeomModuleNotPositive,
  GeomQNotPositive,
  GeomHaNotPositive,
  GeomSNotPositive,
  GeomInputNotANumber,
  GeomAngleDegreesRange,  ///< args: the degrees of the profile angle as typed (integer)
  GeomAngleMinutesRange,  ///< args: the minutes (integer)
  GeomAngleSecondsRange,  ///< args: the seconds (integer)
  // --- geometry: stops ---
  GeomAccuracyWormInvalid,   ///< args: the worm's designation as typed (text)
  GeomAccuracyWheelInvalid,  ///< args: the wheel's designation as typed (text)
  GeomProfileAngleRange,
  GeomCentreDistanceMissing,  ///< variant by centre distance with Aw not above zero
  GeomShiftUndefined,
  GeomShiftValue,  ///< args: the design shift coefficient (double)
  GeomShiftRisk,
  GeomShiftAdviceDecrease,
  GeomShiftAdviceIncrease,
  GeomWorkingDiameterZero,
  GeomWorkingDiameterAdvice,
  GeomBaseLeadUndefined,
  GeomLengthRootNegative,
  GeomLengthAdvice,
  GeomContactAngleUndefined,
  GeomContactRootNegative,
  GeomContactAdvice,
  GeomWrapUndefined,
  GeomSizesUndefined,
  GeomB1OutOfRange,
  GeomB2OutOfRange,
  GeomMeasuresUndefined,
  // --- geometry: findings of a completed calculation ---
  GeomUndercut,
  GeomPointed,
  GeomLowContactRatio,
  GeomAllInNorm,

  // --- strength: missing inputs ---
  StrengthThMissing,
  StrengthNVedMissing,
  StrengthSigmaHdMissing,
  StrengthSigmaFdMissing,
  StrengthHrchbMissing,
  // --- strength: refusals ---
  StrengthSlidingSpeedUndefined,
  StrengthD2Missing,
  StrengthFt2Undefined,
  StrengthFi2Zero,
  StrengthKvDegreeAbove9,
  StrengthKvDegreeUnset,
  StrengthKvSpeedUndefined,
  StrengthContactRootNegative,
  StrengthContactProductZero,
  StrengthContactStressZero,
  StrengthKHSaveUndefined,
  StrengthZv2AngleInvalid,
  StrengthYF2Undefined,
  StrengthBendDivisorZero,
  StrengthBendStressZero,
  StrengthKFSaveUndefined,
  StrengthNotFinite,
  StrengthDutyCycleInvalid,  ///< args: the message of the duty cycle (text)

  // --- thermal: refusals ---
  ThermalMaterialGroupUnknown,  ///< args: the material group (integer)
  ThermalVsNotPositive,
  ThermalThNotPositive,
  ThermalNVedNotPositive,
  ThermalUNotPositive,
  ThermalVwNotPositive,
  ThermalKpdOpNotPositive,
  ThermalKtNotPositive,
  ThermalSsvNotPositive,
  ThermalVt50NotPositive,
  ThermalVt100NotPositive,
  ThermalFrictionUndefined,  ///< args: the sliding speed, m/s (double)
  ThermalMeshAngle90,
  ThermalCoolingInconsistent,
  ThermalKpdNotPositive,       ///< args: the unit's efficiency (double)
  ThermalOilTemperatureRange,  ///< args: the oil temperature, degC (double)
  ThermalNotFinite,            ///< args: the name of the value (text)
};

/// One argument of a finding: a whole number, a real number or a text.
using FindingArg = std::variant<long long, double, std::string>;

struct Finding {
  FindingCode code{};
  std::vector<FindingArg> args;
  bool operator==(const Finding&) const = default;
};

/// The findings of a calculation, in their order. Most runs make none or one: that one is held
/// in the list itself, so a run that ends "all in norm" allocates nothing for its words; from
/// the second finding on, all of them are held in a vector. The findings lie one after another
/// either way, so the list is walked like a vector's.
class FindingList {
 public:
  FindingList() = default;
  FindingList(std::initializer_list<Finding> list) {
    for (const Finding& f : list) push_back(f);
  }
  FindingList(const FindingList&) = default;
  FindingList& operator=(const FindingList&) = default;
  FindingList(FindingList&& o) noexcept : one_(std::move(o.one_)), many_(std::move(o.many_)), size_(o.size_) {
    o.Forget();
  }
  FindingList& operator=(FindingList&& o) noexcept {
    if (this != &o) {
      one_ = std::move(o.one_);
      many_ = std::move(o.many_);
      size_ = o.size_;
      o.Forget();
    }
    return *this;
  }
  FindingList& operator=(std::initializer_list<Finding> list) {
    clear();
    for (const Finding& f : list) push_back(f);
    return *this;
  }

  void push_back(Finding f) {
    if (size_ == 0) {
      one_.emplace(std::move(f));
      size_ = 1;
      return;
    }
    if (size_ == 1) {
      many_.reserve(4);
      many_.push_back(std::move(*one_));
      one_.reset();
    }
    many_.push_back(std::move(f));
    size_ = many_.size();
  }
  void clear() {
    one_.reset();
    many_.clear();
    size_ = 0;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Finding* begin() { return size_ >= 2 ? many_.data() : one_ ? &*one_ : nullptr; }
  Finding* end() { return begin() + size_; }
  const Finding* begin() const { return size_ >= 2 ? many_.data() : one_ ? &*one_ : nullptr; }
  const Finding* end() const { return begin() + size_; }
  Finding& operator[](size_t i) { return begin()[i]; }
  const Finding& operator[](size_t i) const { return begin()[i]; }

  bool operator==(const FindingList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  void Forget() {
    one_.reset();
    many_.clear();
    size_ = 0;
  }

  std::optional<Finding> one_;  ///< the only finding while there is at most one
  std::vector<Finding> many_;   ///< all of them from the second on
  size_t size_ = 0;
};

struct CalcOutcome {
  CalcStatus status = CalcStatus::NotRun;
  FindingList findings;

  bool Completed() const { return status == CalcStatus::Completed; }
  bool Stopped() const { return status == CalcStatus::Stopped; }
  void Add(FindingCode code, std::vector<FindingArg> args = {}) {
    findings.push_back({code, std::move(args)});
  }
  /// The code of the first finding; `otherwise` when there is none.
  FindingCode FirstCode(FindingCode otherwise) const {
    return findings.empty() ? otherwise : findings[0].code;
  }
  bool Has(FindingCode code) const {
    for (const Finding& f : findings)
      if (f.code == code) return true;
    return false;
  }
  bool operator==(const CalcOutcome&) const = default;
};

/// A stopped calculation with the one finding that stopped it.
inline CalcOutcome StoppedWith(FindingCode code, std::vector<FindingArg> args = {}) {
  CalcOutcome o;
  o.status = CalcStatus::Stopped;
  o.Add(code, std::move(args));
  return o;
}

}  // namespace korvex
