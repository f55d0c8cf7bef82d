#include "model/pair_model.h"

#include <BOPAlgo_GlueEnum.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <ShapeFix_Solid.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <vector>

#include "data/gear_types.h"

namespace korvex::model {

namespace {

constexpr double kPi = 3.14159265358979323846;
/// The thread's foot reaches this far into the core, so the fuse meets no face on a face.
constexpr double kFootDepth = 0.3;
/// Each flank of the cutting thread stands this far off the worm's flank: the worm and the wheel
/// in mesh then have a clearance instead of faces lying on faces (a modelling allowance, not a
/// backlash of the accuracy standard).
constexpr double kFlankAllowance = 0.01;

/// The helices are B-splines through this many points a turn, within this distance (mm) of the
/// true helix.
constexpr int kHelixPointsPerTurn = 48;
/// Faces of a thread a turn.
constexpr double kFacesPerTurn = 8;
constexpr double kHelixTolerance = 1e-6;

double Rad(double deg) { return deg * kPi / 180.0; }

/// The worm's thread in numbers: the axial profile of the ZA worm, a straight flank at the
/// profile angle in the axial section, the axial thickness S*M on the reference cylinder.
struct Thread {
  double p = 0;   ///< lead per radian, Pz1 / 2pi
  double r1 = 0;  ///< reference radius
  double h1 = 0;  ///< half the axial thickness at r1
  double tanAlfa = 0;
  double Half(double r, double extra = 0) const { return h1 - (r - r1) * tanAlfa + extra; }
};

Thread ThreadOf(const ModelInputs& s) {
  Thread t;
  t.p = s.Pz1 / (2 * kPi);
  t.r1 = s.D1 / 2;
  t.h1 = s.S * s.M / 2;
  t.tanAlfa = std::tan(Rad(s.Alfx));
  return t;
}

TopoDS_Shape Checked(const TopoDS_Shape& shape, const char* what) {
  if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
    throw ModelError(std::string("Не удалось построить тело: ") + what);
  return shape;
}

/// A helix on the cylinder of radius r from the angle a to b, along z = z0 + p*angle, as a
/// curve of its own (not on the periodic cylinder, which a face may not wrap more than once).
TopoDS_Edge Helix(double r, double a, double b, double p, double z0) {
  const int n = std::max(4, static_cast<int>(std::ceil((b - a) / (2 * kPi) * kHelixPointsPerTurn)));
  TColgp_Array1OfPnt pts(1, n + 1);
  for (int i = 0; i <= n; ++i) {
    const double u = a + (b - a) * i / n;
    pts.SetValue(i + 1, gp_Pnt(r * std::cos(u), r * std::sin(u), z0 + p * u));
  }
  GeomAPI_PointsToBSpline fit(pts, 3, 8, GeomAbs_C2, kHelixTolerance);
  if (!fit.IsDone()) throw ModelError("Не удалось построить винтовую линию");
  return BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
}

/// One thread from the foot radius rIn to the tip radius rTip, its middle on z = z0 + p*angle,
/// long enough to cover z from zFrom to zTo. Its faces are ruled between helices: the flanks
/// between the foot's and the tip's helix along the axial lines (the straight axial profile of
/// the ZA worm), the foot and the tip between their two helices (lying on their cylinders),
/// closed by the two axial end sections. Each face spans an eighth of a turn: short faces keep
/// the boxes the kernel sorts faces by small, which makes the cuts of the hobbing fast.
TopoDS_Shape ThreadSolid(const Thread& t, double rIn, double rTip, double extra, double z0, double zFrom,
                         double zTo) {
  const double a = (zFrom - z0) / t.p, b = (zTo - z0) / t.p;
  const double hIn = t.Half(rIn, extra), hTip = t.Half(rTip, extra);
  const int pieces = std::max(1, static_cast<int>(std::ceil((b - a) / (2 * kPi) * kFacesPerTurn)));
  BRepBuilderAPI_Sewing sew(1e-6);
  for (int i = 0; i < pieces; ++i) {
    const double u0 = a + (b - a) * i / pieces, u1 = a + (b - a) * (i + 1) / pieces;
    const TopoDS_Edge lowIn = Helix(rIn, u0, u1, t.p, z0 - hIn), upIn = Helix(rIn, u0, u1, t.p, z0 + hIn);
    const TopoDS_Edge lowTip = Helix(rTip, u0, u1, t.p, z0 - hTip),
                      upTip = Helix(rTip, u0, u1, t.p, z0 + hTip);
    for (const auto& [e1, e2] :
         {std::pair{lowIn, lowTip}, std::pair{upIn, upTip}, std::pair{lowIn, upIn}, std::pair{lowTip, upTip}})
      sew.Add(BRepFill::Face(e1, e2));
  }
  for (double u : {a, b}) {
    const double c = std::cos(u), sn = std::sin(u), z = z0 + t.p * u;
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(rIn * c, rIn * sn, z - hIn), gp_Pnt(rTip * c, rTip * sn, z - hTip),
                                    gp_Pnt(rTip * c, rTip * sn, z + hTip), gp_Pnt(rIn * c, rIn * sn, z + hIn),
                                    Standard_True);
    sew.Add(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face());
  }
  sew.Perform();
  TopoDS_Shape shell;
  int shells = 0;
  for (TopExp_Explorer e(sew.SewedShape(), TopAbs_SHELL); e.More(); e.Next(), ++shells) shell = e.Current();
  if (shells != 1) throw ModelError("Не удалось сшить виток червяка");
  BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell));
  Handle(ShapeFix_Solid) fix = new ShapeFix_Solid(solid.Solid());
  fix->Perform();
  return fix->Solid();
}

