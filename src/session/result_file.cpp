#include "session/result_file.h"

#include <string>

#include "geometry/geometry_values.h"
#include "session/datafile.h"
#include "support/profile_file.h"

namespace korvex {

namespace {

constexpr std::string_view kSecCalcData = "CalcData";

void WriteCalcData(ProfileFile& file, const CalcState& st, const GeomResult& r) {
  for (const GeomValueRow* row : RowsIn(GeomValues(), &ValuePlaces::file))
    file.WriteString(kSecCalcData, row->FileKey(), ValueText(row->FileFormat(), row->read(st, r)));
}

}  // namespace

void CompleteGeometryRun(CalcState& st, const GeomResult& r, RunMode& mode, std::string_view subjectText) {
  // The file never holds the results of an earlier calculation: it is written anew, nothing of
  // the old one read, and replaces it in one step, so a failed write leaves the earlier file
  // whole. Only a regular file is replaced (through a symbolic link, the file it names); a
  // read-only file, a folder, a device, a FIFO or a socket at the path is refused as a path that
  // cannot be written and stays as it is.
  ProfileFile file(mode.ResultFileName, ProfileFile::Start::Empty);
  WriteCalcData(file, st, r);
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
