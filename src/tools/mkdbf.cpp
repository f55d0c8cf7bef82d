// korvex-mkdbf: builds a dBase III catalogue from its reviewed CSV source.
//
//   korvex-mkdbf [--cp866 | --cp1251] INPUT.csv OUTPUT.dbf
//
// The CSV source is UTF-8. Lines whose first non-blank character is "#" are comments, blank
// lines are skipped. The first other line names the fields as NAME:TYPE:LENGTH[:DECIMALS]
// (TYPE C for text, N for a number, e.g. "DIAM:N:8:3"); every later line is one record. Values
// are separated by ";" (a comma is the decimal separator of Russian texts and may stand in
// numbers); a value may be enclosed in double quotes to hold a ";" or blanks at its ends, a
// quote inside written twice. Unquoted values are trimmed of blanks.
// Text fields are converted to CP866 (the default, the code page of the catalogues) or
// Windows-1251; a character the code page cannot hold or a value longer than its field is an
// error. Number values are checked, a decimal comma becomes a point, missing decimals are filled
// with zeros; more decimals than the field holds is an error (nothing is rounded silently). An
// empty value leaves the field blank.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "support/dbfwriter.h"
#include "support/errors.h"

using namespace korvex;

namespace {

struct InputError : std::runtime_error {
  InputError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

std::vector<std::string> SplitValues(const std::string& line, int lineNo) {
  std::vector<std::string> values;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string v;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) throw InputError(lineNo, "unterminated quoted value");
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            v += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v += line[i++];
      }
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i < line.size() && line[i] != ';') throw InputError(lineNo, "text after a quoted value");
    } else {
      const size_t end = line.find(';', i);
      v = Trim(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
    values.push_back(v);
    if (i >= line.size()) break;
    ++i;  // the ";"
  }
  return values;
}

bool ValidUtf8(const std::string& s) {
  for (size_t pos = 0; pos < s.size();) {
    const size_t at = pos;
    if (NextUtf8(s, pos) == 0xFFFD && !(pos - at == 3 && s.compare(at, 3, "\xEF\xBF\xBD") == 0)) return false;
  }
  return true;
}

DbfFieldDef ParseField(const std::string& spec, int lineNo) {
  std::vector<std::string> parts;
  std::stringstream ss(spec);
  for (std::string p; std::getline(ss, p, ':');) parts.push_back(Trim(p));
  if (parts.size() < 3 || parts.size() > 4)
    throw InputError(lineNo, "field \"" + spec + "\" is not NAME:TYPE:LENGTH[:DECIMALS]");
  DbfFieldDef f;
  f.name = parts[0];
  if (parts[1] != "C" && parts[1] != "N")
    throw InputError(lineNo, "field " + f.name + ": type must be C or N");
  f.type = parts[1][0];
  auto number = [&](const std::string& t, const char* what) {
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos)
      throw InputError(lineNo, "field " + f.name + ": bad " + what + " \"" + t + "\"");
    return std::stoi(t);
  };
  f.length = number(parts[2], "length");
  f.decimals = parts.size() == 4 ? number(parts[3], "decimal count") : 0;
  if (f.type == 'C' && f.decimals != 0) throw InputError(lineNo, "field " + f.name + ": text with decimals");
  return f;
}

/// Checks a number value and brings it to the field's decimals: "1,5" in N:6:2 -> "1.50".
std::string NumberValue(const std::string& v, const DbfFieldDef& f, int lineNo) {
  if (v.empty()) return v;
  std::string s = v;
  for (char& c : s)
    if (c == ',') c = '.';
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  const size_t digitsStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  size_t intDigits = i - digitsStart;
  size_t decimals = 0;
  bool point = false;
  if (i < s.size() && s[i] == '.') {
    point = true;
    const size_t d0 = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    decimals = i - d0;
  }
  if (i != s.size() || intDigits + decimals == 0)
    throw InputError(lineNo, "field " + f.name + ": \"" + v + "\" is not a number");
  if (decimals > static_cast<size_t>(f.decimals))
    throw InputError(lineNo, "field " + f.name + ": \"" + v + "\" has more than " +
                                 std::to_string(f.decimals) + " decimals");
  if (f.decimals > 0) {
    if (!point) s += '.';
    s.append(f.decimals - decimals, '0');
  } else if (point) {
    s.pop_back();  // "12." -> "12"
  }
  if (s[0] == '+') s.erase(0, 1);
  return s;
}