TopoDS_Shape Cylinder(double r, double zFrom, double zTo) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, zFrom), gp::DZ()), r, zTo - zFrom).Shape();
}

TopoDS_Shape RunBoolean(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& arg,
                        const TopTools_ListOfShape& tools, const char* what) {
  TopTools_ListOfShape args;
  args.Append(arg);
  op.SetArguments(args);
  op.SetTools(tools);
  op.SetRunParallel(Standard_False);
  op.Build();
  if (!op.IsDone() || op.HasErrors()) throw ModelError(std::string("Ошибка булевой операции: ") + what);
  return op.Shape();
}

/// The single solid of a boolean result (a compound of one solid).
TopoDS_Shape OneSolid(const TopoDS_Shape& s, const char* what) {
  TopoDS_Shape found;
  int n = 0;
  for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next(), ++n) found = e.Current();
  if (n != 1) throw ModelError(std::string("Тело распалось на части: ") + what);
  return found;
}

gp_Trsf RotZ(double a) {
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), a);
  return t;
}

/// The worm's frame into the pair's: its axis Z along X at Y = Aw, its X toward the wheel (-Y).
gp_Trsf PairFrame(const ModelInputs& s) {
  gp_Trsf t;
  t.SetValues(0, 0, 1, 0,      //
              -1, 0, 0, s.Aw,  //
              0, -1, 0, 0);
  return t;
}

/// The radius up to which the rim goes at its edges, and the half-height of the throat there.
struct Rim {
  double ro = 0;  ///< greatest radius of the rim
  double zt = 0;  ///< |z| where the throat meets the outside cylinder (or the side face)
  bool throatToSide = false;
};

Rim RimOf(const ModelInputs& s) {
  Rim r;
  const double ro = s.Dam2 / 2, half = s.B2 / 2;
  const double dz2 = s.Ra2 * s.Ra2 - (s.Aw - ro) * (s.Aw - ro);
  const double zt = dz2 > 0 ? std::sqrt(dz2) : 0;
  if (zt < half) {
    r.ro = ro;
    r.zt = zt;
  } else {
    r.ro = s.Aw - std::sqrt(s.Ra2 * s.Ra2 - half * half);
    r.zt = half;
    r.throatToSide = true;
  }
  return r;
}

