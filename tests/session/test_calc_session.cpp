// The calculation sequence: the data file, geometry, strength and thermal stages one after the
// other on the reference pair of the thermal sheet, the result file and the initial data after
// each stage, a stopped stage or a file that cannot be written leaving the stage where it was,
// and the words of the findings.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "data/catalogue_files.h"
#include "file_bytes.h"
#include "materials/allowable_stress.h"
#include "session/calc_session.h"
#include "session/datafile.h"
#include "session/finding_text.h"
#include "session/result_file.h"
#include "strength/strength_calc.h"
#include "strength/strength_inputs.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/errors.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

const std::string kDataFile = std::string(KORVEX_FIXTURES_DIR) + "/thermal/first.korvex_dat";
const std::string kModuleDir = std::string(KORVEX_BIN_DIR) + "/";

std::string TmpPath(const std::string& name) { return std::string(KORVEX_TEST_TMP) + "/session_" + name; }

using korvex::testing::ReadBytes;

/// A session over its own state and run mode, started as the module starts.
struct SessionRun {
  CalcState st;
  RunMode mode;
  CalcSession session{st, mode};

  SessionRun(const std::string& resultFile, bool host, const std::string& dataFile = kDataFile) {
    st.DllDir = kModuleDir;
    mode.ResultFileName = resultFile;
    mode.HostMode = host;
    fs::remove(resultFile);
    session.StartNewRun();
    fields = session.ReadDataFile(dataFile);
    session.ApplyGeometryFields(fields);
  }
  StageRun Geometry() {
    const AccuracyEdits edits{fields.Accuracy1, fields.Accuracy2};
    return session.RunGeometry(AcceptProposedLengths, &edits, fields.SubjectText);
  }
  GeomFields fields;
};

// The same sequence made of the calculations and files directly, as the windows made it before
// there was a session: the file each stage leaves must be the same.
std::string FileOfTheSteps(const std::string& path, bool host, int stages) {
  CalcState st;
  st.DllDir = kModuleDir;
  RunMode mode{path, host, false};
  fs::remove(path);
  PrepareStateForNewRun(st);
  const GeomFields f = ReadDataFile(st, kDataFile);
  ApplyGeomFields(st, f);
  const AccuracyEdits edits{f.Accuracy1, f.Accuracy2};
  const GeomResult g = CalcGeometry(st, AcceptProposedLengths, {}, &edits, LoadRollerCatalogue(st.DllDir));
  CompleteGeometryRun(st, g, mode, f.SubjectText);
  if (stages >= 2) {
    ApplyStrengthFields(st, StrengthFieldsFromState(st));
    StrengthResult s;
    EXPECT_TRUE(CalcStrength(st, s).Completed());
    if (host) WriteDataFile(st, path);
  }
  if (stages >= 3) {
    ThermalResult t = SetUpThermal(st, ReadOilCatalogueRecords(OilCataloguePath(st))).result;
    PassThermalInputsThroughFields(st);
    EXPECT_TRUE(CalcThermal(st, t).Completed());
    if (host) WriteDataFile(st, path);
  }
  return ReadBytes(path);
}

