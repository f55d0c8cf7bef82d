#include "tools/calc_common.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/field_text.h"
#include "support/language.h"
#include "support/numtext.h"

namespace korvex::calc {

namespace {

std::string& ChosenLanguage() {
  static std::string code;
  return code;
}

std::map<std::string, CommandInfo>& Registry() {
  static std::map<std::string, CommandInfo> commands;
  return commands;
}

}  // namespace

void RegisterCommand(CommandInfo info) {
  std::string name = info.name;
  Registry()[name] = std::move(info);
}

const std::map<std::string, CommandInfo>& Commands() { return Registry(); }

Options::Options(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                 const std::vector<std::string>& valued, const std::vector<std::string>& repeatable) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
        if (!Has(a)) flags_.push_back(a);
      } else if (std::find(repeatable.begin(), repeatable.end(), a) != repeatable.end()) {
        if (i + 1 >= args.size())
          throw UsageError(TranslateText("у параметра ") + a + TranslateText(" нет значения"));
        repeated_.emplace_back(a, args[++i]);
      } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
        if (i + 1 >= args.size())
          throw UsageError(TranslateText("у параметра ") + a + TranslateText(" нет значения"));
        if (values_.count(a))
          throw UsageError(TranslateText("параметр ") + a + TranslateText(" задан дважды"));
        values_[a] = args[++i];
      } else {
        throw UsageError(TranslateText("неизвестный параметр ") + a);
      }
    } else {
      positional_.push_back(a);
    }
  }
}

bool Options::Has(std::string_view name) const {
  if (std::find(flags_.begin(), flags_.end(), name) != flags_.end() || values_.count(name) > 0) return true;
  for (const auto& [k, v] : repeated_)
    if (k == name) return true;
  return false;
}

std::vector<std::string> Options::Values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : repeated_)
    if (k == name) out.push_back(v);
  return out;
}

std::optional<std::string> Options::Value(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> Options::Number(std::string_view name) const {
  auto v = Value(name);
  if (!v) return std::nullopt;
  double x = 0;
  if (!RealFromText(*v, x)) {
    throw UsageError(TranslateText("значение ") + std::string(name) + " \"" + *v +
                     TranslateText("\" не является числом"));
  }
  return x;
}

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0) return "0";  // also -0
  // std::to_chars gives the shortest text that reads back as the same double, independent of
  // the locale ("0.2", not "0.20000000000000001").
  char buf[64];
  const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string JsonString(std::string_view s) {
  // A JSON text is UTF-8: every character is decoded and written again, so a byte that is not
  // part of a well-formed sequence (a text from outside) becomes U+FFFD instead of breaking the
  // document for the reader.
  std::string out = "\"";
  out.reserve(s.size() + 2);
  for (size_t pos = 0; pos < s.size();) {
    const char32_t c = NextUtf8(s, pos);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
          // Control characters, and the two line separators that a JavaScript reader of older
          // years takes as the end of a line.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          AppendUtf8(out, c);
        }
    }
  }
  return out + "\"";
}

JsonObject& JsonObject::Number(std::string_view key, double v) { return Raw(key, JsonNumber(v)); }
JsonObject& JsonObject::Int(std::string_view key, long long v) { return Raw(key, std::to_string(v)); }
JsonObject& JsonObject::Bool(std::string_view key, bool v) { return Raw(key, v ? "true" : "false"); }
JsonObject& JsonObject::String(std::string_view key, std::string_view v) { return Raw(key, JsonString(v)); }
JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
  members_.push_back({std::string(key), std::string(json), nullptr});
  return *this;
}
JsonObject& JsonObject::Object(std::string_view key, const JsonObject& o) {
  members_.push_back({std::string(key), {}, std::make_shared<JsonObject>(o)});
  return *this;
}
JsonObject& JsonObject::Append(const JsonObject& o) {
  members_.insert(members_.end(), o.members_.begin(), o.members_.end());
  return *this;
}
bool JsonObject::Has(std::string_view key) const {
  for (const Member& m : members_)
    if (m.key == key) return true;
  return false;
}
JsonObject& JsonObject::StringArray(std::string_view key, const std::vector<std::string>& v) {
  std::string a = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) a += ", ";
    a += JsonString(v[i]);
  }
  return Raw(key, a + "]");
}

