// What depends on the worm type: the coefficients choosing a type sets, the radial clearance of
// the worm and the profile angle of the measuring rollers, and the pair a new variant starts from.

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>

#include "data/calc_state.h"
#include "geometry/geometry_calc.h"
#include "geometry/geometry_inputs.h"
#include "reference_pair.h"
#include "support/degmath.h"

namespace korvex {
namespace {

struct TypeCase {
  TTypeWorm type;
  const char* text;
  double s;                   ///< S as its field shows it after the choice
  double rof;                 ///< Rof likewise
  bool clearanceAlongNormal;  ///< c1 = 0.2 cos V also below 26 deg 34 min
  bool rollerAngleInNormal;   ///< AlfR = asin(sin 20 deg * cos V)
};

const TypeCase kCases[] = {
    {TTypeWorm::ZA, "ZA ", 1.571, 0.3, false, true},   {TTypeWorm::ZI, "ZI ", 1.414, 0.2, true, false},
    {TTypeWorm::ZN1, "ZN1", 1.571, 0.3, false, false}, {TTypeWorm::ZN2, "ZN2", 1.571, 0.3, false, false},
    {TTypeWorm::ZK1, "ZK1", 1.571, 0.3, false, false}, {TTypeWorm::ZK2, "ZK2", 1.571, 0.3, false, false},
    {TTypeWorm::ZK3, "ZK3", 1.571, 0.3, false, false},
};

TEST(WormTypeRules, ChoosingATypeSetsStateAndCoefficients) {
  for (const TypeCase& c : kCases) {
    SCOPED_TRACE(c.text);
    CalcState st;
    GeomFields f = NewCalculationFields();
    f.S = 2;
    f.Rof = 0.5;
    ASSERT_TRUE(ChooseWormType(st, f, static_cast<int>(c.type)));
    EXPECT_EQ(st.TypeWorm, c.type);
    EXPECT_EQ(st.TypeWormText, c.text);
    EXPECT_EQ(f.WormTypeItem, static_cast<int>(c.type));
    EXPECT_EQ(f.S, c.s);
    EXPECT_EQ(f.Rof, c.rof);
  }
}

TEST(WormTypeRules, NoChoiceOutsideTheListOrWhileFieldsLoad) {
  CalcState st;
  st.TypeWorm = TTypeWorm::ZK2;
  st.TypeWormText = "ZK2";
  GeomFields f = NewCalculationFields();
  f.S = 2;
  for (int item : {-1, 7}) EXPECT_FALSE(ChooseWormType(st, f, item)) << item;
  st.FieldLoading = true;
  EXPECT_FALSE(ChooseWormType(st, f, 1));
  EXPECT_EQ(st.TypeWorm, TTypeWorm::ZK2);
  EXPECT_EQ(st.TypeWormText, "ZK2");
  EXPECT_EQ(f.S, 2);
}

// Z1 = 4, q = 8: the lead angle 26.565 deg lies just below the 26 deg 34 min from which every
// type takes the clearance along the normal, so only the type decides.
TEST(WormTypeRules, ClearanceAndRollerAngleByType) {
  const std::string dir = (std::filesystem::path(KORVEX_TEST_TMP) / "worm_type_rules").string() + "/";
  std::filesystem::create_directories(dir);
  for (const TypeCase& c : kCases) {
    SCOPED_TRACE(c.text);
    CalcState st = testing::ReferenceGeometryInputs();
    st.DllDir = dir;
    st.Z1 = 4;
    st.Q = 8;
    st.TypeWorm = c.type;
    const GeomResult r = CalcGeometry(st, AcceptProposedLengths);
    ASSERT_TRUE(r.Outcome.Completed());
    EXPECT_EQ(r.TypeWorm, c.type);
    // tan V = 4/8, cos V = 2/sqrt(5): along the normal C1 = 0.2*cos V = 0.178885438 and the roller
    // angle asin(sin 20 deg * cos V) = 17.813047 deg; otherwise 0.2 and 20 deg as given.
    EXPECT_NEAR(r.C1, c.clearanceAlongNormal ? 0.17888543819998318 : 0.2, 1e-12);
    EXPECT_NEAR(r.AlfR, c.rollerAngleInNormal ? 17.81304740211727 : 20.0, 1e-9);
  }
}

// A new variant starts from a single-start ZA worm turned on a lathe (every reset value is
// checked through the variant window): its thickness and fillet are those choosing ZA sets, and
// the wheel and the texts of the earlier pair stay.
TEST(WormTypeRules, NewVariantStartsFromTheZAWorm) {
  CalcState st;
  st.S = 2;
  st.Rof1 = 0.4;
  st.TypeWorm = TTypeWorm::ZI;
  st.TypeMach = TTypeMach::tmShlif;
  st.Z2 = 40;
  st.TypeWormText = "ZI ";
  ResetPairForNewVariant(st);
  EXPECT_EQ(st.TypeWorm, TTypeWorm::ZA);
  EXPECT_EQ(st.TypeMach, TTypeMach::tmToch);
  EXPECT_EQ(st.S, std::numbers::pi / 2);
  EXPECT_EQ(st.Z2, 40);
  EXPECT_EQ(st.TypeWormText, "ZI ");

  GeomFields f = NewCalculationFields();
  ChooseWormType(f, static_cast<int>(TTypeWorm::ZA));
  // The fields show three decimals: pi/2 as 1.571, the ZA fillet 0.3.
  EXPECT_EQ(f.S, 1.571);
  EXPECT_EQ(f.Rof, 0.3);
}

}  // namespace
}  // namespace korvex