TEST(CalcSession, WholeChainOnTheReferencePair) {
  for (bool host : {false, true}) {
    SCOPED_TRACE(host ? "host" : "not host");
    SessionRun run(TmpPath("chain.tas"), host);
    const std::string expected = TmpPath("chain_steps.tas");

    const StageRun g = run.Geometry();
    ASSERT_TRUE(g.Done()) << g.fileError;
    EXPECT_EQ(run.st.CalcStage, 1);
    EXPECT_TRUE(run.mode.ResultsReady);
    EXPECT_DOUBLE_EQ(run.session.Geometry().Aw, 200);
    EXPECT_DOUBLE_EQ(run.session.Geometry().Mr, 101.1347228698849);
    EXPECT_EQ(FindingLines(g.outcome),
              std::vector<std::string>{
                  "Контролируемые, измерительные параметры и параметры качества зацепления в норме"});
    EXPECT_EQ(ReadBytes(run.mode.ResultFileName), FileOfTheSteps(expected, host, 1));

    const StageRun s = run.session.RunStrength();
    ASSERT_TRUE(s.Done()) << s.fileError;
    EXPECT_EQ(run.st.CalcStage, 2);
    EXPECT_DOUBLE_EQ(run.session.Strength().Sigma_H, 177.1463758706881);
    EXPECT_DOUBLE_EQ(run.session.Strength().KFSave, 5.2889521371099333);
    EXPECT_EQ(run.st.Hrc, 50);
    EXPECT_EQ(ReadBytes(run.mode.ResultFileName), FileOfTheSteps(expected, host, 2));

    const StageRun t = run.session.RunThermal();
    ASSERT_TRUE(t.Done()) << t.fileError;
    EXPECT_EQ(run.st.CalcStage, 3);
    EXPECT_TRUE(run.session.ThermalCatalogueError().empty());
    EXPECT_EQ(run.st.Mark_Oil, "И-Т-Д-220");
    EXPECT_DOUBLE_EQ(run.session.Thermal().Tr, 86.784800154173851);
    EXPECT_DOUBLE_EQ(run.session.Thermal().TimeR, 3.2698427300407555);
    EXPECT_EQ(run.session.Thermal().passes, 2);
    EXPECT_EQ(ReadBytes(run.mode.ResultFileName), FileOfTheSteps(expected, host, 3));
  }
}

