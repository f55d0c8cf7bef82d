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
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomFill.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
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
#include <charconv>
#include <chrono>
#include <cmath>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <vector>

#include "data/gear_types.h"
#include "model/tooth_space.h"
#include "support/numtext.h"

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
  TopoDS_Solid thread = solid.Solid();
  BRepLib::OrientClosedSolid(thread);
  return thread;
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
  op.SetUseOBB(Standard_True);  // oriented boxes: fewer pairs of faces to intersect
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

/// The solid of a cut that leaves one tooth pitch: where a tooth comes to a point at its tip
/// the kernel may leave debris along the edge; pieces below a millionth of the pitch are left
/// out, anything larger is a fault.
TopoDS_Shape MainSolid(const TopoDS_Shape& s, const char* what) {
  std::vector<std::pair<double, TopoDS_Shape>> pieces;
  for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next()) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(e.Current(), g);
    pieces.emplace_back(g.Mass(), e.Current());
  }
  std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (pieces.empty() || (pieces.size() > 1 && pieces[1].first > 1e-6 * pieces[0].first))
    throw ModelError(std::string("Тело распалось на части: ") + what);
  return pieces[0].second;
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
  // Sewing orients the faces alike; the solid only has to face outwards.
  TopoDS_Solid wheel = solid.Solid();
  BRepLib::OrientClosedSolid(wheel);
  return wheel;
}

/// Hobbing positions per tooth when the tooth space cannot be built as one solid.
constexpr int kFallbackStepsPerTooth = 3;
/// How far the tooth space's surfaces reach past the wheel's rim (mm): above its outside and
/// beyond its sides, so that the cut meets the rim's faces across, never along them.
constexpr double kToolMargin = 0.5;
/// Points of the tooth space's surface: planes across the rim, heights on each flank, and
/// points across the root between the flanks. The surface passes through them; between them,
/// within the rim, it stays within about 0.006 mm of the computed space for the pairs of the
/// tests (measured by projecting points halfway between), inside the flank allowance.
constexpr int kSpacePlanes = 40;
constexpr int kFlankPoints = 24;
constexpr int kRootPoints = 8;
constexpr double kSpaceTolerance = 1e-4;

/// The solid the worm's thread removes from the wheel in one tooth space (the one on the wheel's
/// +Y axis), reaching a little past the rim at its outside and its sides. Its surface across the
/// space is one B-spline through the points of ToothSpace: down one flank from above the rim,
/// across the root, up the other flank; a ruled face above the rim and two planar ends close it.
TopoDS_Shape ToothSpaceSolid(const ModelInputs& s) {
  const ToothSpace space(s, kFlankAllowance, s.Ra2 - kToolMargin);
  const double ra = s.Ra2;  // the throat radius
  const double zc = s.B2 / 2 + kToolMargin;
  // The height above which the surface leaves the wheel: the margin above the rim.
  auto topOf = [&](double z) {
    double top = s.Dam2 / 2;
    if (std::abs(z) < ra) top = std::min(top, s.Aw - std::sqrt(ra * ra - z * z));
    return top + kToolMargin;
  };

  const int columns = 2 * kFlankPoints + kRootPoints + 1;
  TColgp_Array2OfPnt pts(1, columns, 1, kSpacePlanes);
  auto put = [&](int i, int j, double rho, double psi, double z) {
    pts.SetValue(i, j, gp_Pnt(rho * std::cos(psi), rho * std::sin(psi), z));
  };
  for (int j = 0; j < kSpacePlanes; ++j) {
    const double z = -zc + 2 * zc * j / (kSpacePlanes - 1);
    const double root = space.RootRadius(z);
    const double top = topOf(z);
    double lo0, hi0, lo, hi;
    if (!space.Bounds(z, root, lo0, hi0)) throw ModelError("Не удалось построить впадину колеса");
    for (int k = 0; k < kFlankPoints; ++k) {
      // Denser towards the root, where the fillet's trochoid leaves the root circle with a
      // radius that grows as the square of the angle.
      const double t = 1.0 - static_cast<double>(k) / kFlankPoints;
      const double rho = root + (top - root) * t * t;
      if (!space.Bounds(z, rho, lo, hi)) throw ModelError("Не удалось построить впадину колеса");
      put(1 + k, j + 1, rho, lo, z);
      put(columns - k, j + 1, rho, hi, z);
    }
    for (int k = 0; k <= kRootPoints; ++k)
      put(kFlankPoints + 1 + k, j + 1, root, lo0 + (hi0 - lo0) * k / kRootPoints, z);
  }
  GeomAPI_PointsToBSplineSurface fit;
  fit.Init(pts, Approx_IsoParametric, 3, 8, GeomAbs_C2, kSpaceTolerance);
  if (!fit.IsDone()) throw ModelError("Не удалось построить впадину колеса");
  const Handle(Geom_BSplineSurface) surface = fit.Surface();
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  const TopoDS_Face across = BRepBuilderAPI_MakeFace(surface, u0, u1, v0, v1, 1e-7).Face();
  // Above the rim: the ruled face between the two flanks' upper edges.
  const Handle(Geom_Surface) ruled = GeomFill::Surface(surface->UIso(u0), surface->UIso(u1));
  BRepBuilderAPI_Sewing sew(1e-6);
  sew.Add(across);
  sew.Add(BRepBuilderAPI_MakeFace(ruled, 1e-7).Face());
  for (double v : {v0, v1}) {
    // The ends: planes bounded by the section across and a straight edge above the rim.
    BRepBuilderAPI_MakeWire w(BRepBuilderAPI_MakeEdge(surface->VIso(v)).Edge(),
                              BRepBuilderAPI_MakeEdge(surface->Value(u1, v), surface->Value(u0, v)).Edge());
    sew.Add(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face());
  }
  sew.Perform();
  TopoDS_Shape shell;
  int shells = 0;
  for (TopExp_Explorer e(sew.SewedShape(), TopAbs_SHELL); e.More(); e.Next(), ++shells) shell = e.Current();
  if (shells != 1 || !BRep_Tool::IsClosed(shell)) throw ModelError("Не удалось построить впадину колеса");
  BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell));
  TopoDS_Solid tool = solid.Solid();
  BRepLib::OrientClosedSolid(tool);
  return Checked(tool, "впадина колеса");
}

