// The input-data file: any file reads without a crash; what was read, written and read again
// writes the same file (nothing drifts from save to save); and the three calculations run on it
// as korvex-calc runs them, the host result file included.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/calc_state.h"
#include "fuzz_common.h"
#include "session/datafile.h"
#include "support/codepage.h"
#include "tools/calc_common.h"

using namespace korvex;

namespace {

/// The folder with the catalogues the calculations read (the build's output folder).
std::string ModuleDir() {
  if (const char* d = std::getenv("KORVEX_FUZZ_MODULE_DIR"); d && *d) return calc::WithSeparator(d);
  return calc::WithSeparator(KORVEX_FUZZ_MODULE_DIR);
}

/// The JSON text without its string literals (what is left are numbers, names of literals and
/// punctuation); fails on a string that does not end or an unbalanced bracket.
std::string OutsideStrings(const std::string& json) {
  std::string bare;
  int depth = 0;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      for (++i; i < json.size() && json[i] != '"'; ++i)
        if (json[i] == '\\') ++i;
      if (i >= json.size()) fuzz::Fail("a JSON string that does not end");
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    if (depth < 0) fuzz::Fail("unbalanced JSON");
    bare += c;
  }
  if (depth != 0) fuzz::Fail("unbalanced JSON");
  return bare;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = fuzz::ScratchPath("in.korvex_dat");
  const std::string once = fuzz::ScratchPath("once.korvex_dat");
  const std::string twice = fuzz::ScratchPath("twice.korvex_dat");
  const std::string result = fuzz::ScratchPath("result.tas");
  fuzz::WriteBytes(in, data, size);

  // Read -> write -> read -> write: the two written files are the same.
  {
    fuzz::Remove(once);
    fuzz::Remove(twice);
    CalcState a;
    PrepareStateForNewRun(a);
    (void)ReadDataFile(a, in);
    WriteDataFile(a, once);
    CalcState b;
    PrepareStateForNewRun(b);
    (void)ReadDataFile(b, once);
    WriteDataFile(b, twice);
    if (fuzz::ReadBytes(once) != fuzz::ReadBytes(twice)) fuzz::Fail("data file changes from save to save");
    // The subject comes back as it was read unless it holds a character Windows-1251 has not.
    const bool representable = Cp1251ToUtf8(Utf8ToCp1251(a.SubjectCalc)) == a.SubjectCalc;
    if (representable && a.SubjectCalc != b.SubjectCalc) fuzz::Fail("subject text changes through a save");
  }

  // Geometry, strength and thermal check on what was read, with the host result file.
  {
    fuzz::Remove(result);
    std::ostringstream out, err;
    calc::CommandContext ctx{{in, "--module-dir", ModuleDir(), "--json", "--result-file", result, "--host"},
                             out,
                             err,
                             ModuleDir()};
    int status = 0;
    try {
      status = calc::Commands().at("thermal").run(ctx);
    } catch (const calc::UsageError&) {
      status = calc::kExitUsage;
    }
    const std::string json = out.str();
    if (status == calc::kExitCompleted && json.find("\"completed\": true") == std::string::npos)
      fuzz::Fail("exit 0 without completion");
    if (status != calc::kExitCompleted && json.find("\"completed\": true") != std::string::npos)
      fuzz::Fail("completion claimed with a non-zero exit");
    const std::string bare = OutsideStrings(json);
    if (bare.find("nan") != std::string::npos || bare.find("inf") != std::string::npos)
      fuzz::Fail("a number that is not finite in the JSON");
  }
  fuzz::Remove(in);
  fuzz::Remove(once);
  fuzz::Remove(twice);
  fuzz::Remove(result);
  return 0;
}