/// The wheel's section in the XZ plane (radius along X), revolved by `angle` about Z.
TopoDS_Shape RimRevolved(const ModelInputs& s, double bore, double angle) {
  const Rim rim = RimOf(s);
  const double half = s.B2 / 2, rb = bore / 2;
  BRepBuilderAPI_MakeWire w;
  auto line = [&](gp_Pnt a, gp_Pnt b) {
    w.Add(BRepBuilderAPI_MakeEdge(GC_MakeSegment(a, b).Value()).Edge());
  };
  const gp_Pnt p0(rb, 0, -half), p5(rb, 0, half);
  const gp_Pnt t0(rim.ro, 0, -rim.zt), t1(rim.ro, 0, rim.zt), mid(s.Aw - s.Ra2, 0, 0);
  line(p0, gp_Pnt(rim.ro, 0, -half));
  if (!rim.throatToSide) line(gp_Pnt(rim.ro, 0, -half), t0);
  w.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(t0, mid, t1).Value()).Edge());
  if (!rim.throatToSide) line(t1, gp_Pnt(rim.ro, 0, half));
  line(gp_Pnt(rim.ro, 0, half), p5);
  line(p5, p0);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face();
  if (angle >= 2 * kPi) return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ())).Shape();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ()), angle).Shape();
}

/// Whether the face is a plane through the Z axis.
bool IsAxialPlane(const TopoDS_Face& f) {
  BRepAdaptor_Surface a(f, Standard_False);
  if (a.GetType() != GeomAbs_Plane) return false;
  const gp_Pln pl = a.Plane();
  return std::abs(pl.Axis().Direction().Z()) < 1e-9 && pl.Distance(gp::Origin()) < 1e-7;
}

/// The solid of `count` copies of the sector turned about Z by a full turn / count each.
TopoDS_Shape SewnAround(const TopoDS_Shape& sector, int count) {
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer e(sector, TopAbs_FACE); e.More(); e.Next())
    if (!IsAxialPlane(TopoDS::Face(e.Current()))) faces.push_back(TopoDS::Face(e.Current()));
  BRepBuilderAPI_Sewing sew(1e-5);
  for (int k = 0; k < count; ++k) {
    const TopLoc_Location loc(RotZ(2 * kPi * k / count));
    for (const auto& f : faces) sew.Add(f.Moved(loc));
  }
  sew.Perform();
  TopoDS_Shape shell;
  int shells = 0;
  for (TopExp_Explorer e(sew.SewedShape(), TopAbs_SHELL); e.More(); e.Next(), ++shells) shell = e.Current();
  if (shells != 1 || !BRep_Tool::IsClosed(shell)) throw ModelError("Не удалось собрать венец колеса");
  BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell));
  Handle(ShapeFix_Solid) fix = new ShapeFix_Solid(solid.Solid());
  fix->Perform();
  return fix->Solid();
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

double BoreDiameter(const ModelInputs& s) { return std::max(1.0, std::floor(s.D2 / 4)); }