/// %g of v, whatever the locale the host has set (a Russian one would write "3,15").
std::string Num(double v) { return FormatGeneral(v, 6); }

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
  if (o.stepsPerTooth < 0 || o.stepsPerTooth > 200) return "Число шагов обкатки на зуб — от 1 до 200.";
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

/// Virtual hobbing: `sector` (one tooth pitch of the rim, centred on the tooth space that faces
/// the worm at phase 0) cut by the cutting worm at every position that reaches it, `stepsPerTooth`
/// positions while the wheel turns one tooth. Returns the number of positions.
int HobbingCuts(const ModelInputs& s, int stepsPerTooth, TopoDS_Shape& sector,
                const ModelProgress& progress) {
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
  const double dPhi2 = tau / stepsPerTooth;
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

  const int total = 2 * J + 1;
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
  return total;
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

    TopoDS_Shape sector = RimRevolved(s, m.boreDiameter, 2 * kPi / s.Z2);
    sector = sector.Moved(TopLoc_Location(RotZ(kPi / 2 - kPi / s.Z2)));
    const auto t0 = std::chrono::steady_clock::now();
    int total = 1;
    int steps = o.stepsPerTooth;
    if (steps == 0) {
      // The tooth space the thread leaves, as one solid, cut from one tooth pitch of the rim
      // with its neighbours: the teeth wind round the wheel at the worm's lead angle, so away
      // from the mid-plane the neighbouring spaces reach into the pitch. Should the kernel fail
      // on it, the teeth are hobbed instead.
      try {
        const TopoDS_Shape space = ToothSpaceSolid(s);
        const double drift = (s.B2 / 2 + kToolMargin) * s.Pz1 / (kPi * s.D1) / (s.D2 / 2);
        const int reach = 1 + static_cast<int>(std::ceil(drift * s.Z2 / (2 * kPi)));
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape tools;
        for (int k = -reach; k <= reach; ++k)
          tools.Append(space.Moved(TopLoc_Location(RotZ(2 * kPi * k / s.Z2))));
        TopoDS_Shape cutSector = MainSolid(RunBoolean(cut, sector, tools, "впадина колеса"), "зуб колеса");
        sector = Checked(cutSector, "зуб колеса");
        if (progress && !progress(1, 2)) throw ModelCancelled();
      } catch (const ModelError&) {
        steps = kFallbackStepsPerTooth;
      } catch (const Standard_Failure&) {
        steps = kFallbackStepsPerTooth;
      }
    }
    if (steps > 0) {
      m.stepsPerTooth = steps;
      total = HobbingCuts(s, steps, sector, progress);
      m.hobbingSteps = total;
    }
    sector = MainSolid(sector, "зуб колеса");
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
