#include "session/calc_session.h"

#include <cmath>

#include "data/catalogue_files.h"
#include "materials/allowable_stress.h"
#include "materials/rim_checks.h"
#include "session/datafile.h"
#include "session/material_library.h"
#include "session/result_file.h"
#include "strength/strength_inputs.h"
#include "support/errors.h"
#include "support/numtext.h"

namespace korvex {

SessionCatalogues LoadSessionCatalogues(const CalcState& st) {
  return {LoadRollerCatalogue(st.DllDir), ReadOilCatalogueRecords(OilCataloguePath(st))};
}

void CalcSession::StartNewRun() {
  PrepareStateForNewRun(st_);
  mode_.ResultsReady = false;
}

GeomFields CalcSession::ReadDataFile(const std::string& path) { return korvex::ReadDataFile(st_, path); }

ReadInputsResult CalcSession::ApplyGeometryFields(const GeomFields& fields) {
  return ApplyGeomFields(st_, fields);
}

const GeomResult& CalcSession::CalculateGeometry(const WormLengthDialog& dialog, const AccuracyEdits* edits) {
  // The roller table is read anew for each calculation, so a changed table is seen at the next
  // press of the calculate button; a run of many calculations hands over the one it read.
  if (rollers_) {
    CalcGeometryInto(st_, dialog, geom_, edits, *rollers_);
  } else if (catalogues_) {
    CalcGeometryInto(st_, dialog, geom_, edits, catalogues_->rollers);
  } else {
    const RollerCatalogue rollers = LoadRollerCatalogue(st_.DllDir);
    CalcGeometryInto(st_, dialog, geom_, edits, rollers);
  }
  return geom_;
}

void CalcSession::CompleteGeometry(std::string_view subjectText) {
  if (!resultFile_) {
    st_.CalcStage = 1;
    return;
  }
  CompleteGeometryRun(st_, geom_, mode_, subjectText);
}

StageRun CalcSession::RunGeometry(const WormLengthDialog& dialog, const AccuracyEdits* edits,
                                  std::string_view subjectText) {
  StageRun run;
  run.outcome = CalculateGeometry(dialog, edits).Outcome;
  if (!run.outcome.Completed()) return run;
  try {
    CompleteGeometry(subjectText);
  } catch (const WriteError& e) {
    run.fileError = e.what();
  }
  return run;
}

void CalcSession::PassStrengthInputsThroughFields() {
  ApplyStrengthFields(st_, StrengthFieldsFromState(st_));
}

namespace {

// Two allowable stresses are the same as the fields and the material text carry them: to the
// third decimal.
bool SameStress(double a, double b) { return std::fabs(a - b) < 5e-4; }

double ThreeDecimals(double x) { return std::round(x * 1000) / 1000; }

/// The first row of the material catalogue beside the module with this designation and group
/// for which `gives(row)` holds: the row whose allowable stresses are the ones in hand.
template <class Gives>
std::optional<RimMaterial> CatalogueRowGiving(const CalcState& st, const std::string& name, int group,
                                              Gives gives) {
  const MaterialCatalogue cat = LoadMaterialCatalogue(st.DllDir + kMaterialCatalogueFile);
  for (const RimMaterial& row : cat.rows)
    if (row.Name == name && row.Group == group && gives(row)) return row;
  return std::nullopt;
}

}  // namespace

void CalcSession::UseCatalogueMaterial(const std::optional<RimMaterial>& m) {
  catalogueMaterial_ = m;
  pickedHd_ = st_.Sigma_Hd;
  pickedFd_ = st_.Sigma_Fd;
  appliedHd_ = appliedFd_ = -1;
}

void CalcSession::IdentifyCatalogueMaterial() {
  const MaterialExchange& ex = st_.Material;
  const AllowableConditions at{ex.PickVs, HardnessToHrc(ex.Hardness), 0, 0, {}};
  catalogueMaterial_ = CatalogueRowGiving(st_, ex.Name, ex.Group, [&](const RimMaterial& row) {
    const AllowableStresses a = AllowableFor(row, at);
    return SameStress(a.SigmaHd, ex.SigmaHd) && SameStress(a.SigmaFd, ex.SigmaFd);
  });
  pickedHd_ = ex.SigmaHd;
  pickedFd_ = ex.SigmaFd;
  appliedHd_ = appliedFd_ = -1;
}

const RimMaterial* CalcSession::CurrentCatalogueMaterial() const {
  if (!catalogueMaterial_ || st_.Mater_Gears != catalogueMaterial_->Name ||
      st_.Mater_Group != catalogueMaterial_->Group)
    return nullptr;
  const bool asPicked = SameStress(st_.Sigma_Hd, pickedHd_) && SameStress(st_.Sigma_Fd, pickedFd_);
  const bool asApplied = SameStress(st_.Sigma_Hd, appliedHd_) && SameStress(st_.Sigma_Fd, appliedFd_);
  return asPicked || asApplied ? &*catalogueMaterial_ : nullptr;
}

void CalcSession::IdentifyStoredMaterial() {
  RimCheckInputs in;
  std::string error;
  if (!RimCheckInputsOf(st_, nullptr, in, error)) return;
  const double vs = MeshSlidingSpeed(st_.Dw1, st_.NVed, st_.Vw);
  if (!(vs > 0) || st_.Mater_Gears.empty()) return;
  const auto same = [&](const AllowableStresses& a) {
    return SameStress(st_.Sigma_Hd, ThreeDecimals(a.SigmaHd)) &&
           SameStress(st_.Sigma_Fd, ThreeDecimals(a.SigmaFd));
  };
  const std::optional<RimMaterial> row =
      CatalogueRowGiving(st_, st_.Mater_Gears, st_.Mater_Group, [&](const RimMaterial& r) {
        in.material = &r;
        // As a run applied them (this life and duty), or as the picker offers them (no life).
        return same(CatalogueAllowables(in, vs)) || same(AllowableFor(r, {vs, in.WormHrc, 0, 0, {}}));
      });
  if (row) UseCatalogueMaterial(row);
}

CalcOutcome CalcSession::CalculateStrength() {
  if (recogniseStored_ && !catalogueMaterial_) IdentifyStoredMaterial();
  const RimMaterial* material = CurrentCatalogueMaterial();
  const bool held = rimHeld_ && st_.LifeHours == heldLifeHours_ && st_.PeakRatio == heldPeakRatio_ &&
                    st_.DutyMode == heldDutyMode_ && st_.HRCHB == heldHardness_ &&
                    st_.DutySteps == heldDutySteps_;
  RimCheckInputs fresh;
  if (held) {
    heldRim_.material = material;
    heldRim_.WheelSpeed = RimWheelSpeed(st_);
  } else {
    rimHeld_ = false;
    std::string dutyError;
    if (!RimCheckInputsOf(st_, material, fresh, dutyError)) {
      CalcOutcome out;
      out.status = CalcStatus::Stopped;
      out.findings.push_back({FindingCode::StrengthDutyCycleInvalid, {dutyError}});
      return out;
    }
  }
  const RimCheckInputs& in = held ? heldRim_ : fresh;
  // Without a life the factors are 1 and no duty cycle is asked for, whatever the wheel speed.
  const bool lifeless =
      holdRim_ && (held ? rimLifeless_ : !(in.LifeHours > 0 && std::isfinite(in.LifeHours)));
  if (!lifeless) {
    const LifeFactors life = LifeFactorsFor(in.LifeHours, in.WheelSpeed, in.Duty, 1);
    if (!life.error.empty()) {
      CalcOutcome out;
      out.status = CalcStatus::Stopped;
      out.findings.push_back({FindingCode::StrengthDutyCycleInvalid, {life.error}});
      return out;
    }
  }
  if (holdRim_ && !held) {
    heldRim_ = fresh;
    heldLifeHours_ = st_.LifeHours;
    heldPeakRatio_ = st_.PeakRatio;
    heldDutyMode_ = st_.DutyMode;
    heldHardness_ = st_.HRCHB;
    heldDutySteps_ = st_.DutySteps;
    rimLifeless_ = lifeless;
    rimHeld_ = true;
  }
  if (material) {
    // The catalogue material's allowable stresses at this run's sliding speed with the life
    // factors, as the fields hold them (3 decimals); without a life they are the picked ones.
    const AllowableStresses a = CatalogueAllowables(in, MeshSlidingSpeed(st_.Dw1, st_.NVed, st_.Vw));
    if (a.SigmaHd > 0 && a.SigmaFd > 0) {
      st_.Sigma_Hd = appliedHd_ = ThreeDecimals(a.SigmaHd);
      st_.Sigma_Fd = appliedFd_ = ThreeDecimals(a.SigmaFd);
    }
  }
  known_.KnowTangent(st_.Alfx);
  const CalcOutcome out = CalcStrength(st_, strength_, &known_);
  if (out.Completed()) {
    known_.vsKnown = true;
    known_.dw1 = st_.Dw1;
    known_.nved = st_.NVed;
    known_.vw = st_.Vw;
    known_.vs = strength_.Vs;
    if (lifeless)
      AddRimChecks(strength_, in, LifeFactors{});
    else
      AddRimChecks(strength_, in);
  }
  return out;
}

StageRun CalcSession::RunStrength(bool throughFields) {
  if (throughFields) PassStrengthInputsThroughFields();
  return EndStage(CalculateStrength(), 2);
}

PickResult CalcSession::PickMaterial(const MaterialRequest& request, const MaterialPicker& picker) {
  MaterialExchange& ex = st_.Material;
  ex.Group = request.current.Group;
  ex.Name = request.current.Name;
  ex.SigmaHd = request.current.SigmaHd;
  ex.SigmaFd = request.current.SigmaFd;
  // The picker works out the allowable stresses for the worm's hardness, which it reads from
  // position 4.
  ex.Hardness = request.Hardness;
  ex.Extra11 = ex.Extra14 = ex.Extra21 = ex.Extra22 = ex.Extra23 = 0;
  ex.PickVs = request.Vs;
  ex.Mode = 2;
  PickResult r = picker ? picker(ex) : PickFromLibrary(ex, st_.DllDir);
  if (r.status == PickStatus::Accepted) {
    ex.PickerUsed = true;
    r.picked = {ex.Group, ex.Name, ex.SigmaHd, ex.SigmaFd};
    IdentifyCatalogueMaterial();
  }
  return r;
}

PickResult CalcSession::PickStrengthMaterial(StrengthFields& fields, const MaterialPicker& picker) {
  MaterialRequest request;
  request.current = {RoundHalfEven(fields.GroupMaterial), fields.Material, fields.SigmaHd, fields.SigmaFd};
  // The hardness field goes to position 4, as in the text the host receives without a pick.
  request.Hardness = RoundHalfEven(fields.HRCHB);
  st_.NVed = fields.NVed;
  request.Vs = MeshSlidingSpeed(st_.Dw1, st_.NVed, st_.Vw);
  PickResult r = PickMaterial(request, picker);
  if (r.status == PickStatus::Accepted) TakeMaterialPick(fields, r.picked);
  return r;
}

void CalcSession::WriteHostData(const std::optional<std::string>& subjectText) {
  if (!mode_.HostMode) return;
  if (subjectText) st_.SubjectCalc = *subjectText;
  WriteDataFile(st_, mode_.ResultFileName);
}

ThermalSetup CalcSession::SetUpThermal() {
  // The oil catalogue is read anew for each set-up, as the roller table for each geometry.
  ThermalSetup setup =
      catalogues_ ? korvex::SetUpThermal(st_, catalogues_->oils, &known_)
                  : korvex::SetUpThermal(st_, ReadOilCatalogueRecords(OilCataloguePath(st_)), &known_);
  thermal_.Vs = setup.result.Vs;
  thermal_.RecVt50 = setup.result.RecVt50;
  catalogueError_ = setup.error;
  return setup;
}

CalcOutcome CalcSession::CalculateThermal() {
  known_.KnowTangent(st_.Alfx);
  const CalcOutcome out = CalcThermal(st_, thermal_, &known_);
  if (out.Completed()) AddWormStiffness();
  return out;
}

void CalcSession::AddWormStiffness() {
  ThermalResult& t = thermal_;
  t.StiffnessChecked = false;
  if (!geom_.Outcome.Completed()) return;
  t.WormSpanProposed = !(st_.WormSpan > 0);
  t.WormSpan = t.WormSpanProposed ? ProposedWormSpan(geom_.Dam2) : st_.WormSpan;
  const WormStiffnessResult w =
      WormShaftStiffness(t.WormSpan, geom_.Df1, geom_.Da1, t.Ft1, t.Fr, st_.M, HardnessToHrc(st_.HRCHB));
  if (!w.valid) return;
  t.StiffnessChecked = true;
  t.WormDeflection = w.Deflection;
  t.WormDeflectionLimit = w.Limit;
}

StageRun CalcSession::RunThermal(const OilDialog& dialog) {
  SetUpThermal();
  PassThermalInputsThroughFields(st_);
  if (dialog) {
    const OilTable table = LoadCatalogue(OilCataloguePath(st_));
    const OilAnswer answer = dialog(table);
    if (answer.abandon) {
      StageRun run;
      run.outcome.status = CalcStatus::Stopped;
      return run;
    }
    if (answer.row) {
      const OilChoice choice = ChooseOil(st_, table, *answer.row);
      st_.Mark_Oil = choice.grade;
      st_.Vt50 = choice.vt50;
      st_.Vt100 = choice.vt100;
      PassThermalInputsThroughFields(st_);
    }
  }
  return EndStage(CalculateThermal(), 3);
}

StageRun CalcSession::EndStage(CalcOutcome outcome, int stage) {
  StageRun run;
  run.outcome = std::move(outcome);
  if (!run.outcome.Completed()) return run;
  try {
    WriteHostData();
  } catch (const WriteError& e) {
    run.fileError = e.what();
    return run;
  }
  st_.CalcStage = stage;
  return run;
}

}  // namespace korvex