std::string ModelInputsProblem(const ModelInputs& s, const ModelOptions& o) {
  if (s.Z1 < 1 || s.Z2 < 2 || !(s.M > 0) || !(s.Pz1 > 0) || !(s.B1 > 0) || !(s.B2 > 0) || !(s.Aw > 0))
    return "Геометрический расчет не выполнен: модель строить не из чего.";
  const Thread t = ThreadOf(s);
  if (!(t.Half(s.Da1 / 2) > 0)) return "Виток червяка заострен на диаметре вершин: модель не строится.";
  if (!(2 * t.Half(s.Df1 / 2 - kFootDepth, kFlankAllowance) < s.P1))
    return "Впадина червяка исчезает на диаметре впадин: модель не строится.";
  if (!(t.Half(s.Rf2, kFlankAllowance) > 0))
    return "Виток червяка заострен на диаметре впадин колеса: модель не строится.";
  const double bore = o.boreDiameter > 0 ? o.boreDiameter : BoreDiameter(s);
  if (!(bore / 2 < s.Aw - s.Rf2 - s.M)) return "Отверстие ступицы не меньше диаметра впадин колеса.";
  if (o.stepsPerTooth < 1 || o.stepsPerTooth > 200) return "Число шагов обкатки на зуб — от 1 до 200.";
  if (!(s.Df1 / 2 > kFootDepth) || !(s.Aw - s.Ra2 > 0))
    return "Размеры передачи не позволяют построить модель.";
  return {};
}

gp_Trsf WormPlacement(const ModelInputs& s, double wormAngle) { return PairFrame(s) * RotZ(wormAngle); }

double WheelAngleFor(const ModelInputs& s, double wormAngle) { return wormAngle * s.Z1 / s.Z2; }

/// A thread trimmed to the length from -half to half (the trimming cylinder stands clear of the
/// tip). Trimming first and fusing after keeps the kernel's intersections short.
TopoDS_Shape TrimmedThread(const Thread& t, double rIn, double rTip, double extra, double z0, double half,
                           double reach) {
  const TopoDS_Shape thread = ThreadSolid(t, rIn, rTip, extra, z0, -reach, reach);
  BRepAlgoAPI_Common common;
  TopTools_ListOfShape trim;
  trim.Append(Cylinder(rTip + 1, -half, half));
  return OneSolid(RunBoolean(common, thread, trim, "длина витка"), "виток");
}

TopoDS_Shape BuildWorm(const ModelInputs& s) {
  const Thread t = ThreadOf(s);
  const double half = s.B1 / 2, ra = s.Da1 / 2, rf = s.Df1 / 2;
  const double reach = half + s.P1 + t.Half(rf - kFootDepth);
  TopTools_ListOfShape threads;
  for (int k = 0; k < s.Z1; ++k)
    threads.Append(TrimmedThread(t, rf - kFootDepth, ra, 0, k * s.P1, half, reach));
  BRepAlgoAPI_Fuse fuse;
  const TopoDS_Shape worm = RunBoolean(fuse, Cylinder(rf, -half, half), threads, "витки и сердечник");
  return Checked(OneSolid(worm, "червяк"), "червяк");
}

