#pragma once
// A Russian numeric locale for the span of a scope, as a window's process (Qt takes the user's
// locale) or a host may have set it: its decimal separator is a comma.

#include <clocale>
#include <string>

namespace korvex::testing {

class RussianNumericLocale {
 public:
  RussianNumericLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
    set_ = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") || std::setlocale(LC_NUMERIC, "ru_RU.utf8");
  }
  ~RussianNumericLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
  RussianNumericLocale(const RussianNumericLocale&) = delete;
  RussianNumericLocale& operator=(const RussianNumericLocale&) = delete;

  /// Whether the locale is installed and set (scripts/deps generates it).
  bool Set() const { return set_; }

 private:
  std::string before_;
  bool set_ = false;
};

}  // namespace korvex::testing
