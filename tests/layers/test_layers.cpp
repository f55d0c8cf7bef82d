// The layer check: every file under src/ includes only headers of its own layer and of the
// layers below it, and no core file includes a Qt header or a window header. The order is the
// one of the layout table in docs/development.md; a folder that is not in it fails the check, so
// a new subsystem has to be given its place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layers, lowest first: the core of each subsystem, then the windows of each subsystem
// (<name>/ui) in the same order, then the module's entry points and the programs.
// The calculations' result rows, verdicts and report values lie in data/, so report/ (template
// expansion) sits above the calculations and no calculation reaches it.
const std::vector<std::string> kCoreOrder = {"support", "platform",  "data",   "geometry", "strength",
                                             "thermal", "materials", "report", "session",  "search"};
// The solid model: above the core, which never includes it, below the windows; free of Qt.
const std::vector<std::string> kModelOrder = {"model"};
const std::vector<std::string> kUiOrder = {"support/ui",  "data/ui",    "report/ui",    "geometry/ui",
                                           "strength/ui", "thermal/ui", "materials/ui", "session/ui",
                                           "search/ui",   "entry/ui"};
const std::vector<std::string> kTopOrder = {"entry", "tools"};

/// The rank of a layer named like "geometry" or "geometry/ui"; nothing for an unknown one.
std::optional<int> Rank(const std::string& layer) {
  int r = 0;
  for (const auto* order : {&kCoreOrder, &kModelOrder, &kUiOrder, &kTopOrder})
    for (const auto& name : *order) {
      if (layer == name) return r;
      ++r;
    }
  return std::nullopt;
}

// The calculations are physics over values handed in: they open no file, load no library and
// keep no cache, so they include none of the headers that do such things, and no thread_local.
const std::vector<std::string> kCalculationLayers = {"geometry", "strength", "thermal", "materials"};
// (<cstdio> stays allowed: its snprintf formats numbers.)
const std::vector<std::string> kFileHeaders = {"fstream", "filesystem", "dlfcn.h",
                                               "fcntl.h", "unistd.h",   "windows.h"};
const std::vector<std::string> kFileIncludes = {
    "support/dbffile.h", "support/dbfwriter.h",    "support/profile_file.h", "support/replace_file.h",
    "platform/dynlib.h", "platform/module_path.h", "data/catalogue_files.h"};

bool IsCalculation(const std::string& layer) {
  return std::find(kCalculationLayers.begin(), kCalculationLayers.end(), layer) != kCalculationLayers.end();
}

template <class List>
bool Contains(const List& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

/// The lines of a file that declare a thread_local (a comment naming the word does not count).
std::vector<int> ThreadLocalLines(const fs::path& file) {
  static const std::regex re(R"(^[^/]*\bthread_local\b)");
  std::vector<int> out;
  std::ifstream in(file);
  std::string s;
  int n = 0;
  while (std::getline(in, s)) {
    ++n;
    if (std::regex_search(s, re)) out.push_back(n);
  }
  return out;
}

bool IsCore(const std::string& layer) {
  return std::find(kCoreOrder.begin(), kCoreOrder.end(), layer) != kCoreOrder.end();
}

/// Layers that must not include a Qt header: the core and the model.
bool IsQtFree(const std::string& layer) { return IsCore(layer) || layer == "model"; }

/// The layer of a path relative to src/: "geometry/ui/form_geom.h" -> "geometry/ui".
std::string LayerOf(const std::string& rel) {
  const auto first = rel.find('/');
  if (first == std::string::npos) return {};
  const std::string top = rel.substr(0, first);
  if (rel.compare(first + 1, 3, "ui/") == 0) return top + "/ui";
  return top;
}

struct Include {
  int line;
  std::string target;
  bool angled;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  static const std::regex re(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string s;
  int n = 0;
  while (std::getline(in, s)) {
    ++n;
    std::smatch m;
    if (std::regex_search(s, m, re)) out.push_back({n, m[2].str(), m[1].str() == "<"});
  }
  return out;
}

bool IsQtHeader(const std::string& target) {
  // <QWidget>, <QtCore/QString>, <QtGlobal>
  return target.size() > 1 && target[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(target[1])) || target[1] == 't');
}

struct Violation {
  std::string where;
  std::string what;
};

std::vector<Violation> Check(const fs::path& src) {
  std::vector<Violation> v;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const auto ext = e.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    const std::string layer = LayerOf(rel);
    const auto rank = Rank(layer);
    if (!rank) {
      v.push_back({rel, "folder '" + layer + "' has no place in the layer order"});
      continue;
    }
    const bool calculation = IsCalculation(layer);
    if (calculation)
      for (int line : ThreadLocalLines(e.path()))
        v.push_back({rel + ":" + std::to_string(line), "a calculation keeps a thread_local"});
    for (const auto& inc : IncludesOf(e.path())) {
      const std::string where = rel + ":" + std::to_string(inc.line);
      if (inc.angled) {
        if (IsQtFree(layer) && IsQtHeader(inc.target))
          v.push_back({where, std::string(IsCore(layer) ? "core" : "model") + " file includes Qt header <" +
                                  inc.target + ">"});
        if (calculation && Contains(kFileHeaders, inc.target))
          v.push_back({where, "a calculation includes the file header <" + inc.target + ">"});
        continue;
      }
      if (calculation && Contains(kFileIncludes, inc.target)) {
        v.push_back({where, "a calculation includes the file or catalogue reader \"" + inc.target + "\""});
        continue;
      }
      const std::string tl = LayerOf(inc.target);
      const auto trank = Rank(tl);
      if (!trank) {
        v.push_back({where, "includes \"" + inc.target + "\" from outside the layers"});
        continue;
      }
      if (IsCore(layer) && !IsCore(tl))
        v.push_back({where, "core file includes \"" + inc.target + "\" of layer " + tl});
      else if (*trank > *rank)
        v.push_back(
            {where, "includes \"" + inc.target + "\" of layer " + tl + ", which lies above " + layer});
    }
  }
  std::sort(v.begin(), v.end(), [](const Violation& a, const Violation& b) { return a.where < b.where; });
  return v;
}

