#pragma once
// The standard series of the worm's diameter quotient q by module (of the first and the second
// preference), as the diameter-quotient dialog offers it and the design search walks it.

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace korvex {

/// One quotient of a row of the series.
struct SeriesQuotient {
  double Q = 0;
  bool first = true;  ///< first preference (the second is written in parentheses)
};

/// One row of the quotient series: the modules it serves and their quotients.
struct TQuotientRow {
  std::span<const double> Modules;  ///< the standard modules the row names
  double MIN_M;                     ///< least module of the row
  double MAX_M;                     ///< module the row serves up to (exclusive)
  std::span<const SeriesQuotient> Quotients;
};

namespace quotient_series_rows {
inline constexpr double kModules1[] = {1, 1.25};
inline constexpr double kModules2[] = {1.6};
inline constexpr double kModules3[] = {2, 2.5, 3.15, 4, 5, 6.3, 8, 10};
inline constexpr double kModules4[] = {12.5};
inline constexpr double kModules5[] = {16};
inline constexpr double kModules6[] = {20};
inline constexpr double kModules7[] = {25};
inline constexpr SeriesQuotient kQuotients1[] = {
    {10, true}, {12.5, true}, {16, true}, {20, true}, {25, true}};
inline constexpr SeriesQuotient kQuotients2[] = {{10, true}, {11.2, false}, {12.5, true}, {14, false},
                                                 {16, true}, {18, false},   {20, true},   {25, true}};
inline constexpr SeriesQuotient kQuotients3[] = {{8, true},    {9, false},  {10, true}, {11.2, false},
                                                 {12.5, true}, {14, false}, {16, true}, {18, false},
                                                 {20, true},   {25, true}};
inline constexpr SeriesQuotient kQuotients4[] = {{8, true},     {9, false},   {10, true},
                                                 {11.2, false}, {12.5, true}, {14, false},
                                                 {16, true},    {18, false},  {20, true}};
inline constexpr SeriesQuotient kQuotients5[] = {{8, true},    {9, false}, {10, true},
                                                 {12.5, true}, {16, true}, {20, true}};
inline constexpr SeriesQuotient kQuotients6[] = {{8, true}, {9, false}, {10, true}, {12.5, true}, {16, true}};
inline constexpr SeriesQuotient kQuotients7[] = {{10, true}, {12.5, true}, {16, true}};
}  // namespace quotient_series_rows

/// The series of worm diameter quotients by module. Rows are searched from the top, so the row
/// of module 20 (which repeats the lower bound of the row of 16) serves modules from 18 up.
inline constexpr std::array<TQuotientRow, 7> kQuotientRows = {{
    {quotient_series_rows::kModules1, 0, 1.425, quotient_series_rows::kQuotients1},
    {quotient_series_rows::kModules2, 1.426, 1.8, quotient_series_rows::kQuotients2},
    {quotient_series_rows::kModules3, 1.81, 11.25, quotient_series_rows::kQuotients3},
    {quotient_series_rows::kModules4, 11.26, 14.25, quotient_series_rows::kQuotients4},
    {quotient_series_rows::kModules5, 14.26, 18.0, quotient_series_rows::kQuotients5},
    {quotient_series_rows::kModules6, 14.26, 22.5, quotient_series_rows::kQuotients6},
    {quotient_series_rows::kModules7, 22.51, 1000, quotient_series_rows::kQuotients7},
}};

/// The row offered for a module: the first row with MIN_M <= module < MAX_M, else the last row.
int QuotientRowFor(double module);

/// A quotient as the series writes it: the text the quotient field shows for it, in parentheses
/// for the second preference ("12.5", "(11.2)").
std::string QuotientText(const SeriesQuotient& q);
/// The modules of a row as the dialog shows them: "2; 2.5; 3.15; 4; 5; 6.3; 8; 10".
std::string RowModulesText(const TQuotientRow& row);
/// The quotients of a row as the dialog shows them: "10; (11.2); 12.5; (14); 16; (18); 20; 25".
std::string RowQuotientsText(const TQuotientRow& row);

}  // namespace korvex