void AddJsonMember(JsonObject& o, std::string_view key, const ValueReading& v) {
  if (const double* x = std::get_if<double>(&v))
    o.Number(key, *x);
  else if (const int* i = std::get_if<int>(&v))
    o.Int(key, *i);
  else if (const bool* b = std::get_if<bool>(&v))
    o.Bool(key, *b);
  else
    o.String(key, std::get<std::string>(v));
}

std::string JsonObject::Str(int indent, int level) const {
  if (members_.empty()) return "{}";
  const std::string pad(indent * (level + 1), ' ');
  const std::string sep = indent > 0 ? ",\n" : ", ";
  std::string out = indent > 0 ? "{\n" : "{";
  for (size_t i = 0; i < members_.size(); ++i) {
    if (i) out += sep;
    const Member& m = members_[i];
    out += pad + JsonString(m.key) + ": " + (m.child ? m.child->Str(indent, level + 1) : m.json);
  }
  out += indent > 0 ? "\n" + std::string(indent * level, ' ') + "}" : "}";
  return out;
}

void SetCalcLanguage(std::string code) { ChosenLanguage() = std::move(code); }

void LoadCalcDictionary(const std::string& moduleDir) {
  const std::string& chosen = ChosenLanguage();
  if (chosen.empty()) {
    LoadInterfaceDictionary(moduleDir, RequestedLanguage());
    return;
  }
  const std::string code = LanguageCode(chosen);
  if (code.empty() || AvailableLanguage(moduleDir, code) != code)
    throw UsageError(TranslateText("нет словаря для языка \"") + chosen + "\" (" + moduleDir +
                     "translations/" + chosen + "/PelvanPlus.Dic)");
  LoadInterfaceDictionary(moduleDir, code);
}

std::string_view SiUnit(std::string_view unit) {
  static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
      {"мм", "mm"},   {"Н", "N"},     {"Н*м", "N·m"},        {"Н·м", "N·m"},
      {"МПа", "MPa"}, {"м/с", "m/s"}, {"об/мин", "rev/min"}, {"кВт", "kW"},
      {"кг", "kg"},   {"м²", "m²"},   {"мм²/с", "mm²/s"},    {"Вт/(м²·°C)", "W/(m²·°C)"},
      {"ч", "h"},
  };
  for (const auto& [sheet, si] : kUnits)
    if (unit == sheet) return si;
  return unit;
}

JsonSection& JsonSection::Number(std::string_view key, double v, std::string_view unit) {
  values.Number(key, v);
  units.String(key, SiUnit(unit));
  return *this;
}
JsonSection& JsonSection::Int(std::string_view key, long long v, std::string_view unit) {
  values.Int(key, v);
  units.String(key, SiUnit(unit));
  return *this;
}
JsonSection& JsonSection::String(std::string_view key, std::string_view v) {
  values.String(key, v);
  return *this;
}
JsonSection& JsonSection::Bool(std::string_view key, bool v) {
  values.Bool(key, v);
  return *this;
}
JsonSection& JsonSection::Reading(std::string_view key, const ValueReading& v, std::string_view unit) {
  AddJsonMember(values, key, v);
  if (std::holds_alternative<double>(v) || std::holds_alternative<int>(v)) units.String(key, SiUnit(unit));
  return *this;
}

void ContractJson::Outcome(bool completed, std::vector<std::string> reason) {
  completed_ = completed;
  reason_ = std::move(reason);
}

void ContractJson::Section(std::string_view key, const JsonSection& s, bool present) {
  if (!present) return Null(key);
  body_.Object(key, s.values);
  units_.Object(key, s.units);
}

void ContractJson::Null(std::string_view key) { body_.Raw(key, "null"); }

void ContractJson::Verdicts(const std::vector<Verdict>& verdicts) {
  for (const Verdict& v : verdicts) verdicts_.Bool(v.key, v.met);
}

