// The solid model checked as a CAD program checks what it imports: the STEP file read back gives
// valid solids, one per part; the sizes measured on the solids are those of the geometry; the worm
// and the wheel at the centre distance do not interfere, at phase 0 and while the worm turns by
// one pitch and the wheel by one tooth.

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <filesystem>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "geometry/geometry_calc.h"
#include "model/model_inputs.h"
#include "model/pair_model.h"
#include "model/step_file.h"
#include "numeric_locale.h"
#include "reference_pair.h"
#include "support/errors.h"

namespace korvex {
namespace {

using model::ModelInputs;
using model::ModelPart;
using model::PairModel;
using testing::GeometryPair;

constexpr double kPi = 3.14159265358979323846;
constexpr double kSize = 0.01;  // mm: a measured size against the geometry's value

struct PairCase {
  const char* name;
  GeometryPair pair;
  int steps;  // hobbing positions per tooth; 0: the exact envelope
};

std::vector<PairCase> Cases() {
  return {
      {"ZA_reference", GeometryPair(), model::kDefaultStepsPerTooth},
      {"ZA_single_start_shifted", GeometryPair().Threads(1).Teeth(32).Module(4).Shift(0.5),
       model::kDefaultStepsPerTooth},
      {"ZI_four_starts_negative_shift",
       GeometryPair().Worm(TTypeWorm::ZI).Threads(4).Teeth(30).Module(3).Quotient(10).Shift(-0.3),
       model::kDefaultStepsPerTooth},
      // The teeth hobbed by boolean cuts (what --steps asks for, and what stands in should the
      // envelope fail), one position a tooth: the ridges are then at their highest.
      {"ZA_single_start_hobbed", GeometryPair().Threads(1).Teeth(32).Module(4).Shift(0.5), 1},
  };
}

struct Built {
  GeomResult geom;
  ModelInputs inputs;
  PairModel model;
};

/// Each case's model, built once for all the tests of the case.
const Built& ModelOf(size_t index) {
  static std::map<size_t, std::unique_ptr<Built>> cache;
  auto& b = cache[index];
  if (!b) {
    b = std::make_unique<Built>();
    const PairCase c = Cases()[index];
    CalcState st = c.pair.State();
    b->geom = CalcGeometry(st, AcceptProposedLengths);
    EXPECT_EQ(b->geom.Outcome.status, CalcStatus::Completed);
    b->inputs = model::ModelInputsOf(b->geom);
    model::ModelOptions o;
    o.stepsPerTooth = c.steps;
    b->model = model::BuildPairModel(b->inputs, o);
  }
  return *b;
}

int CountSolids(const TopoDS_Shape& s) {
  int n = 0;
  for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next()) ++n;
  return n;
}

double Volume(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::VolumeProperties(s, p, 1e-6);
  return p.Mass();
}

Bnd_Box TightBox(const TopoDS_Shape& s) {
  Bnd_Box b;
  BRepBndLib::AddOptimal(s, b, Standard_False, Standard_False);
  return b;
}

/// Radii of the shape's cylindrical faces coaxial with Z.
std::vector<double> CoaxialCylinderRadii(const TopoDS_Shape& s) {
  std::vector<double> r;
  for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
    BRepAdaptor_Surface a(TopoDS::Face(e.Current()));
    if (a.GetType() != GeomAbs_Cylinder) continue;
    const gp_Ax1 ax = a.Cylinder().Axis();
    if (ax.Direction().IsParallel(gp::DZ(), 1e-9) && gp_Lin(ax).Distance(gp::Origin()) < 1e-7)
      r.push_back(a.Cylinder().Radius());
  }
  return r;
}

bool HasRadius(const std::vector<double>& radii, double r) {
  for (double x : radii)
    if (std::abs(x - r) < kSize) return true;
  return false;
}

/// Least and greatest distance from the Z axis over the section of `s` by the plane z = 0, the
/// bore (radii up to `inner`) left out.
std::pair<double, double> MidPlaneRadii(const TopoDS_Shape& s, double inner) {
  BRepAlgoAPI_Section sec(s, gp_Pln(gp::Origin(), gp::DZ()));
  double lo = 1e300, hi = 0;
  for (TopExp_Explorer e(sec.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
    BRepAdaptor_Curve c(TopoDS::Edge(e.Current()));
    for (int i = 0; i <= 40; ++i) {
      const gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 40);
      const double r = std::hypot(p.X(), p.Y());
      if (r <= inner) continue;
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
  }
  return {lo, hi};
}

/// The length of the circle of radius r in the mid-plane that lies in the solid.
double ArcInside(const TopoDS_Shape& s, double r) {
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp::Origin(), gp::DZ()), r)).Edge();
  BRepAlgoAPI_Common common(circle, s);
  GProp_GProps p;
  BRepGProp::LinearProperties(common.Shape(), p);
  return p.Mass();
}