PairModel BuildPairModel(const ModelInputs& s, const ModelOptions& o, const ModelProgress& progress) {
  if (const std::string why = ModelInputsProblem(s, o); !why.empty()) throw ModelError(why);
  try {
    PairModel m;
    m.exactProfile = ExactWormProfile(s.TypeWorm);
    m.stepsPerTooth = o.stepsPerTooth;
    m.boreDiameter = o.boreDiameter > 0 ? o.boreDiameter : BoreDiameter(s);
    const WormTypeInfo* info = FindWormType(static_cast<TTypeWorm>(s.TypeWorm));
    std::string typeTrim = info ? std::string(info->Text) : std::string("ZA");
    while (!typeTrim.empty() && typeTrim.back() == ' ') typeTrim.pop_back();
    m.wormName = "Червяк " + typeTrim + " m" + Num(s.M) + " z1=" + std::to_string(s.Z1);
    if (!m.exactProfile) m.wormName += " (профиль ZA вместо " + typeTrim + ")";
    m.wheelName = "Колесо червячное m" + Num(s.M) + " z2=" + std::to_string(s.Z2);

    const auto w0 = std::chrono::steady_clock::now();
    m.worm = BuildWorm(s);
    m.wormSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    if (!o.wheel) {
      if (progress && !progress(1, 1)) throw ModelCancelled();
      return m;
    }

    // The cutting worm: the worm's threads up to the wheel's root surface (the clearance C2*M
    // beyond the worm's tip), each flank the allowance off, a segment long enough for the one
    // tooth pitch of the wheel that it cuts. A segment carried along the helix by a screw motion
    // is the same thread of an endless worm: one segment serves every position.
    const Thread t = ThreadOf(s);
    const double tau = 2 * kPi / s.Z2;
    const Rim rim = RimOf(s);
    const double rLow = s.Aw - s.Rf2;  // the wheel's root at its mid-plane
    const double reachCos = std::clamp(rLow / rim.ro, -1.0, 1.0);
    const double thetaMax = std::acos(reachCos) + tau / 2;
    const double dPhi2 = tau / o.stepsPerTooth;
    const int J = static_cast<int>(std::ceil(thetaMax / dPhi2));
    // The worm-axial extent of the sector at the wheel's turn phi2.
    auto extent = [&](double phi2, double& lo, double& hi) {
      lo = 1e300;
      hi = -1e300;
      for (double r : {rLow - 1, rim.ro + 1})
        for (double a : {phi2 - tau / 2, phi2 + tau / 2}) {
          const double x = -r * std::sin(a);
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    };
    double segment = 0;
    for (int j = -J; j <= J; ++j) {
      double lo, hi;
      extent(j * dPhi2, lo, hi);
      segment = std::max(segment, hi - lo);
    }
    segment += 4;
    const double rf = s.Df1 / 2, rh = s.Rf2;
    std::vector<TopoDS_Shape> cutter;
    for (int k = 0; k < s.Z1; ++k) {
      const double reach = segment / 2 + s.P1 + t.Half(rf - kFootDepth, kFlankAllowance);
      cutter.push_back(TrimmedThread(t, rf - kFootDepth, rh, kFlankAllowance, k * s.P1, segment / 2, reach));
    }

    // One tooth pitch of the rim, centred on the tooth space that faces the worm at phase 0,
    // cut at every position of the worm that reaches it.
    TopoDS_Shape sector = RimRevolved(s, m.boreDiameter, tau);
    sector = sector.Moved(TopLoc_Location(RotZ(kPi / 2 - tau / 2)));
    const int total = 2 * J + 1;
    const auto t0 = std::chrono::steady_clock::now();
    int done = 0;
    for (int j = -J; j <= J; ++j) {
      const double phi2 = j * dPhi2, phi1 = phi2 * s.Z2 / s.Z1;
      double lo, hi;
      extent(phi2, lo, hi);
      const double xc = (lo + hi) / 2;
      gp_Trsf screw = RotZ(xc / t.p);
      gp_Trsf shift;
      shift.SetTranslation(gp_Vec(0, 0, xc));
      const gp_Trsf place = RotZ(-phi2) * PairFrame(s) * RotZ(phi1) * shift * screw;
      TopTools_ListOfShape tools;
      for (const auto& c : cutter) tools.Append(c.Moved(TopLoc_Location(place)));
      BRepAlgoAPI_Cut cut;
      sector = RunBoolean(cut, sector, tools, "обкатка");
      ++done;
      if (progress && !progress(done, total + 1)) throw ModelCancelled();
    }
    m.hobbingSteps = total;
    sector = OneSolid(sector, "зуб колеса");
    m.hobbingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // The wheel: the tooth pitch repeated around the axis. The pitches meet on their planar
    // sides (through the middle of a tooth), which are the same in every pitch: the faces of all
    // pitches but those sides are sewn into one closed skin.
    const auto r0 = std::chrono::steady_clock::now();
    m.wheel = Checked(SewnAround(sector, s.Z2), "колесо");
    m.rimSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
    if (progress && !progress(total + 1, total + 1)) throw ModelCancelled();
    return m;
  } catch (const Standard_Failure& e) {
    throw ModelError(std::string("Ошибка геометрического ядра: ") + e.GetMessageString());
  }
}

}  // namespace korvex::model
