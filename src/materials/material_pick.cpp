#include "materials/material_pick.h"

#include "strength/strength_calc.h"

namespace korvex {

PickRequest ReadPickRequest(std::string_view text, double vs) {
  PickRequest r;
  r.Vs = vs;
  std::string error;
  if (!ParseMaterialText(text, r.values, error)) {
    r.error = error;
    r.values = MaterialValues{};
  }
  r.WormHrc = HardnessToHrc(r.values.Hardness);
  return r;
}

PickRequest RequestOf(const MaterialExchange& ex) {
  PickRequest r;
  r.Vs = ex.PickVs;
  r.values = ex;
  r.WormHrc = HardnessToHrc(r.values.Hardness);
  return r;
}

AllowableStresses AllowableForRequest(const RimMaterial& m, const PickRequest& r) {
  AllowableConditions c;
  c.Vs = r.Vs;
  c.WormHrc = r.WormHrc;
  return AllowableFor(m, c);
}

std::optional<size_t> RequestedRow(const MaterialCatalogue& cat, const PickRequest& r) {
  return LocateMaterial(cat, r.values.Name);
}

std::string PickedMaterialText(const RimMaterial& m, const PickRequest& r, double sigmaHd, double sigmaFd) {
  const MaterialValues& v = r.values;
  return BuildMaterialText({.Name = m.Name,
                            .Group = m.Group,
                            .SigmaHd = sigmaHd,
                            .SigmaFd = sigmaFd,
                            .Hardness = v.Hardness,
                            .Extra11 = v.Extra11,
                            .Extra14 = v.Extra14,
                            .Extra21 = v.Extra21,
                            .Extra22 = v.Extra22,
                            .Extra23 = v.Extra23});
}

std::string AcceptedRowText(const RimMaterial& m, const PickRequest& r, AllowableStresses* stresses) {
  const AllowableStresses a = AllowableForRequest(m, r);
  if (stresses) *stresses = a;
  return PickedMaterialText(m, r, a.SigmaHd, a.SigmaFd);
}

PickResult AcceptRow(MaterialExchange& ex, const RimMaterial& m, const PickRequest& r,
                     const AllowableStresses& a, const std::string& text) {
  ex.Flag = 1;
  ex.Name = m.Name;
  if (m.Group >= 1 && m.Group <= 3) ex.Group = m.Group;
  ex.Hardness = r.values.Hardness;
  ex.SigmaHd = MaterialTextNumber(a.SigmaHd);
  ex.SigmaFd = MaterialTextNumber(a.SigmaFd);
  ex.Extra11 = MaterialTextNumber(r.values.Extra11);
  ex.Extra14 = MaterialTextNumber(r.values.Extra14);
  ex.Extra21 = MaterialTextNumber(r.values.Extra21);
  ex.Extra22 = MaterialTextNumber(r.values.Extra22);
  ex.Extra23 = MaterialTextNumber(r.values.Extra23);
  ex.PickedText = text;
  PickResult result;
  result.status = PickStatus::Accepted;
  return result;
}

}  // namespace korvex
