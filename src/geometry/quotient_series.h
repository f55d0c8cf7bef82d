#pragma once
// The standard series of the worm's diameter quotient q by module (first preference as plain
// numbers, second preference in parentheses), as the diameter-quotient dialog offers it.

#include <array>
#include <cstddef>

namespace korvex {

/// One row of the quotient series: the modules it serves and their quotients.
struct TQuotientRow {
  const char* M;  ///< the modules of the row as shown
  double MIN_M;   ///< least module of the row
  double MAX_M;   ///< module the row serves up to (exclusive)
  const char* Q;  ///< the quotients, ";"-separated, second preference in parentheses
};

/// The series of worm diameter quotients by module. Rows are searched from the top, so the row
/// of module 20 (which repeats the lower bound of the row of 16) serves modules from 18 up.
inline constexpr std::array<TQuotientRow, 7> kQuotientRows = {{
    {"1; 1.25", 0, 1.425, "10; 12.5; 16; 20; 25"},
    {"1.6", 1.426, 1.8, "10; (11.2); 12.5; (14); 16; (18); 20; 25"},
    {"2; 2.5; 3.15; 4; 5; 6.3; 8; 10", 1.81, 11.25, "8; (9); 10; (11.2); 12.5; (14); 16; (18); 20; 25"},
    {"12.5", 11.26, 14.25, "8; (9); 10; (11.2); 12.5; (14); 16; (18); 20"},
    {"16", 14.26, 18.0, "8; (9); 10; 12.5; 16; 20"},
    {"20", 14.26, 22.5, "8; (9); 10; 12.5; 16"},
    {"25", 22.51, 1000, "10; 12.5; 16"},
}};

/// The row offered for a module: the first row with MIN_M <= module < MAX_M, else the last row.
int QuotientRowFor(double module);

}  // namespace korvex
