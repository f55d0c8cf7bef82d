// The drawings of the pair over any geometry results: the picture of the calculation sheet and
// the three sheet drawings (pair, worm, wheel) are each either an empty drawing with a message (a
// size missing, not positive, not finite, sizes that do not make a body, or a pair no sheet can
// hold), or a drawing whose every shape is finite and lies inside its sheet, written as a DXF
// file whose every number is finite.
//
// Input: 4 bytes per size (aw, d1, b1, b2, d2, da1, da2, daM2, df1, df2, ra2, rf2, p1, c1, m, the
// coefficients s and ha, the profile angle), each a sign, a decimal exponent from -350 to 349
// (beyond the range of a double at both ends) and a mantissa 1..10, or NaN or an infinity; then
// z1 and z2, 2 bytes each, and one byte choosing the drawing.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "data/calc_state.h"
#include "fuzz_common.h"
#include "geometry/geometry_calc.h"
#include "geometry/pair_drawing.h"
#include "geometry/pair_dxf.h"

using namespace korvex;

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Bits(size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | (at_ < size_ ? data_[at_++] : 0);
    return v;
  }
  double Size() {
    const uint32_t u = Bits(4);
    const uint32_t code = (u >> 20) & 0x3FF;  // 0..1023
    if (code >= 1000) return code % 3 == 0 ? NAN : code % 3 == 1 ? INFINITY : -INFINITY;
    const double mantissa = 1 + 9.0 * (u & 0xFFFFF) / 1048576.0;
    const double x = mantissa * std::pow(10.0, static_cast<int>(code % 700) - 350);
    return u >> 31 ? -x : x;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool Inside(const PairDrawing& d, PairPoint p) {
  const double slack = 1e-9 * (d.Width + d.Height);
  return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= -slack && p.y >= -slack &&
         p.x <= d.Width + slack && p.y <= d.Height + slack;
}

void CheckShape(const PairDrawing& d, const PairShape& shape) {
  if (const auto* s = std::get_if<PairSegment>(&shape)) {
    if (!Inside(d, s->a) || !Inside(d, s->b)) fuzz::Fail("a line leaves the sheet");
  } else if (const auto* c = std::get_if<PairCircle>(&shape)) {
    if (!(c->radius > 0) || !Inside(d, {c->centre.x - c->radius, c->centre.y - c->radius}) ||
        !Inside(d, {c->centre.x + c->radius, c->centre.y + c->radius}))
      fuzz::Fail("a circle leaves the sheet");
  } else if (const auto* a = std::get_if<PairArc>(&shape)) {
    if (!(a->radius > 0) || !std::isfinite(a->from) || !std::isfinite(a->to)) fuzz::Fail("an arc of no size");
    for (int i = 0; i <= 16; ++i) {  // points along the arc, its ends included
      const double t = (a->from + (a->to - a->from) * i / 16) * 3.14159265358979323846 / 180;
      const PairPoint p{a->centre.x + a->radius * std::cos(t), a->centre.y - a->radius * std::sin(t)};
      const PairPoint q{a->centre.x + a->radius * std::cos(t), a->centre.y + a->radius * std::sin(t)};
      if (!Inside(d, p) && !Inside(d, q)) fuzz::Fail("an arc leaves the sheet");
    }
  } else if (const auto* r = std::get_if<PairRect>(&shape)) {
    if (!(r->width >= 0) || !(r->height >= 0) || !Inside(d, r->topLeft) ||
        !Inside(d, {r->topLeft.x + r->width, r->topLeft.y + r->height}))
      fuzz::Fail("a rectangle leaves the sheet");
  } else if (const auto* m = std::get_if<PairDimension>(&shape)) {
    if (!Inside(d, m->a) || !Inside(d, m->b) || !Inside(d, m->from1) || !Inside(d, m->from2) ||
        !Inside(d, m->label.at) || !std::isfinite(m->value))
      fuzz::Fail("a dimension leaves the sheet");
  } else if (const auto* l = std::get_if<PairLeader>(&shape)) {
    if (!Inside(d, l->tip) || !Inside(d, l->knee) || !Inside(d, l->label.at) || !std::isfinite(l->value))
      fuzz::Fail("a leader leaves the sheet");
  } else if (const auto* t = std::get_if<PairText>(&shape)) {
    if (!Inside(d, t->label.at)) fuzz::Fail("a text stands outside the sheet");
  }
}

/// Every number group of the DXF text (codes 10..59: coordinates, sizes, angles) is a finite number.
void CheckDxf(const std::string& dxf) {
  size_t pos = 0;
  while (pos < dxf.size()) {
    const size_t e1 = dxf.find('\n', pos);
    if (e1 == std::string::npos) fuzz::Fail("a DXF group without its value");
    const int code = std::atoi(dxf.substr(pos, e1 - pos).c_str());
    const size_t e2 = dxf.find('\n', e1 + 1);
    const std::string value = dxf.substr(e1 + 1, (e2 == std::string::npos ? dxf.size() : e2) - e1 - 1);
    pos = e2 == std::string::npos ? dxf.size() : e2 + 1;
    if (code >= 10 && code <= 59) {
      char* end = nullptr;
      const double x = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || !std::isfinite(x)) fuzz::Fail("a DXF number that is not finite");
    }
  }
}

void Check(const PairDrawing& d, bool sheet) {
  if (d.Empty()) {
    if (d.Message.empty()) fuzz::Fail("an empty drawing without a message");
    return;
  }
  if (!(d.Width > 0) || !(d.Height > 0) || !(d.Unit > 0) || !std::isfinite(d.Width) ||
      !std::isfinite(d.Height))
    fuzz::Fail("a sheet that is not a positive finite size");
  // Only the drawings on a sheet have a sheet to stay on; the picture grows to hold its views.
  if (sheet)
    for (const PairShape& s : d.Shapes) CheckShape(d, s);
  CheckDxf(PairDrawingDxf(d));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  CalcState st;
  GeomResult r;
  st.Aw = in.Size();
  st.D1 = in.Size();
  st.B1 = in.Size();
  st.B2 = in.Size();
  st.D2 = in.Size();
  r.Da1 = in.Size();
  r.Da2 = in.Size();
  r.Dam2 = in.Size();
  r.Df1 = in.Size();
  r.Df2 = in.Size();
  r.Ra2 = in.Size();
  r.Rf2 = in.Size();
  r.P1 = in.Size();
  r.C1 = in.Size();
  st.M = in.Size();
  st.S = in.Size();
  st.Ha = in.Size();
  st.Alfx = in.Size();
  st.Z1 = static_cast<int>(in.Bits(2)) - 32768;
  st.Z2 = static_cast<int>(in.Bits(2)) - 32768;
  st.TypeWormText = "ZA";
  switch (in.Bits(1) % 4) {
    case 0:
      Check(BuildPairDrawing(st, r), false);
      break;
    case 1:
      Check(BuildSheetDrawing(st, r, DrawingSheet::Pair), true);
      break;
    case 2:
      Check(BuildSheetDrawing(st, r, DrawingSheet::Worm), true);
      break;
    default:
      Check(BuildSheetDrawing(st, r, DrawingSheet::Wheel), true);
  }
  return 0;
}