/// The common volume of the worm turned by phi1 and the wheel turned with it in mesh.
double CommonVolume(const Built& b, double phi1) {
  gp_Trsf wheelTurn;
  wheelTurn.SetRotation(gp::OZ(), model::WheelAngleFor(b.inputs, phi1));
  const TopoDS_Shape worm = b.model.worm.Moved(TopLoc_Location(model::WormPlacement(b.inputs, phi1)));
  const TopoDS_Shape wheel = b.model.wheel.Moved(TopLoc_Location(wheelTurn));
  BRepAlgoAPI_Common common(worm, wheel);
  EXPECT_TRUE(common.IsDone());
  return Volume(common.Shape());
}

TopoDS_Shape ReadStep(const std::string& path) {
  STEPControl_Reader r;
  EXPECT_EQ(r.ReadFile(path.c_str()), IFSelect_RetDone) << path;
  r.TransferRoots();
  return r.OneShape();
}

class PairModelTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PairModelTest, StepFilesReadBackAsValidSolidsOnePerPart) {
  const Built& b = ModelOf(GetParam());
  const std::string base = std::string(KORVEX_TEST_TMP) + "/model_" + Cases()[GetParam()].name;
  for (auto [part, solids] :
       {std::pair{ModelPart::Pair, 2}, std::pair{ModelPart::Worm, 1}, std::pair{ModelPart::Wheel, 1}}) {
    const std::string path = base + "_" + std::to_string(static_cast<int>(part)) + ".step";
    model::WriteStepFile(b.model, b.inputs, part, path);
    const TopoDS_Shape back = ReadStep(path);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(CountSolids(back), solids) << path;
    for (TopExp_Explorer e(back, TopAbs_SOLID); e.More(); e.Next())
      EXPECT_TRUE(BRepCheck_Analyzer(e.Current()).IsValid()) << path;
    if (part == ModelPart::Pair) {
      // The worm is placed at the centre distance: its axis along X at Y = Aw.
      const Bnd_Box box = TightBox(back);
      double x0, y0, z0, x1, y1, z1;
      box.Get(x0, y0, z0, x1, y1, z1);
      EXPECT_NEAR(y1, b.inputs.Aw + b.inputs.Da1 / 2, kSize);
      EXPECT_NEAR(z1, std::max(b.inputs.Da1, b.inputs.B2) / 2, kSize);
      EXPECT_NEAR(z0, -std::max(b.inputs.Da1, b.inputs.B2) / 2, kSize);
    }
    std::filesystem::remove(path);
  }
}

TEST_P(PairModelTest, MeasuredSizesAreThoseOfTheGeometry) {
  const Built& b = ModelOf(GetParam());
  const ModelInputs& s = b.inputs;
  double x0, y0, z0, x1, y1, z1;
  TightBox(b.model.worm).Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(z1 - z0, s.B1, kSize) << "worm length";
  EXPECT_NEAR((z1 + z0) / 2, 0, kSize) << "worm mid-plane";
  EXPECT_NEAR(x1 - x0, s.Da1, kSize) << "worm tip diameter";
  EXPECT_NEAR(y1 - y0, s.Da1, kSize) << "worm tip diameter";
  EXPECT_TRUE(HasRadius(CoaxialCylinderRadii(b.model.worm), s.Df1 / 2)) << "worm root diameter " << s.Df1;

  TightBox(b.model.wheel).Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(z1 - z0, s.B2, kSize) << "wheel width";
  EXPECT_NEAR((z1 + z0) / 2, 0, kSize) << "wheel mid-plane";
  const std::vector<double> radii = CoaxialCylinderRadii(b.model.wheel);
  EXPECT_TRUE(HasRadius(radii, s.Dam2 / 2)) << "outside diameter " << s.Dam2;
  EXPECT_TRUE(HasRadius(radii, b.model.boreDiameter / 2)) << "bore " << b.model.boreDiameter;
  const auto [root, tip] = MidPlaneRadii(b.model.wheel, b.model.boreDiameter / 2 + 1);
  EXPECT_NEAR(2 * tip, s.Da2, kSize) << "tip diameter at the mid-plane";
  EXPECT_NEAR(2 * root, 2 * (s.Aw - s.Rf2), kSize) << "root diameter at the mid-plane";
  // On the reference circle d2 the wheel's tooth is as thick as the worm's space is wide on the
  // line that rolls on it (the working cylinder dw1) less the cutting allowance on both flanks:
  // in the mid-plane the worm is a rack and the wheel its rolling gear.
  // The cuts at discrete positions leave ridges on the flanks: a rack flank carried by t along
  // the pitch line between two cuts leaves at most (t*cos(alpha))^2 / (8*r2*sin(alpha)), the
  // height of the ridge between two tangents of a curve of radius r2*sin(alpha). The envelope
  // (no positions) leaves none.
  const double alfa = s.Alfx * kPi / 180;
  const double travel = b.model.stepsPerTooth > 0 ? s.P1 / b.model.stepsPerTooth : 0;
  const double ridge = std::pow(travel * std::cos(alfa), 2) / (8 * s.D2 / 2 * std::sin(alfa));
  const double rackSpace = s.P1 - (s.S * s.M - 2 * s.X * s.M * std::tan(alfa));
  const double tooth = ArcInside(b.model.wheel, s.D2 / 2) / s.Z2;
  std::cout << "[ model    ] tooth on d2 " << tooth << " mm, rack space less the allowances "
            << rackSpace - 2 * 0.01 << " mm, ridge bound " << ridge << " mm\n";
  EXPECT_GE(tooth, rackSpace - 2 * 0.01 - kSize) << "tooth on d2";
  EXPECT_LE(tooth, rackSpace - 2 * 0.01 + 2 * ridge + kSize) << "tooth on d2";
}

