#include "session/result_file.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "session/datafile.h"
#include "geometry/geometry_values.h"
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
  // The file never holds the results of an earlier calculation; a failed deletion (missing
  // folder, no right to write) shows itself when the file is written. A read-only file or a
  // folder at the path is not deleted: writing then fails and reports it.
  {
    std::error_code ec;
    if (!IsReadOnlyFile(mode.ResultFileName) && !std::filesystem::is_directory(mode.ResultFileName, ec))
      std::remove(mode.ResultFileName.c_str());
  }

  ProfileFile file(mode.ResultFileName);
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
