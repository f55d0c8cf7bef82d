// The dBase reader: any file opens or is refused, every record and field reads without a crash;
// the fields it reads, written again with the table writer, read back the same.

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "support/dbffile.h"
#include "support/dbfwriter.h"

using namespace korvex;

namespace {

constexpr int32_t kMaxRecords = 256;  // enough to reach every path; keeps one run short

/// The field name a descriptor carries as the reader sees it (empty when it has none).
std::string NameOf(const unsigned char* d) {
  size_t n = 0;
  while (n < 11 && ((d[n] >= '0' && d[n] <= '9') || (d[n] >= 'A' && d[n] <= 'Z') ||
                    (d[n] >= 'a' && d[n] <= 'z') || d[n] == '_'))
    ++n;
  return n == 11 ? std::string() : std::string(reinterpret_cast<const char*>(d), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::ScratchPath("table.dbf");
  fuzz::WriteBytes(path, data, size);

  DbfTableDef def;
  {
    dbffile t;
    if (!OpenTable(t, path)) {
      if (t.IsOpen()) fuzz::Fail("a refused table stays open");
      fuzz::Remove(path);
      return 0;
    }
    // The fields a round trip can carry: a name the writer accepts, first of its name, C or N.
    std::set<std::string> seen;
    for (int i = 0; i < t.fieldCount; ++i) {
      const unsigned char* d = t.fields[i];
      const std::string name = NameOf(d);
      if (name.empty() || !seen.insert(name).second) continue;
      if (name.size() > 10 || d[16] == 0 || (d[11] != 'C' && d[11] != 'N')) continue;
      def.fields.push_back(DbfFieldDef{name, static_cast<char>(d[11]), d[16], 0});
    }
    const int32_t records = static_cast<int32_t>(std::min<uint32_t>(t.RecordCount(), kMaxRecords));
    for (int32_t r = 1; r <= records; ++r) {
      GoToRecord(t, r);
      if (t.currentRecord != r) fuzz::Fail("a record inside the file cannot be made current");
      std::vector<std::string> rec;
      for (int i = 0; i < t.fieldCount; ++i) {
        const std::string name = NameOf(t.fields[i]);
        (void)FieldInt(t, name);
        (void)FieldFloat(t, name);
      }
      for (const DbfFieldDef& f : def.fields) rec.push_back(FieldText(t, f.name));
      def.records.push_back(std::move(rec));
    }
    if (!def.fields.empty()) {
      GoToRecord(t, 1);
      (void)LocateFloat(t, def.fields.front().name, true, 1.5);
    }
    GoToRecord(t, 0);
    GoToRecord(t, -1);
    CloseTable(t);
  }

  // A field the record length does not cover reads as empty in every record: it cannot come back
  // as it was read, and is left out.
  std::vector<DbfFieldDef> kept;
  std::vector<size_t> keptIndex;
  for (size_t i = 0; i < def.fields.size(); ++i) {
    bool whole = true;
    for (const auto& rec : def.records)
      whole = whole && rec[i].size() == static_cast<size_t>(def.fields[i].length);
    if (whole) {
      kept.push_back(def.fields[i]);
      keptIndex.push_back(i);
    }
  }
  if (!kept.empty()) {
    DbfTableDef again;
    again.fields = kept;
    for (const auto& rec : def.records) {
      std::vector<std::string> r;
      for (size_t i : keptIndex) r.push_back(rec[i]);
      again.records.push_back(std::move(r));
    }
    const std::string copy = fuzz::ScratchPath("copy.dbf");
    WriteDbf(copy, again);
    dbffile t;
    if (!OpenTable(t, copy)) fuzz::Fail("a written table does not open");
    if (t.RecordCount() != again.records.size()) fuzz::Fail("record count after a round trip");
    for (size_t r = 0; r < again.records.size(); ++r) {
      GoToRecord(t, static_cast<int32_t>(r + 1));
      for (size_t i = 0; i < kept.size(); ++i)
        if (FieldText(t, kept[i].name) != again.records[r][i]) fuzz::Fail("field text after a round trip");
    }
    CloseTable(t);
    fuzz::Remove(copy);
  }
  fuzz::Remove(path);
  return 0;
}