// Host mode: the initial data follow the state into the result file after every stage; without
// a host the file keeps the geometry section alone.
TEST(CalcSession, HostModeWritesTheInitialDataAfterEachStage) {
  SessionRun host(TmpPath("host.tas"), true);
  ASSERT_TRUE(host.Geometry().Done());
  EXPECT_NE(ReadBytes(host.mode.ResultFileName).find("\r\n[IniData]\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes(host.mode.ResultFileName).find("Sigma_Hd=200.000\r\n"), std::string::npos);
  host.st.Sigma_Hd = 210;  // typed in the strength window
  ASSERT_TRUE(host.session.RunStrength().Done());
  EXPECT_NE(ReadBytes(host.mode.ResultFileName).find("Sigma_Hd=210.000\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes(host.mode.ResultFileName).find("DVent=0.000\r\n"), std::string::npos);
  ASSERT_TRUE(host.session.RunThermal().Done());
  EXPECT_NE(ReadBytes(host.mode.ResultFileName).find("DVent=224.000\r\n"), std::string::npos);

  // The subject a window passes goes into the state and the file, in host mode only.
  host.session.WriteHostData(std::string("Вариант 2"));
  EXPECT_EQ(host.st.SubjectCalc, "Вариант 2");
  SessionRun plain(TmpPath("plain.tas"), false);
  ASSERT_TRUE(plain.Geometry().Done());
  const std::string geometryOnly = ReadBytes(plain.mode.ResultFileName);
  EXPECT_EQ(geometryOnly.find("[IniData]"), std::string::npos);
  const std::string subject = plain.st.SubjectCalc;
  plain.session.WriteHostData(std::string("Вариант 2"));
  EXPECT_EQ(plain.st.SubjectCalc, subject);
  ASSERT_TRUE(plain.session.RunStrength().Done());
  ASSERT_TRUE(plain.session.RunThermal().Done());
  EXPECT_EQ(ReadBytes(plain.mode.ResultFileName), geometryOnly);
}

// A stage that stops leaves the stage reached, the ready flag and the file as they were.
TEST(CalcSession, StoppedStageAdvancesNothing) {
  const struct {
    const char* what;
    int stopsAt;  // the stage that stops
    std::function<void(CalcState&)> spoil;
    FindingCode why;
  } cases[] = {
      {"shift beyond 1", 1,
       [](CalcState& st) {
         st.VariantCalc = TVariantCalc::vcAw;
         st.Aw = 250;
       },
       FindingCode::GeomShiftValue},
      {"no design load", 2, [](CalcState& st) { st.Th = 0; }, FindingCode::StrengthThMissing},
      {"material group 4", 3, [](CalcState& st) { st.Mater_Group = 4; },
       FindingCode::ThermalMaterialGroupUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRun run(TmpPath("stop.tas"), true);
    {
      std::ofstream left(run.mode.ResultFileName, std::ios::binary);
      left << "[CalcData]\r\nZ1=1\r\n";  // a file an earlier call left
    }
    c.spoil(run.st);
    std::string before = ReadBytes(run.mode.ResultFileName);
    StageRun stage = run.Geometry();
    if (c.stopsAt > 1) {
      ASSERT_TRUE(stage.Done());
      before = ReadBytes(run.mode.ResultFileName);
      stage = run.session.RunStrength();
    }
    if (c.stopsAt > 2) {
      ASSERT_TRUE(stage.Done());
      before = ReadBytes(run.mode.ResultFileName);
      stage = run.session.RunThermal();
    }
    EXPECT_EQ(stage.outcome.status, CalcStatus::Stopped);
    EXPECT_EQ(stage.outcome.FirstCode({}), c.why);
    EXPECT_EQ(run.st.CalcStage, c.stopsAt - 1);
    EXPECT_EQ(run.mode.ResultsReady, c.stopsAt > 1);
    EXPECT_EQ(ReadBytes(run.mode.ResultFileName), before);
  }
}

// A result file that cannot be written: the calculation has completed, its stage has not.
TEST(CalcSession, UnwritableFileKeepsTheStage) {
  SessionRun run(TmpPath("no-such-dir/r.tas"), true);
  const StageRun g = run.Geometry();
  EXPECT_TRUE(g.outcome.Completed());
  EXPECT_NE(g.fileError.find("Unable to write to"), std::string::npos) << g.fileError;
  EXPECT_EQ(run.st.CalcStage, 0);
  EXPECT_FALSE(run.mode.ResultsReady);
  EXPECT_THROW(run.session.CompleteGeometry(run.fields.SubjectText), WriteError);

  run.mode.ResultFileName = TmpPath("writable.tas");
  ASSERT_TRUE(run.Geometry().Done());
  run.mode.ResultFileName = TmpPath("no-such-dir/r.tas");
  const StageRun s = run.session.RunStrength();
  EXPECT_TRUE(s.outcome.Completed());
  EXPECT_FALSE(s.fileError.empty());
  EXPECT_EQ(run.st.CalcStage, 1);
  EXPECT_GT(run.session.Strength().Sigma_H, 0);  // the results are there for the report
}

// Without a result file (korvex-calc without --result-file) the geometry only sets its stage.
TEST(CalcSession, SkippedResultFileStillAdvancesTheStage) {
  SessionRun run(TmpPath("skipped.tas"), true);
  run.session.SkipResultFile();
  ASSERT_TRUE(run.Geometry().Done());
  EXPECT_EQ(run.st.CalcStage, 1);
  EXPECT_FALSE(run.mode.ResultsReady);
  EXPECT_FALSE(fs::exists(run.mode.ResultFileName));
}

// The oil dialog of a thermal run: a row taken with OK replaces the set-up's oil, an abandoned
// dialog ends the run before the calculation.
TEST(CalcSession, OilDialogAnswers) {
  SessionRun run(TmpPath("oil.tas"), false);
  ASSERT_TRUE(run.Geometry().Done());
  ASSERT_TRUE(run.session.RunStrength().Done());
  std::string shown;
  const StageRun taken = run.session.RunThermal([&](const OilTable& table) {
    const size_t row = LocateCurrentOil(table, "ТАп-15В");
    shown = table.rows.at(row).MARK_OIL;
    return OilAnswer{false, row};
  });
  ASSERT_TRUE(taken.Done());
  EXPECT_EQ(shown, "ТАп-15В");
  EXPECT_EQ(run.st.Mark_Oil, "ТАп-15В");
  EXPECT_DOUBLE_EQ(run.st.Vt50, 108.6);
  EXPECT_TRUE(UsesOilLaw(run.st));  // the catalogue viscosities came with the coefficients

  run.st.CalcStage = 2;
  const StageRun abandoned = run.session.RunThermal([](const OilTable&) { return OilAnswer{true, {}}; });
  EXPECT_EQ(abandoned.outcome.status, CalcStatus::Stopped);
  EXPECT_TRUE(abandoned.outcome.findings.empty());
  EXPECT_EQ(run.st.CalcStage, 2);
}

// A catalogue material picked with a service life, saved in the data file and read back in a
// later session is checked as that catalogue row again (its life factors and its limits), as
// it was before the file was saved; typed allowable stresses stay typed.
TEST(CalcSession, StoredCatalogueMaterialIsTheRowAgain) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(kModuleDir + kMaterialCatalogueFile);
  ASSERT_TRUE(cat.error.empty()) << cat.error;
  // A row of its name alone and one of two casting methods, told apart by their allowables.
  std::vector<const RimMaterial*> rows;
  for (const char* name : {"БрО10Ф1", "БрА9Ж3Л"})
    for (const RimMaterial& row : cat.rows)
      if (row.Name == name) rows.push_back(&row);
  ASSERT_GE(rows.size(), 2u);
  const std::string saved = TmpPath("stored_material.korvex_dat");
  for (const RimMaterial* row : rows) {
    SCOPED_TRACE(row->Name + " " + row->Casting);
    SessionRun first(TmpPath("stored_first.tas"), false);
    ASSERT_TRUE(first.Geometry().Done());
    // The picker's answer: the row's allowables at the pick's sliding speed and hardness.
    const MaterialPicker picker = [row](MaterialExchange& ex) {
      const AllowableStresses a = AllowableFor(*row, {ex.PickVs, HardnessToHrc(ex.Hardness), 0, 0, {}});
      ex.Group = row->Group;
      ex.Name = row->Name;
      ex.SigmaHd = std::round(a.SigmaHd * 1000) / 1000;
      ex.SigmaFd = std::round(a.SigmaFd * 1000) / 1000;
      PickResult r;
      r.status = PickStatus::Accepted;
      return r;
    };
    StrengthFields f = StrengthFieldsFromState(first.st);
    ASSERT_EQ(first.session.PickStrengthMaterial(f, picker).status, PickStatus::Accepted);
    ASSERT_TRUE(ApplyStrengthFields(first.st, f));
    first.st.LifeHours = 10000;
    ASSERT_TRUE(first.session.RunStrength(false).Done());
    const StrengthResult picked = first.session.Strength();
    ASSERT_TRUE(picked.AllowablesFromCatalogue);
    ASSERT_TRUE(picked.LifeGiven);
    ASSERT_LT(picked.KFL, 1);  // the saved allowables carry a life factor
    WriteDataFile(first.st, saved);

    for (bool recognise : {true, false}) {
      SessionRun later(TmpPath("stored_later.tas"), false, saved);
      if (recognise) later.session.RecogniseStoredMaterial();
      ASSERT_TRUE(later.Geometry().Done());
      ASSERT_TRUE(later.session.RunStrength().Done());
      const StrengthResult& back = later.session.Strength();
      EXPECT_EQ(back.AllowablesFromCatalogue, recognise);
      EXPECT_EQ(back.SpeedChecked, recognise);
      EXPECT_EQ(back.Sigma_H, picked.Sigma_H);
      EXPECT_EQ(later.st.Sigma_Hd, first.st.Sigma_Hd);  // the life factors are not applied twice
      EXPECT_EQ(later.st.Sigma_Fd, first.st.Sigma_Fd);
      if (recognise) {
        EXPECT_EQ(back.KHL, picked.KHL);
        EXPECT_EQ(back.VsMax, row->VsMax);
      }
    }
    // Allowables typed over the saved ones are the user's.
    SessionRun typed(TmpPath("stored_typed.tas"), false, saved);
    typed.session.RecogniseStoredMaterial();
    ASSERT_TRUE(typed.Geometry().Done());
    typed.st.Sigma_Hd += 1;
    ASSERT_TRUE(typed.session.RunStrength(false).Done());
    EXPECT_FALSE(typed.session.Strength().AllowablesFromCatalogue);
  }
}

// A session that keeps its rim checks' inputs from run to run (the design search's) gives each
// strength run what a session that has run nothing before gives it, while the life, the duty
// cycle, the peak ratio, the hardness and the wheel speed change between the runs, a duty cycle
// that does not read and a mode without factors among them.
TEST(CalcSession, HeldRimCheckInputsFollowTheState) {
  struct Case {
    const char* what;
    double life;
    int mode;
    const char* steps;
    double peak;
    int hardness;
    double speed;
  };
  const Case cases[] = {
      {"no life", 0, 0, "", 0, 45, 1500},
      {"the same again", 0, 0, "", 0, 45, 1500},
      {"another wheel speed", 0, 0, "", 0, 45, 1000},
      {"a life", 10000, 0, "", 0, 45, 1000},
      {"the life at another speed", 10000, 0, "", 0, 45, 1500},
      {"steps", 10000, 0, "1:0.2;0.6:0.5;0.3:0.3", 0, 45, 1500},
      {"steps that do not read", 10000, 0, "1:0.2;0.6", 0, 45, 1500},
      {"the steps again", 10000, 0, "1:0.2;0.6:0.5;0.3:0.3", 0, 45, 1500},
      {"a mode without factors", 10000, 2, "", 0, 45, 1500},
      {"the mode without a life", 0, 2, "", 0, 45, 1500},
      {"a mode out of range", 0, 7, "", 0, 45, 1500},
      {"a peak ratio", 20000, 0, "", 1.5, 45, 1500},
      {"a softer worm", 20000, 0, "", 1.5, 300, 1500},
      {"nothing again", 0, 0, "", 0, 45, 1500},
  };
  const auto set = [](CalcState& st, const Case& c) {
    st.LifeHours = c.life;
    st.DutyMode = c.mode;
    st.DutySteps = c.steps;
    st.PeakRatio = c.peak;
    st.HRCHB = c.hardness;
    st.NVed = c.speed;
  };
  SessionRun held(TmpPath("held_rim.tas"), false);
  held.session.HoldRimCheckInputs();
  ASSERT_TRUE(held.Geometry().Done());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRun fresh(TmpPath("fresh_rim.tas"), false);
    ASSERT_TRUE(fresh.Geometry().Done());
    set(held.st, c);
    set(fresh.st, c);
    const StageRun a = held.session.RunStrength(false);
    const StageRun b = fresh.session.RunStrength(false);
    ASSERT_EQ(a.outcome.status, b.outcome.status);
    ASSERT_EQ(a.outcome.findings.size(), b.outcome.findings.size());
    for (size_t i = 0; i < a.outcome.findings.size(); ++i)
      EXPECT_EQ(a.outcome.findings[i].code, b.outcome.findings[i].code);
    if (!b.Done()) continue;
    const StrengthResult &x = held.session.Strength(), &y = fresh.session.Strength();
    EXPECT_EQ(x.Sigma_H, y.Sigma_H);
    EXPECT_EQ(x.KHSave, y.KHSave);
    EXPECT_EQ(x.KFSave, y.KFSave);
    EXPECT_EQ(x.LifeGiven, y.LifeGiven);
    EXPECT_EQ(x.LifeHours, y.LifeHours);
    EXPECT_EQ(x.NHE, y.NHE);
    EXPECT_EQ(x.NFE, y.NFE);
    EXPECT_EQ(x.KHL, y.KHL);
    EXPECT_EQ(x.KFL, y.KFL);
    EXPECT_EQ(x.PeakGiven, y.PeakGiven);
    EXPECT_EQ(x.PeakRatio, y.PeakRatio);
    EXPECT_EQ(x.SigmaHmax, y.SigmaHmax);
    EXPECT_EQ(x.SigmaFmax, y.SigmaFmax);
    EXPECT_EQ(held.st.Hrc, fresh.st.Hrc);
  }
}

// --- the words of the findings ---

TEST(FindingText, EveryCodeHasItsWords) {
  for (int c = 0; c <= static_cast<int>(FindingCode::ThermalNotFinite); ++c)
    EXPECT_FALSE(FindingText({static_cast<FindingCode>(c), {}}).empty()) << "code " << c;
}

TEST(FindingText, ArgumentsTakeTheFormOfTheirCode) {
  const struct {
    Finding finding;
    const char* text;
  } cases[] = {
      {{FindingCode::GeomShiftValue, {2.0}}, "Расчетное значение коэффициента смещения червяка = 2.000"},
      {{FindingCode::GeomShiftValue, {-1.0004}}, "Расчетное значение коэффициента смещения червяка = -1.000"},
      {{FindingCode::ThermalMaterialGroupUnknown, {4LL}},
       "Группа материала венца колеса 4 не предусмотрена: коэффициент трения определен для групп 1, 2 и 3."},
      {{FindingCode::ThermalOilTemperatureRange, {-12.36}},
       "Температура масла Tr = -12.4 °C вне области зависимости вязкости от температуры (выше 0 °C): "
       "проверьте температуру окружающего воздуха T0."},
      {{FindingCode::ThermalKpdNotPositive, {-0.5}},
       "К.П.Д. редуктора получился неположительным (-0.500): потери на перемешивание масла или привод "
       "вентилятора превышают мощность."},
      {{FindingCode::ThermalNotFinite, {std::string("Tr")}},
       "Расчет прерван: величина Tr получилась бесконечной или неопределенной. Проверьте исходные данные."},
      {{FindingCode::ThermalFrictionUndefined, {0.0001}},
       "Коэффициент трения не определен при скорости скольжения Vs = 0.000 м/с."},
  };
  for (const auto& c : cases) EXPECT_EQ(FindingText(c.finding), c.text);
}

TEST(FindingText, ListColour) {
  CalcOutcome none;
  EXPECT_EQ(OutcomeColour(none), CourseColour::Black);
  CalcOutcome norm;
  norm.status = CalcStatus::Completed;
  norm.Add(FindingCode::GeomAllInNorm);
  EXPECT_EQ(OutcomeColour(norm), CourseColour::Black);
  CalcOutcome undercut = norm;
  undercut.findings = {{FindingCode::GeomUndercut, {}}};
  EXPECT_EQ(OutcomeColour(undercut), CourseColour::Red);
  EXPECT_EQ(OutcomeColour(StoppedWith(FindingCode::GeomB1OutOfRange)), CourseColour::Red);
  // Every finding but the all-in-norm line turns the list red, on its own and after that line:
  // the three findings of a completed geometry (undercut, pointed teeth, contact ratio) as well.
  for (auto code = static_cast<uint16_t>(FindingCode::GeomInputIncomplete);
       code <= static_cast<uint16_t>(FindingCode::ThermalNotFinite); ++code) {
    const auto c = static_cast<FindingCode>(code);
    if (c == FindingCode::GeomAllInNorm) continue;
    CalcOutcome alone;
    alone.status = CalcStatus::Completed;
    alone.Add(c);
    EXPECT_EQ(OutcomeColour(alone), CourseColour::Red) << "code " << code;
    CalcOutcome after = norm;
    after.Add(c);
    EXPECT_EQ(OutcomeColour(after), CourseColour::Red) << "code " << code;
  }
  CalcOutcome lowContact;
  lowContact.status = CalcStatus::Completed;
  lowContact.Add(FindingCode::GeomLowContactRatio);
  EXPECT_EQ(OutcomeColour(lowContact), CourseColour::Red);
}

// The dictionary is asked for the pattern; the arguments go into its translation.
TEST(FindingText, PatternGoesThroughTheDictionary) {
  const std::string path = TmpPath("PelvanPlus.Dic");
  {
    std::ofstream f(path, std::ios::binary);
    f << Utf8ToCp1251(
        "\"Группа материала венца колеса %s не предусмотрена: коэффициент трения определен для групп 1, 2 и "
        "3.\"=\"Material group %s is not provided for.\"\r\n"
        "\"Не задана расчетная нагрузка (поле 1): она должна быть больше нуля.\"=\"No design load (field "
        "1).\"\r\n");
  }
  LoadDictionary(path);
  const std::string group = FindingText({FindingCode::ThermalMaterialGroupUnknown, {4LL}});
  const std::string load = FindingText({FindingCode::StrengthThMissing, {}});
  const std::string other = FindingText({FindingCode::GeomPointed, {}});
  ReleaseDictionary();
  EXPECT_EQ(group, "Material group 4 is not provided for.");
  EXPECT_EQ(load, "No design load (field 1).");
  EXPECT_EQ(other, "Заострение зубьев червячного колеса");
}

}  // namespace
}  // namespace korvex
