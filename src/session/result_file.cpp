#include "session/result_file.h"

#include <string>

#include "session/datafile.h"
#include "support/numtext.h"
#include "support/profile_file.h"

namespace korvex {

namespace {

constexpr std::string_view kSecCalcData = "CalcData";

std::string Fixed(int width, int decimals, double v) { return TrimBlank(FormatFixed(width, decimals, v)); }

void WriteCalcData(ProfileFile& file, const GeomResult& r) {
  auto real = [&](std::string_view key, double v) { file.WriteString(kSecCalcData, key, Fixed(8, 3, v)); };
  file.WriteString(kSecCalcData, "Z1", std::to_string(r.Z1));
  file.WriteString(kSecCalcData, "Z2", std::to_string(r.Z2));
  real("M", r.M);
  real("Q", r.Q);
  real("X", r.X);
  file.WriteString(kSecCalcData, "Alfx", Fixed(10, 6, r.Alfx));
  real("Ha", r.Ha);
  real("S", r.S);
  real("C", r.C2);
  real("Rof1", r.Rof1);
  real("Aw", r.Aw);
  file.WriteString(kSecCalcData, "TypeWorm", TrimBlank(r.TypeWormText));
  file.WriteString(kSecCalcData, "TypeMach", TrimBlank(r.TypeMachining));
  file.WriteString(kSecCalcData, "DegreeOfAccuracy_1", TrimBlank(r.DegreeOfAccuracy_1));
  file.WriteString(kSecCalcData, "DegreeOfAccuracy_2", TrimBlank(r.DegreeOfAccuracy_2));
  real("D1", r.D1);
  real("Da1", r.Da1);
  real("Df1", r.Df1);
  real("B1", r.B1);
  real("D2", r.D2);
  real("Da2", r.Da2);
  real("Ra2", r.Ra2);
  real("Rf2", r.Rf2);
  real("Dam2", r.Dam2);
  real("B2", r.B2);
  real("Fi2", r.Fi2);
  real("Sa1", r.Sa1);
  real("Ha1_", r.Ha1_);
  real("Pz1", r.Pz1);
  real("V", r.V);
  real("H1", r.H1);
  real("Dr", r.Dr);
  real("Mr", r.Mr);
}

}  // namespace

void CompleteGeometryRun(CalcState& st, const GeomResult& r, RunMode& mode, std::string_view subjectText) {
  // The file never holds the results of an earlier calculation: it is written anew, nothing of
  // the old one read, and replaces it in one step, so a failed write leaves the earlier file
  // whole. Only a regular file is replaced (through a symbolic link, the file it names); a
  // read-only file, a folder, a device, a FIFO or a socket at the path is refused as a path that
  // cannot be written and stays as it is.
  ProfileFile file(mode.ResultFileName, ProfileFile::Start::Empty);
  WriteCalcData(file, r);
  std::string subjectBefore;
  if (mode.HostMode) {
    subjectBefore = st.SubjectCalc;
    st.SubjectCalc = std::string(subjectText);
    WriteDataSections(st, file);
  }
  try {
    file.Flush(true);
  } catch (...) {
    if (mode.HostMode) st.SubjectCalc = subjectBefore;
    throw;
  }
  mode.ResultsReady = true;
  st.CalcStage = 1;
}

}  // namespace korvex
