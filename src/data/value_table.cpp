#include "data/value_table.h"

#include <stdexcept>

#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

[[noreturn]] void Unsuited(const char* what) {
  throw std::logic_error(std::string("value format ") + what + " does not suit the reading");
}

double Real(const ValueReading& v, const char* what) {
  if (const double* x = std::get_if<double>(&v)) return *x;
  if (const int* i = std::get_if<int>(&v)) return *i;
  Unsuited(what);
}

template <class T>
const T& Held(const ValueReading& v, const char* what) {
  if (const T* x = std::get_if<T>(&v)) return *x;
  Unsuited(what);
}

}  // namespace

std::string ValueText(const ValueFormat& f, const ValueReading& v) {
  switch (f.form) {
    case ValueForm::Int:
      return std::to_string(Held<int>(v, "Int"));
    case ValueForm::Fixed:
      return TrimBlank(FormatFixed(f.width, f.decimals, Real(v, "Fixed")));
    case ValueForm::Dms:
      return DegToDmsText(Real(v, "Dms"));
    case ValueForm::DmsTrimmed:
      return TrimBlank(DegToDmsText(Real(v, "DmsTrimmed")));
    case ValueForm::DmsDegrees: {
      const double x = Real(v, "DmsDegrees");
      return TrimBlank(DegToDmsText(x)) + " (" + TrimBlank(FormatFixed(8, 3, x)) + "°)";
    }
    case ValueForm::Text:
      return Held<std::string>(v, "Text");
    case ValueForm::Trimmed:
      return TrimBlank(Held<std::string>(v, "Trimmed"));
    case ValueForm::Check: {
      // A passed check prints two spaces before "выполнено", a failed one "не" joined to it.
      const std::string done = TranslateText("выполнено");
      return Held<bool>(v, "Check") ? "  " + done : TranslateText("не") + done;
    }
    case ValueForm::Done:
      return TranslateText(Held<bool>(v, "Done") ? "выполнено" : "не выполнено");
    case ValueForm::YesNo:
      return ReportValueText(ReportValue::Bool(Held<bool>(v, "YesNo")));
  }
  Unsuited("(unknown)");
}

ReportValue ValueReport(const ValueFormat& f, const ValueReading& v) {
  if (f.form == ValueForm::Int) return ReportValue::Int(Held<int>(v, "Int"));
  if (f.form == ValueForm::YesNo) return ReportValue::Bool(Held<bool>(v, "YesNo"));
  return ReportValue::Text(ValueText(f, v));
}

}  // namespace korvex
