#pragma once
// The figures of the reference pairs (reference_pair.h), one table per pair. Each row holds the
// value of an independent computation from the design formulas and, where the method's worked
// example gives the value, the figure as the example prints it. A table has one tolerance: the
// computed value within 1e-9 of itself (1e-12 for a value of 0), the printed figure within half a
// unit of its last digit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "geometry/geometry_calc.h"
#include "strength/strength_calc.h"

namespace korvex::testing {

template <class Result>
struct ReferenceFigure {
  const char* name;
  double Result::*field;
  double value;                   ///< of the independent computation
  const char* printed = nullptr;  ///< of the worked example, where it gives the value
};

/// Relative tolerance of a computed figure; a figure of exactly 0 must come out below 1e-12.
inline constexpr double kFigureTolerance = 1e-9;

/// Half a unit of the last digit of a printed figure ("4.00476": 5e-6, "5000": 0.5).
inline double HalfUnitOfLastDigit(const char* printed) {
  const char* point = std::strchr(printed, '.');
  const int decimals = point ? int(std::strlen(point + 1)) : 0;
  return 0.5 * std::pow(10.0, -decimals);
}

template <class Result>
void ExpectFigures(const Result& r, std::span<const ReferenceFigure<Result>> figures, const char* pair) {
  for (const auto& f : figures) {
    const double got = r.*f.field;
    const double tol = f.value == 0 ? 1e-12 : kFigureTolerance * std::fabs(f.value);
    EXPECT_NEAR(got, f.value, tol) << pair << ": " << f.name;
    if (f.printed) {
      EXPECT_NEAR(got, std::stod(f.printed), HalfUnitOfLastDigit(f.printed))
          << pair << ": " << f.name << " as printed";
    }
  }
}

/// The geometry of ReferenceGeometryInputs() without a roller table, the proposed lengths
/// confirmed. Computed: tests/geometry/reference_geometry.py, case "reference". Printed: the worked
/// example of the geometry method, at 3 decimals.
inline constexpr ReferenceFigure<GeomResult> kReferenceGeometry[] = {
    {"U", &GeomResult::U, 20.0, "20.000"},
    {"X", &GeomResult::X, 0.0},
    {"Aw", &GeomResult::Aw, 125.0, "125.000"},
    {"D1", &GeomResult::D1, 50.0, "50.000"},
    {"D2", &GeomResult::D2, 200.0, "200.000"},
    {"Dw1", &GeomResult::Dw1, 50.0, "50.000"},
    {"V", &GeomResult::V, 11.309932474020215, "11.310"},
    {"Vw", &GeomResult::Vw, 11.309932474020215, "11.310"},
    {"B1", &GeomResult::B1, 106.0, "106.000"},
    {"B2", &GeomResult::B2, 45.0, "45.000"},
    {"Fi2", &GeomResult::Fi2, 51.50004959075214, "51.500"},
    {"Vb", &GeomResult::Vb, 22.86183109557254, "22.862"},
    {"Db", &GeomResult::Db, 23.717380831119815, "23.717"},
    {"C1", &GeomResult::C1, 0.2, "0.200"},
    {"H1", &GeomResult::H1, 11.0, "11.000"},
    {"Ha1", &GeomResult::Ha1, 5.0, "5.000"},
    {"Da1", &GeomResult::Da1, 60.0, "60.000"},
    {"Da2", &GeomResult::Da2, 210.0, "210.000"},
    {"Df1", &GeomResult::Df1, 38.0, "38.000"},
    {"Df2", &GeomResult::Df2, 188.0, "188.000"},
    {"Dam2", &GeomResult::Dam2, 217.5, "217.500"},
    {"Ra2", &GeomResult::Ra2, 20.0, "20.000"},
    {"Rf2", &GeomResult::Rf2, 31.0, "31.000"},
    {"Rf1", &GeomResult::Rf1, 1.5, "1.500"},
    {"P1", &GeomResult::P1, 15.707963267948966, "15.708"},
    {"Pz1", &GeomResult::Pz1, 31.41592653589793, "31.416"},
    {"Sa1", &GeomResult::Sa1, 7.702461207552177, "7.702"},
    {"Ha1_", &GeomResult::Ha1_, 5.011409313335302, "5.011"},
    {"Dr", &GeomResult::Dr, 8.35, "8.350"},
    {"Mr", &GeomResult::Mr, 61.61651893844926, "61.617"},
    {"E", &GeomResult::E, 1.8236783851038123, "1.824"},
    {"Lmin", &GeomResult::Lmin, 61.18823416311342, "61.188"},
    {"AlfR", &GeomResult::AlfR, 19.595546437438184},  // ZA: the roller angle in the normal section
    {"AlfT", &GeomResult::AlfT, 20.363831377034217},
    {"Xmin", &GeomResult::Xmin, -1.1395555688102192},
    {"AwMax", &GeomResult::AwMax, 136.75811209795214},
};

/// The wheel-rim check of ReferenceStrengthPair(). Computed: tests/strength/reference_strength.py,
/// case "reference". Printed: the worked example of the strength method.
inline constexpr ReferenceFigure<StrengthResult> kReferenceStrength[] = {
    {"Vs", &StrengthResult::Vs, 4.004760561103524, "4.00476"},
    {"ZSigma", &StrengthResult::ZSigma, 380.0},
    {"Ft2", &StrengthResult::Ft2, 5000.0, "5000"},
    {"Kv", &StrengthResult::Kv, 1.1, "1.1"},
    {"Lc", &StrengthResult::Lc, 1.1997692973159493, "1.199769"},
    {"Sigma_H", &StrengthResult::Sigma_H, 257.2859492352176, "257.286"},
    {"KHSave", &StrengthResult::KHSave, 0.777345209073795, "0.777"},
    {"Zv2", &StrengthResult::Zv2, 42.42384235309198, "42.4238"},
    {"YF2", &StrengthResult::YF2, 1.5225482396271148, "1.52255"},
    {"Sigma_F", &StrengthResult::Sigma_F, 27.918751835650294, "27.919"},
    {"KFSave", &StrengthResult::KFSave, 2.5072754115968356, "2.507"},
};

}  // namespace korvex::testing
