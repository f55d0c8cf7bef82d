#pragma once
// The calculation sequence of one run of the module: the data file read into the state, the
// geometric calculation with the worm-length answer, the strength check, the thermal set-up and
// check with the oil choice, the host result file and the initial data written after each
// stage, the stage reached and the ready flag. The windows call its steps from their handlers
// (a window's report comes between a calculation and the end of its stage); korvex-calc runs
// the same steps one after the other through the Run... functions.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/calc_outcome.h"
#include "data/calc_state.h"
#include "data/run_mode.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "materials/material.h"
#include "materials/material_catalogue.h"
#include "materials/rim_checks.h"
#include "strength/strength_calc.h"
#include "thermal/oil_catalogue.h"
#include "thermal/thermal_calc.h"
#include "thermal/worm_stiffness.h"

namespace korvex {

/// What one stage run through to its end came to.
struct StageRun {
  CalcOutcome outcome;    ///< how the calculation ended
  std::string fileError;  ///< the result file could not be written ("Unable to write to ..."):
                          ///< the stage did not advance
  bool Done() const { return outcome.Completed() && fileError.empty(); }
};

/// The oil dialog of a thermal run, shown the catalogue after the set-up: `row` is the row taken
/// with OK (none: the set-up's oil stays); `abandon` ends the run before the calculation.
struct OilAnswer {
  bool abandon = false;
  std::optional<size_t> row;
};
using OilDialog = std::function<OilAnswer(const OilTable& catalogue)>;

/// The catalogues beside the module read once, for a run of many calculations (the design
/// search): the roller table of the geometry and the oil catalogue of the thermal set-up.
struct SessionCatalogues {
  RollerCatalogue rollers;
  OilCatalogueRecords oils;
};
/// Reads both from the module's directory st.DllDir.
SessionCatalogues LoadSessionCatalogues(const CalcState& st);

class CalcSession {
 public:
  /// Works on the module's state and the run mode of this call; neither is owned.
  CalcSession(CalcState& st, RunMode& mode) : st_(st), mode_(mode) {}

  CalcState& State() const { return st_; }
  RunMode& Mode() const { return mode_; }
  /// A run without a host result file (korvex-calc without --result-file): the geometry then
  /// only sets its stage.
  void SkipResultFile() { resultFile_ = false; }
  /// Catalogues read before stand for the files beside the module (not owned; null: each
  /// calculation reads its catalogue from st.DllDir at its start, as the windows do).
  void UseCatalogues(const SessionCatalogues* catalogues) { catalogues_ = catalogues; }
  /// The roller table the next geometric calculations take in place of the catalogues' one (not
  /// owned; null: the catalogues' or the file's): a run of many calculations hands over the rows
  /// its pairs can take.
  void UseRollerCatalogue(const RollerCatalogue* rollers) { rollers_ = rollers; }

  // --- the start of a run and the data file ---

  /// What the main window's creation does: the state prepared for a new run, no results ready.
  void StartNewRun();
  /// Reads the data file into the state (nothing is recalculated) and returns what the geometry
  /// window's fields then hold.
  GeomFields ReadDataFile(const std::string& path);
  /// The geometry window's ReadInputs: page 1 and the accuracy edits copied into the state.
  ReadInputsResult ApplyGeometryFields(const GeomFields& fields);

  // --- geometry ---

  /// The geometry window opens again: no stage is reached until it completes.
  void ReopenGeometry() { st_.CalcStage = 0; }
  /// The stage the next calculation may start from: strength after 1, thermal after 2 or 3.
  bool StrengthOpen() const { return st_.CalcStage == 1; }
  bool ThermalOpen() const { return st_.CalcStage == 2 || st_.CalcStage == 3; }
  /// The geometric calculation over the state, asking `dialog` for the lengths; `edits` are
  /// parsed first when given. A stopped calculation keeps the previous results.
  const GeomResult& CalculateGeometry(const WormLengthDialog& dialog, const AccuracyEdits* edits = nullptr);
  /// Ends a completed geometric calculation: the host result file (in host mode with the
  /// initial data and `subjectText` as the subject), ResultsReady and stage 1; after
  /// SkipResultFile only the stage. Throws WriteError; ResultsReady and the stage then stay.
  void CompleteGeometry(std::string_view subjectText);
  /// Both steps; a file error is returned, not thrown.
  StageRun RunGeometry(const WormLengthDialog& dialog, const AccuracyEdits* edits,
                       std::string_view subjectText);
  /// The results of the last geometric calculation (the report and the result file read them).
  const GeomResult& Geometry() const { return geom_; }

  // --- strength ---