std::string Describe(const std::vector<Violation>& v) {
  std::string s;
  for (const auto& x : v) s += "  " + x.where + ": " + x.what + "\n";
  return s;
}

// Writes a small tree of files for the checker's own tests.
class LayerTree : public ::testing::Test {
 protected:
  fs::path root = fs::path(KORVEX_TEST_TMP) / "layers";
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
};

}  // namespace

TEST(Layers, SourceTreeKeepsTheOrder) {
  const auto v = Check(fs::path(KORVEX_SOURCE_DIR) / "src");
  EXPECT_TRUE(v.empty()) << "include links against the layer order:\n" << Describe(v);
}

TEST_F(LayerTree, FindsEveryKindOfBreach) {
  Write("support/numtext.h", "#include <string>\n");
  Write("geometry/calc.cpp", "#include \"support/numtext.h\"\n#include \"thermal/oil.h\"\n");
  Write("thermal/oil.h", "#include <QString>\n#include \"geometry/ui/form.h\"\n");
  Write("geometry/ui/form.h",
        "#include <QDialog>\n#include \"geometry/calc.h\"\n#include \"strength/ui/w.h\"\n");
  Write("strength/ui/w.h", "#include \"support/ui/tnumedit.h\"\n#include \"report/ui/frame.h\"\n");
  Write("extras/x.cpp", "\n");
  Write("strength/sheet.cpp", "#include \"data/value_table.h\"\n#include \"report/report_template.h\"\n");
  Write("thermal/setup.cpp",
        "#include <cmath>\n#include <filesystem>\n#include \"support/dbffile.h\"\n#include "
        "\"data/catalogues.h\"\n"
        "// no thread_local here\nstatic double f() {\n  thread_local double kept = 0;\n  return kept;\n}\n");
  Write("materials/pick.cpp", "#include \"platform/dynlib.h\"\n#include \"data/catalogue_files.h\"\n");
  Write("session/reads.cpp",
        "#include <fstream>\n#include \"data/catalogue_files.h\"\n#include \"support/dbffile.h\"\n");
  const auto v = Check(root);
  std::map<std::string, std::string> got;
  for (const auto& x : v) got[x.where] = x.what;
  EXPECT_EQ(v.size(), 11u) << Describe(v);
  EXPECT_TRUE(got.count("thermal/setup.cpp:2")) << "a file header in a calculation";
  EXPECT_TRUE(got.count("thermal/setup.cpp:3")) << "the dBase reader in a calculation";
  EXPECT_TRUE(got.count("thermal/setup.cpp:7")) << "a thread_local cache in a calculation";
  EXPECT_TRUE(got.count("materials/pick.cpp:1")) << "a library load in a calculation";
  EXPECT_TRUE(got.count("materials/pick.cpp:2")) << "a catalogue reader in a calculation";
  EXPECT_TRUE(got.count("geometry/calc.cpp:2")) << "a core file above its layer";
  EXPECT_TRUE(got.count("thermal/oil.h:1")) << "Qt in the core";
  EXPECT_TRUE(got.count("thermal/oil.h:2")) << "a window header in the core";
  EXPECT_TRUE(got.count("geometry/ui/form.h:3")) << "a window of a higher subsystem";
  EXPECT_TRUE(got.count("extras/x.cpp")) << "a folder without a place";
  EXPECT_TRUE(got.count("strength/sheet.cpp:2")) << "a calculation reaching the template expansion";
}

TEST_F(LayerTree, AllowsOwnLayerAndBelow) {
  Write("session/seq.cpp",
        "#include \"session/seq.h\"\n#include \"thermal/t.h\"\n#include \"support/a.h\"\n");
  Write("thermal/ui/f.cpp", "#include <QWidget>\n#include \"session/seq.h\"\n#include \"report/ui/r.h\"\n");
  Write("entry/ui/module_run.cpp", "#include \"thermal/ui/f.h\"\n#include \"support/ui/n.h\"\n");
  Write("entry/exports.cpp", "#include \"entry/ui/module_run.h\"\n");
  Write("tools/calc.cpp", "#include \"entry/x.h\"\n#include \"thermal/ui/f.h\"\n");
  const auto v = Check(root);
  EXPECT_TRUE(v.empty()) << Describe(v);
}

TEST_F(LayerTree, KeepsTheModelOutOfTheCoreAndQtOutOfTheModel) {
  Write("model/pair.cpp", "#include <TopoDS_Shape.hxx>\n#include \"geometry/calc.h\"\n#include <QString>\n");
  Write("geometry/calc.cpp", "#include \"model/pair.h\"\n");
  Write("report/ui/form.cpp", "#include <QDialog>\n#include \"model/pair_model.h\"\n");
  Write("tools/calc_model.cpp", "#include \"model/pair.h\"\n");
  const auto v = Check(root);
  std::map<std::string, std::string> got;
  for (const auto& x : v) got[x.where] = x.what;
  EXPECT_EQ(v.size(), 2u) << Describe(v);
  EXPECT_TRUE(got.count("model/pair.cpp:3")) << "Qt in the model";
  EXPECT_TRUE(got.count("geometry/calc.cpp:1")) << "the model in the core";
}
