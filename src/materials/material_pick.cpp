#include "materials/material_pick.h"

#include "strength/strength_calc.h"

namespace korvex {

PickRequest ReadPickRequest(std::string_view text, double vs) {
  PickRequest r;
  r.Vs = vs;
  std::string error;
  if (!ParseMaterialText(text, r.values, error)) {
    r.error = error;
    r.values = MaterialExchange{};
  }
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
  const MaterialExchange& v = r.values;
  return BuildMaterialText(m.Name, v.Hardness, m.Group, sigmaHd, sigmaFd, v.Extra14, v.Extra11, v.Extra21,
                           v.Extra22, v.Extra23);
}

std::string AcceptedRowText(const RimMaterial& m, const PickRequest& r, AllowableStresses* stresses) {
  const AllowableStresses a = AllowableForRequest(m, r);
  if (stresses) *stresses = a;
  return PickedMaterialText(m, r, a.SigmaHd, a.SigmaFd);
}

}  // namespace korvex