TEST_P(PairModelTest, WormAndWheelDoNotInterfereInMesh) {
  const Built& b = ModelOf(GetParam());
  const double wheelVolume = Volume(b.model.wheel);
  const double pitch = 2 * kPi / b.inputs.Z1;  // the worm's turn for one tooth of the wheel
  // Phase 0 (a hobbing position), then between positions, over one pitch; for the envelope, the
  // same phases as for three positions a tooth.
  const double step = pitch / (b.model.stepsPerTooth > 0 ? b.model.stepsPerTooth : 3);
  for (double phi1 : {0.0, 0.5 * step, pitch / 3 + 0.27 * step, pitch + 0.5 * step}) {
    const double v = CommonVolume(b, phi1);
    std::cout << "[ model    ] worm turned by " << phi1 << " rad: common volume " << v
              << " mm3 of the wheel's " << wheelVolume << " mm3\n";
    EXPECT_LT(v, 1e-4 * wheelVolume) << "worm turned by " << phi1 << " rad";
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairModelTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                           return std::string(Cases()[i.param].name);
                         });

TEST(PairModel, NamesSayWhenTheZaProfileStandsIn) {
  const Built& b = ModelOf(2);
  EXPECT_FALSE(b.model.exactProfile);
  EXPECT_NE(b.model.wormName.find("профиль ZA вместо ZI"), std::string::npos) << b.model.wormName;
  EXPECT_TRUE(ModelOf(0).model.exactProfile);
  EXPECT_EQ(ModelOf(0).model.wormName, "Червяк ZA m5 z1=2");
}

// A host may set a Russian numeric locale: the names in the file keep their decimal point.
TEST(PairModel, NamesKeepTheirPointUnderTheHostLocale) {
  const Built& b = ModelOf(0);
  const std::string path = std::string(KORVEX_TEST_TMP) + "/model_locale.step";
  {
    const testing::RussianNumericLocale russian;
    if (!russian.Set()) {
      ADD_FAILURE() << "locale ru_RU.UTF-8 is not installed (scripts/deps generates it)";
      return;
    }
    model::WriteStepFile(b.model, b.inputs, ModelPart::Pair, path);
  }
  const std::string text = testing::ReadBytes(path);
  EXPECT_NE(text.find("aw=125.000"), std::string::npos);
  EXPECT_EQ(text.find("aw=125,"), std::string::npos);
  std::filesystem::remove(path);
}

TEST(PairModel, RefusesWhatCannotBeBuilt) {
  ModelInputs none;
  EXPECT_FALSE(model::ModelInputsProblem(none, {}).empty());
  EXPECT_THROW(model::BuildPairModel(none, {}), model::ModelError);
  const Built& b = ModelOf(0);
  model::ModelOptions o;
  o.stepsPerTooth = -1;
  EXPECT_FALSE(model::ModelInputsProblem(b.inputs, o).empty());
  o.stepsPerTooth = 201;
  EXPECT_FALSE(model::ModelInputsProblem(b.inputs, o).empty());
  o = {};
  o.boreDiameter = 2 * (b.inputs.Aw - b.inputs.Rf2);  // no rim left
  EXPECT_FALSE(model::ModelInputsProblem(b.inputs, o).empty());
}

TEST(PairModel, AFailedWriteLeavesTheOldFile) {
  const Built& b = ModelOf(0);
  const std::string dir = std::string(KORVEX_TEST_TMP) + "/model_readonly";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/pair.step";
  testing::WriteBytes(path, "old");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_THROW(model::WriteStepFile(b.model, b.inputs, ModelPart::Worm, path), WriteError);
  EXPECT_EQ(testing::ReadBytes(path), "old");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvex
