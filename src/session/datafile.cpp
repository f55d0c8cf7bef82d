#include "session/datafile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "support/codepage.h"
#include "support/errors.h"
#include "support/field_text.h"
#include "support/numtext.h"
#include "support/profile_file.h"

namespace korvex {

namespace {

constexpr std::string_view kSecSubject = "SubjectCalc";
constexpr std::string_view kSecIniData = "IniData";
constexpr std::string_view kSecStrength = "IniStrengthData";
constexpr std::string_view kSecResource = "IniResourceData";

std::string Fixed(int width, int decimals, double v) { return TrimBlank(FormatFixed(width, decimals, v)); }

// Real values read leniently: a text that is not a number, or one too large to hold, gives 0.
double ReadReal(const ProfileFile& f, std::string_view sec, std::string_view key, std::string_view def) {
  return RealFromText(f.ReadString(sec, key, def));
}

// A count that is not a whole number gives the key's default.
int ReadInt(const ProfileFile& f, std::string_view sec, std::string_view key, int def) {
  int v = 0;
  return CountFromText(f.ReadString(sec, key, std::to_string(def)), v) ? v : def;
}

}  // namespace

const std::vector<DataKey>& DataKeys() {
  using K = DataKeyKind;
  static const std::vector<DataKey> keys = [] {
    std::vector<std::string_view> worms, machining, cooling;
    for (const auto& w : kWormTypes) worms.push_back(w.Item);
    for (const auto& m : kMachiningTypes) machining.push_back(m.Name);
    for (const auto& c : kCoolingModes) cooling.push_back(c.Name);
    return std::vector<DataKey>{
        {kSecIniData, "VariantCalc", K::Name, {"vcX", "vcAw"}},
        {kSecIniData, "Z1", K::Integer},
        {kSecIniData, "Z2", K::Integer},
        {kSecIniData, "M", K::Real},
        {kSecIniData, "Q", K::Real},
        {kSecIniData, "X", K::Real},
        {kSecIniData, "Aw", K::Real},
        {kSecIniData, "TypeWorm", K::Name, worms, true},
        {kSecIniData, "TypeMach", K::Name, machining},
        {kSecIniData, "Alfx", K::Real},
        {kSecIniData, "Ha", K::Real},
        {kSecIniData, "S", K::Real},
        {kSecIniData, "C2", K::Real},
        {kSecIniData, "Rof1", K::Real},
        {kSecIniData, "DegreeOfAccuracy_1", K::Text},
        {kSecIniData, "DegreeOfAccuracy_2", K::Text},
        {kSecStrength, "Mater_Group", K::Integer},
        {kSecStrength, "Mater_Gears", K::Text},
        {kSecStrength, "Sigma_Hd", K::Real},
        {kSecStrength, "Sigma_Fd", K::Real},
        {kSecStrength, "HRCHB", K::Integer},
        {kSecStrength, "Th", K::Real},
        {kSecStrength, "NVed", K::Real},
        {kSecStrength, "LifeHours", K::Real},
        {kSecStrength, "DutyMode", K::Integer},
        {kSecStrength, "DutySteps", K::Text},
        {kSecStrength, "PeakRatio", K::Real},
        {kSecResource, "Type_Cooling", K::Name, cooling},
        {kSecResource, "Gr", K::Real},
        {kSecResource, "Kpd_Op", K::Real},
        {kSecResource, "Mark_Oil", K::Text},
        {kSecResource, "Gm", K::Real},
        {kSecResource, "Kt", K::Real},
        {kSecResource, "Ssv", K::Real},
        {kSecResource, "T0", K::Real},
        {kSecResource, "Vt50", K::Real},
        {kSecResource, "Vt100", K::Real},
        {kSecResource, "rVt50", K::Real},
        {kSecResource, "rVt100", K::Real},
        {kSecResource, "DVent", K::Real},
        {kSecResource, "SVent", K::Real},
        {kSecResource, "WormSpan", K::Real},
    };
  }();
  return keys;
}

const DataKey* FindDataKey(std::string_view section, std::string_view key) {
  if (EqualNoCase(section, kSecSubject)) {
    // A subject line "S<n>": the reader keeps every line of the section in file order.
    static const DataKey subjectLine{kSecSubject, "S", DataKeyKind::Text};
    if (key.size() < 2 || (key[0] != 'S' && key[0] != 's')) return nullptr;
    for (char c : key.substr(1))
      if (c < '0' || c > '9') return nullptr;
    return &subjectLine;
  }
  for (const DataKey& k : DataKeys())
    if (EqualNoCase(k.section, section) && EqualNoCase(k.key, key)) return &k;
  return nullptr;
}

bool DataValueReadable(const DataKey& key, std::string_view value) {
  switch (key.kind) {
    case DataKeyKind::Text:
      return true;
    case DataKeyKind::Integer: {
      int v = 0;
      return CountFromText(value, v);
    }
    case DataKeyKind::Real: {
      double v = 0;
      return RealFromText(value, v);
    }
    case DataKeyKind::Name:
      for (std::string_view name : key.names)
        if (key.namesNoCase ? EqualNoCase(name, value) : name == value) return true;
      return false;
  }
  return false;
}

std::vector<std::string> SubjectLines(const std::string& text) {
  std::vector<std::string> lines;
  // A text that ends in a line end holds an empty last line: it is kept, so that writing and
  // reading give the text back as it was. Only the empty text has no line at all.
  if (text.empty()) return lines;
  size_t pos = 0;
  while (true) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == text.size()) {
      lines.emplace_back(text, pos);
      return lines;
    }
    lines.emplace_back(text, pos, end - pos);
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

namespace {

void WriteSections(const CalcState& st, ProfileFile& file) {
  // The subject section is written anew, whole: key "S" + i for line i.
  std::vector<std::string> lines = SubjectLines(st.SubjectCalc);
  std::vector<std::pair<std::string, std::string>> keys;
  keys.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    keys.emplace_back("S" + std::to_string(i + 1), std::move(lines[i]));
  file.ReplaceSection(kSecSubject, std::move(keys));

  file.WriteString(kSecIniData, "VariantCalc", st.VariantCalc == TVariantCalc::vcAw ? "vcAw" : "vcX");
  file.WriteString(kSecIniData, "Z1", std::to_string(st.Z1));
  file.WriteString(kSecIniData, "Z2", std::to_string(st.Z2));
  file.WriteString(kSecIniData, "M", ModuleText(st.M, ModuleTextStyle::DataFile));
  file.WriteString(kSecIniData, "Q", Fixed(8, 3, st.Q));
  if (st.VariantCalc == TVariantCalc::vcAw) {
    file.WriteString(kSecIniData, "Aw", Fixed(8, 3, st.Aw));
  } else {
    file.WriteString(kSecIniData, "X", Fixed(8, 3, st.X));
  }
  file.WriteString(kSecIniData, "TypeWorm", TrimBlank(st.TypeWormText));
  const MachiningInfo* mach = FindMachining(st.TypeMach);
  file.WriteString(kSecIniData, "TypeMach", (mach ? *mach : kMachiningTypes[0]).Name);
  file.WriteString(kSecIniData, "Alfx", Fixed(10, 6, st.Alfx));
  file.WriteString(kSecIniData, "Ha", Fixed(8, 3, st.Ha));
  file.WriteString(kSecIniData, "S", Fixed(8, 3, st.S));
  file.WriteString(kSecIniData, "C2", Fixed(8, 3, st.C2));
  file.WriteString(kSecIniData, "Rof1", Fixed(8, 3, st.Rof1));
  file.WriteString(kSecIniData, "DegreeOfAccuracy_1", TrimBlank(st.DegreeOfAccuracy_1));
  file.WriteString(kSecIniData, "DegreeOfAccuracy_2", TrimBlank(st.DegreeOfAccuracy_2));

  file.WriteString(kSecStrength, "Mater_Group", std::to_string(st.Mater_Group));
  file.WriteString(kSecStrength, "Mater_Gears", st.Mater_Gears);
  file.WriteString(kSecStrength, "Sigma_Hd", Fixed(9, 3, st.Sigma_Hd));
  file.WriteString(kSecStrength, "Sigma_Fd", Fixed(9, 3, st.Sigma_Fd));
  file.WriteString(kSecStrength, "HRCHB", std::to_string(st.HRCHB));
  file.WriteString(kSecStrength, "Th", Fixed(10, 3, st.Th));
  file.WriteString(kSecStrength, "NVed", Fixed(10, 3, st.NVed));
  // The life, duty cycle and peak load are written when given (or when the file holds them
  // already): a file of a pair without them stays as an earlier version wrote it.
  const auto optional = [&file](std::string_view sec, std::string_view key, bool given,
                                const std::string& value) {
    if (given || file.HasKey(sec, key)) file.WriteString(sec, key, value);
  };
  optional(kSecStrength, "LifeHours", st.LifeHours > 0, Fixed(10, 1, st.LifeHours));
  optional(kSecStrength, "DutyMode", st.DutyMode != 0, std::to_string(st.DutyMode));
  optional(kSecStrength, "DutySteps", !st.DutySteps.empty(), st.DutySteps);
  optional(kSecStrength, "PeakRatio", st.PeakRatio > 0, Fixed(9, 3, st.PeakRatio));

  file.WriteString(kSecResource, "Type_Cooling", CoolingOf(st.Type_Cooling).Name);
  file.WriteString(kSecResource, "Gr", Fixed(9, 3, st.Gr));
  file.WriteString(kSecResource, "Kpd_Op", Fixed(9, 3, st.Kpd_Op));
  file.WriteString(kSecResource, "Mark_Oil", st.Mark_Oil);
  file.WriteString(kSecResource, "Gm", Fixed(9, 3, st.Gm));
  file.WriteString(kSecResource, "Kt", Fixed(9, 3, st.Kt));
  file.WriteString(kSecResource, "Ssv", Fixed(9, 3, st.Ssv));
  file.WriteString(kSecResource, "T0", Fixed(9, 3, st.T0));
  file.WriteString(kSecResource, "Vt50", Fixed(9, 3, st.Vt50));
  file.WriteString(kSecResource, "Vt100", Fixed(9, 3, st.Vt100));
  file.WriteString(kSecResource, "rVt50", Fixed(9, 3, st.rVt50));
  file.WriteString(kSecResource, "rVt100", Fixed(9, 3, st.rVt100));
  file.WriteString(kSecResource, "DVent", Fixed(9, 3, st.DVent));
  file.WriteString(kSecResource, "SVent", Fixed(9, 3, st.SVent));
  optional(kSecResource, "WormSpan", st.WormSpan > 0, Fixed(9, 3, st.WormSpan));
}

GeomFields ReadSections(CalcState& st, const ProfileFile& file) {
  GeomFields f;

  // Subject: the values of the section's key lines in file order; the key names are not
  // interpreted, so two lines under the same name (a line copied by hand) are both kept.
  std::string subject;
  const auto lines = file.ReadSectionEntries(kSecSubject);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) subject += "\r\n";
    subject += lines[i].second;
  }
  st.SubjectCalc = subject;
  f.SubjectText = subject;

  const std::string variant = file.ReadString(kSecIniData, "VariantCalc", "vcX");
  if (variant == "vcX") {
    st.VariantCalc = TVariantCalc::vcX;
  } else if (variant == "vcAw") {
    st.VariantCalc = TVariantCalc::vcAw;
  }

  f.Z1 = FieldValueAsShown(kLimitsZ1, ReadInt(file, kSecIniData, "Z1", 0));
  f.Z2 = FieldValueAsShown(kLimitsZ2, ReadInt(file, kSecIniData, "Z2", 0));

  // Module: the text goes into the list field as it stands; an item of the same value is
  // selected and then shows its own text.
  f.ModuleText = file.ReadString(kSecIniData, "M", "2.000");
  st.M = ModuleFromText(f.ModuleText);
  f.ModuleItem = ModuleItemFor(st.M);
  if (f.ModuleItem >= 0) f.ModuleText = ModuleItemText(static_cast<size_t>(f.ModuleItem));

  f.Q = FieldValueAsShown(kLimitsQ, ReadReal(file, kSecIniData, "Q", "10.0"));
  SplitAngleIntoFields(f, ReadReal(file, kSecIniData, "Alfx", "20.0"));
  f.Ha = FieldValueAsShown(kLimitsHa, ReadReal(file, kSecIniData, "Ha", "1.0"));
  f.S = FieldValueAsShown(kLimitsS, ReadReal(file, kSecIniData, "S", "1.571"));
  f.C = FieldValueAsShown(kLimitsC, ReadReal(file, kSecIniData, "C2", "0.2"));
  f.Rof = FieldValueAsShown(kLimitsRof, ReadReal(file, kSecIniData, "Rof1", "0.3"));
  f.ShiftOrCentreDistance =
      FieldValueAsShown(kLimitsShiftOrCentreDistance, st.VariantCalc == TVariantCalc::vcAw
                                                          ? ReadReal(file, kSecIniData, "Aw", "0.0")
                                                          : ReadReal(file, kSecIniData, "X", "0.0"));

  // A worm type the list does not hold selects no item (the state's type stays); a machining
  // name it does not know selects the first item.
  const std::optional<TTypeWorm> worm = WormTypeNamed(file.ReadString(kSecIniData, "TypeWorm", "ZA"));
  f.WormTypeItem = worm ? static_cast<int>(*worm) : -1;
  const std::optional<TTypeMach> mach = MachiningNamed(file.ReadString(kSecIniData, "TypeMach", "tmToch"));
  f.MachiningItem = mach ? static_cast<int>(*mach) : 0;

  f.Accuracy1 = file.ReadString(kSecIniData, "DegreeOfAccuracy_1", "7-C");
  f.Accuracy2 = file.ReadString(kSecIniData, "DegreeOfAccuracy_2", "7-C");

  st.Mater_Group = ReadInt(file, kSecStrength, "Mater_Group", 1);
  st.Mater_Gears = file.ReadString(kSecStrength, "Mater_Gears", "");
  st.Sigma_Hd = ReadReal(file, kSecStrength, "Sigma_Hd", "0.0");
  st.Sigma_Fd = ReadReal(file, kSecStrength, "Sigma_Fd", "0.0");
  st.HRCHB = ReadInt(file, kSecStrength, "HRCHB", 45);
  st.Th = ReadReal(file, kSecStrength, "Th", "0.0");
  st.NVed = ReadReal(file, kSecStrength, "NVed", "0.0");
  st.LifeHours = std::max(0.0, ReadReal(file, kSecStrength, "LifeHours", "0"));
  st.DutyMode = ReadInt(file, kSecStrength, "DutyMode", 0);
  st.DutySteps = TrimBlank(file.ReadString(kSecStrength, "DutySteps", ""));
  st.PeakRatio = std::max(0.0, ReadReal(file, kSecStrength, "PeakRatio", "0"));

  // A mode the file does not name rightly is taken as the one without a fan.
  st.Type_Cooling = CoolingNamed(file.ReadString(kSecResource, "Type_Cooling", "thByArtificialCooling"))
                        .value_or(TTypeCooling::thWithoutArtificialCooling);
  st.Gr = ReadReal(file, kSecResource, "Gr", "0.0");
  st.Kpd_Op = ReadReal(file, kSecResource, "Kpd_Op", "0.0");
  st.Mark_Oil = file.ReadString(kSecResource, "Mark_Oil", "");
  st.Gm = ReadReal(file, kSecResource, "Gm", "0.0");
  st.Kt = ReadReal(file, kSecResource, "Kt", "0.0");
  st.Ssv = ReadReal(file, kSecResource, "Ssv", "0.0");
  st.T0 = ReadReal(file, kSecResource, "T0", "0.0");
  st.Vt50 = ReadReal(file, kSecResource, "Vt50", "0.0");
  st.Vt100 = ReadReal(file, kSecResource, "Vt100", "0.0");
  st.rVt50 = ReadReal(file, kSecResource, "rVt50", "0.0");
  st.rVt100 = ReadReal(file, kSecResource, "rVt100", "0.0");
  st.DVent = ReadReal(file, kSecResource, "DVent", "0.0");
  st.SVent = ReadReal(file, kSecResource, "SVent", "0.0");
  st.WormSpan = std::max(0.0, ReadReal(file, kSecResource, "WormSpan", "0"));

  st.VariantPending = false;
  return f;
}

}  // namespace

void WriteDataSections(CalcState& st, ProfileFile& file) {
  FieldLoadingGuard loading(st);
  WriteSections(st, file);
}

void WriteDataFile(CalcState& st, const std::string& path) {
  FieldLoadingGuard loading(st);
  ProfileFile file(path);
  WriteSections(st, file);
  file.Flush(true);
}

GeomFields ReadDataSections(CalcState& st, const ProfileFile& file) {
  FieldLoadingGuard loading(st);
  return ReadSections(st, file);
}

void CheckDataFileReadable(const std::string& path) {
  if (CheckProfileReadable(path).problem != ReadProblem::None) throw ReadError(path);
}

GeomFields ReadDataFile(CalcState& st, const std::string& path) {
  FieldLoadingGuard loading(st);
  const ProfileFile file(path);
  // A file that exists but could not be read whole is not a file without keys: nothing of it
  // is taken, and the state keeps what it held.
  if (file.ReadState().problem != ReadProblem::None) throw ReadError(path);
  return ReadSections(st, file);
}

}  // namespace korvex