std::string ContractJson::Str() const {
  JsonObject doc;
  doc.String("format", kJsonFormat).String("command", command_).Bool("completed", completed_);
  doc.StringArray("reason", reason_);
  doc.Append(body_);
  doc.Object("verdicts", verdicts_);
  doc.Object("forces", forces_.values);
  JsonObject units = units_;
  units.Object("forces", forces_.units);
  doc.Object("units", units);
  return doc.Str(2);
}

std::string StoppedJson(std::string_view command, const std::vector<std::string>& reason) {
  JsonObject doc;
  doc.String("format", kJsonFormat).String("command", command).Bool("completed", false);
  doc.StringArray("reason", reason);
  doc.Object("units", JsonObject());
  return doc.Str(2);
}

std::string ListingLine(std::string_view description, std::string_view name, std::string_view value,
                        std::string_view unit) {
  constexpr size_t kLabelWidth = 62;
  const std::string unitText = unit.empty() ? std::string() : TranslateText(unit);
  std::string line = "  " + TranslateText(description) + " ";
  size_t len = Utf8Length(line);
  const std::string tail = name.empty() ? std::string() : " " + std::string(name);
  const size_t tailLen = Utf8Length(tail);
  while (len + tailLen < kLabelWidth) {
    line += '.';
    ++len;
  }
  line += tail + " = " + std::string(value);
  if (!unitText.empty()) line += " " + unitText;
  return line;
}

std::string TranslateLines(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string out;
  for (char c : TranslateText(crlf))
    if (c != '\r') out += c;
  return out;
}

std::string ListingHeading(std::string_view title) {
  const std::string text = TranslateText(title);
  return text + "\n" + std::string(Utf8Length(text), '-');
}

void RefuseOutputOverInput(const std::string& output, std::string_view what, const std::string& input) {
  // equivalent() follows links to the files they name and compares device and inode, so every
  // spelling, link and second hard link of the input is found; an output that does not exist
  // yet cannot be the input.
  std::error_code ec;
  if (std::filesystem::equivalent(output, input, ec))
    throw UsageError(TranslateText(std::string(what) + " совпадает с файлом исходных данных"));
}

void RefuseOutputOverInput(const std::string& output, std::string_view what, const std::string& input,
                           std::string_view inputWhat) {
  std::error_code ec;
  if (std::filesystem::equivalent(output, input, ec))
    throw UsageError(TranslateText(std::string(what) + " совпадает " + std::string(inputWhat)) + input);
}

CheckedOutput::Buffer::Buffer(int fd) : fd_(fd) { setp(bytes_, bytes_ + sizeof bytes_); }

bool CheckedOutput::Buffer::Drain() {
  const char* p = pbase();
  size_t left = static_cast<size_t>(pptr() - pbase());
  setp(bytes_, bytes_ + sizeof bytes_);
  if (error_ != 0) return false;  // the stream is broken; what follows is not written
  while (left > 0) {
#ifdef _WIN32
    const int n = _write(fd_, p, static_cast<unsigned>(left));
#else
    const ssize_t n = write(fd_, p, left);
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::streambuf::int_type CheckedOutput::Buffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int CheckedOutput::Buffer::sync() { return Drain() ? 0 : -1; }

CheckedOutput::CheckedOutput() : out_(1), err_(2) {
  std::cout.flush();
  std::cerr.flush();
  oldOut_ = std::cout.rdbuf(&out_);
  oldErr_ = std::cerr.rdbuf(&err_);
}

CheckedOutput::~CheckedOutput() {
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(oldOut_);
  std::cerr.rdbuf(oldErr_);
}

int CheckedOutput::Finish(int status) {
  std::cout.flush();
  out_.pubsync();
  if (out_.Error() != 0) {
    std::cerr << "korvex-calc: " << TranslateText("не удалось записать стандартный вывод: ")
              << std::strerror(out_.Error()) << "\n";
    std::cerr.flush();
    return kExitStopped;
  }
  std::cerr.flush();
  err_.pubsync();
  if (err_.Error() != 0) return kExitStopped;
  return status;
}

std::string WithSeparator(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string ProgramDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : "", ec);
  return WithSeparator(exe.parent_path().string());
}

}  // namespace korvex::calc