  /// The strength window's show step and ReadInputs without a window: each input as its
  /// 3-decimal field gives it back.
  void PassStrengthInputsThroughFields();
  /// The strength check; a completed one keeps its results (Strength()).
  CalcOutcome CalculateStrength();
  /// Stage 2: the strength report has closed.
  void FinishStrength() { st_.CalcStage = 2; }
  /// Fields, check, host data, stage 2. Without `throughFields` the inputs are taken as the
  /// caller has already passed them through the fields (a search that shows once what does
  /// not change from pair to pair).
  StageRun RunStrength(bool throughFields = true);
  const StrengthResult& Strength() const { return strength_; }
  /// The catalogue material whose allowable stresses the strength check takes (with the life
  /// factors), or none: typed allowable stresses are used as typed.
  const RimMaterial* StrengthMaterial() const { return CurrentCatalogueMaterial(); }
  /// Sets the catalogue material of the current strength inputs (the design window's pair, a
  /// pick made without the picker); none clears it.
  void UseCatalogueMaterial(const std::optional<RimMaterial>& m);
  /// A strength check of this session that finds no pick of its own takes the material the
  /// state names as its catalogue row when the state's allowable stresses are the ones that row
  /// gives at the check's sliding speed and hardness, with or without the life factors: the
  /// state of a data file saved after a catalogue run, or of a strength window opened anew,
  /// which keep the values but not the pick. Off by default: a caller that sets its materials
  /// itself (the design search) must not have a typed material taken for a row.
  void RecogniseStoredMaterial() { recogniseStored_ = true; }
  /// For many strength runs with the same life, duty cycle, peak ratio and worm hardness (the
  /// design search's pairs): the rim checks' inputs of those are worked out at the first run and
  /// kept while the state holds the same ones; the wheel speed and the material stay each run's.
  /// The same results as without (a run whose duty cycle does not read keeps nothing).
  void HoldRimCheckInputs() { holdRim_ = true; }

  // --- the wheel-rim material ---

  /// The material step: the exchange of the state filled from `request` (extras 0, mode 2), the
  /// picker called (`picker`, by default the library beside the module). An accepted pick sets
  /// PickerUsed and comes back in the result's `picked`; anything else changes no value of the
  /// exchange but its Flag.
  PickResult PickMaterial(const MaterialRequest& request, const MaterialPicker& picker = {});
  /// The strength window's material button over its fields: the worm speed field copied into
  /// NVed, the mesh's sliding speed and the hardness field handed over, and an accepted pick put
  /// into the fields' material rows.
  PickResult PickStrengthMaterial(StrengthFields& fields, const MaterialPicker& picker = {});
  /// The exchange the material step fills (the module's one, in the state).
  const MaterialExchange& Material() const { return st_.Material; }

  // --- after the strength and the thermal check ---

  /// In host mode the initial data go into the result file, the subject taken from
  /// `subjectText` when given; nothing otherwise. Throws WriteError.
  void WriteHostData(const std::optional<std::string>& subjectText = std::nullopt);

  // --- thermal ---

  /// The thermal window's show step on the state: sliding speed, recommended viscosity, the
  /// defaults or the file oil's coefficients from the catalogue beside the module.
  ThermalSetup SetUpThermal();
  /// The thermal check; a completed one keeps its results (Thermal()).
  CalcOutcome CalculateThermal();
  /// Stage 3: the thermal report has closed.
  void FinishThermal() { st_.CalcStage = 3; }
  /// Set-up, the fields read back, the oil dialog when given (its catalogue read once), the
  /// check, host data, stage 3. An abandoned run ends Stopped without findings.
  StageRun RunThermal(const OilDialog& dialog = {});
  const ThermalResult& Thermal() const { return thermal_; }
  /// The catalogue error of the last set-up ("I/O error 103"), empty when it was read.
  const std::string& ThermalCatalogueError() const { return catalogueError_; }

 private:
  StageRun EndStage(CalcOutcome outcome, int stage);
  /// After an accepted pick: the catalogue row whose allowable stresses at the pick's speed and
  /// hardness are the ones picked (a row taken as the picker offers it), or none.
  void IdentifyCatalogueMaterial();
  /// The catalogue row of the state's material and allowable stresses (RecogniseStoredMaterial).
  void IdentifyStoredMaterial();
  /// The worm-shaft stiffness after a completed thermal check (the geometry's diameters, the
  /// thermal check's forces, the span of the state or its proposal).
  void AddWormStiffness();
  /// The catalogue row of the current material, when the strength inputs still hold its
  /// allowable stresses (as picked or as the last run applied them); none for typed ones.
  const RimMaterial* CurrentCatalogueMaterial() const;

  CalcState& st_;
  std::optional<RimMaterial> catalogueMaterial_;
  double pickedHd_ = 0, pickedFd_ = 0;      ///< the allowables as picked
  double appliedHd_ = -1, appliedFd_ = -1;  ///< as the last strength run applied them
  std::string strengthCheckError_;
  RunMode& mode_;
  GeomResult geom_;
  StrengthResult strength_;
  ThermalResult thermal_;
  std::string catalogueError_;
  bool resultFile_ = true;
  const SessionCatalogues* catalogues_ = nullptr;
  const RollerCatalogue* rollers_ = nullptr;
  /// The profile angle's tangent and the last strength check's sliding speed, for the next
  /// calculations of this session over the same inputs.
  KnownMeshValues known_;
  bool recogniseStored_ = false;
  /// The rim checks' inputs kept by HoldRimCheckInputs, with the values of the state they were
  /// worked out from; `rimLifeless_`: no life is given, so the life factors are 1 at any speed.
  bool holdRim_ = false, rimHeld_ = false, rimLifeless_ = false;
  RimCheckInputs heldRim_;
  double heldLifeHours_ = 0, heldPeakRatio_ = 0;
  int heldDutyMode_ = 0, heldHardness_ = 0;
  std::string heldDutySteps_;
};

}  // namespace korvex