int Usage() {
  std::cerr << "usage: korvex-mkdbf [--cp866 | --cp1251] INPUT.csv OUTPUT.dbf\n"
               "  INPUT.csv: UTF-8; '#' lines are comments; first line NAME:TYPE:LENGTH[:DECIMALS]\n"
               "  fields separated by ';' (TYPE C text, N number); later lines the records,\n"
               "  values separated by ';', optionally in double quotes.\n"
               "  Text fields are written in CP866 (default) or Windows-1251.\n";
  return 2;
}

/// In a catalogue of materials (fields NAME and CASTING) a name with several rows tells them apart
/// by the casting method: a row of such a name without one could never be chosen.
void CheckCastingMethods(const DbfTableDef& table, const std::vector<int>& lines, bool cp866) {
  size_t name = table.fields.size(), casting = table.fields.size();
  for (size_t i = 0; i < table.fields.size(); ++i) {
    if (table.fields[i].name == "NAME") name = i;
    if (table.fields[i].name == "CASTING") casting = i;
  }
  if (name == table.fields.size() || casting == table.fields.size()) return;
  const auto text = [cp866](const std::string& bytes) {
    return FoldCase(Trim(cp866 ? Cp866ToUtf8(bytes) : Cp1251ToUtf8(bytes)));
  };
  std::map<std::string, int> rowsOfName;
  for (const auto& r : table.records) ++rowsOfName[text(r[name])];
  for (size_t k = 0; k < table.records.size(); ++k) {
    const auto& r = table.records[k];
    if (rowsOfName[text(r[name])] > 1 && text(r[casting]).empty())
      throw InputError(lines[k],
                       "material \"" + Trim(cp866 ? Cp866ToUtf8(r[name]) : Cp1251ToUtf8(r[name])) +
                           "\" has several rows, and this one has no casting method to tell it apart");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool cp866 = true;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cp866")
      cp866 = true;
    else if (a == "--cp1251")
      cp866 = false;
    else if (a == "-h" || a == "--help")
      return Usage();
    else if (!a.empty() && a[0] == '-')
      return Usage();
    else
      files.push_back(a);
  }
  if (files.size() != 2) return Usage();
  const std::string& in = files[0];
  const std::string& out = files[1];

  try {
    std::ifstream f(in, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open " + in);
    DbfTableDef table;
    bool haveFields = false;
    int lineNo = 0;
    std::vector<int> recordLines;  // the source line of each record, to name it
    for (std::string line; std::getline(f, line);) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      if (!ValidUtf8(line)) throw InputError(lineNo, "not UTF-8 text");
      const std::string t = Trim(line);
      if (t.empty() || t[0] == '#') continue;
      std::vector<std::string> values = SplitValues(line, lineNo);
      if (!haveFields) {
        for (const std::string& v : values) table.fields.push_back(ParseField(v, lineNo));
        haveFields = true;
        continue;
      }
      if (values.size() != table.fields.size())
        throw InputError(lineNo, std::to_string(values.size()) + " values for " +
                                     std::to_string(table.fields.size()) + " fields");
      for (size_t i = 0; i < values.size(); ++i) {
        const DbfFieldDef& fd = table.fields[i];
        std::string& v = values[i];
        if (fd.type == 'N') {
          v = NumberValue(v, fd, lineNo);
        } else {
          // A control character has no place in a catalogue's text; in a material's designation
          // or casting method neither has "#", the separator of the material text that carries
          // them to the picker and the host.
          for (unsigned char c : v)
            if (c < 0x20 || c == 0x7F)
              throw InputError(lineNo, "field " + fd.name + ": \"" + v + "\" holds a control character");
          if ((fd.name == "NAME" || fd.name == "CASTING") && v.find('#') != std::string::npos)
            throw InputError(lineNo, "field " + fd.name + ": \"" + v +
                                         "\" holds \"#\", the separator of the material text");
          const std::string bytes = cp866 ? Utf8ToCp866(v) : Utf8ToCp1251(v);
          const std::string back = cp866 ? Cp866ToUtf8(bytes) : Cp1251ToUtf8(bytes);
          if (back != v)
            throw InputError(lineNo, "field " + fd.name + ": \"" + v + "\" has a character " +
                                         (cp866 ? "CP866" : "Windows-1251") + " cannot hold");
          v = bytes;
        }
        if (v.size() > static_cast<size_t>(fd.length))
          throw InputError(lineNo, "field " + fd.name + ": value longer than " + std::to_string(fd.length));
      }
      table.records.push_back(std::move(values));
      recordLines.push_back(lineNo);
    }
    if (!haveFields) throw std::runtime_error("no field line");
    CheckCastingMethods(table, recordLines, cp866);
    WriteDbf(out, table);
  } catch (const std::exception& e) {
    std::cerr << "korvex-mkdbf: " << in << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
