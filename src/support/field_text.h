#pragma once
// The reading of a field's text, one function per kind of field. Whatever a value was entered in
// (a window's field, a key of the data file, a value on the command line, a step of the duty
// cycle), its text is turned into a number by the function of its kind, so that one text means
// the same number everywhere. The module has its own reading beside the module series
// (geometry/geometry_inputs.h); it reads as a real field does.

#include <string>
#include <string_view>

namespace korvex {

/// A real field (a length, a coefficient, a stress, a speed, a share): blanks in front allowed,
/// the first comma read as the point, nothing after the number. False, with v = 0, for a text
/// that is no number or too large for a double; a value read is always finite.
bool RealFromText(std::string_view text, double& v);
/// The value of a real field as a window reads it: a text that is no number reads as 0.
double RealFromText(std::string_view text);
/// The text a real field shows for v at `decimals` decimals: fixed point, rounded half away from
/// zero, trailing zeros and a bare point dropped ("61.205", "10", "-0.5").
std::string RealFieldText(double v, int decimals);

/// A count or a code held as a whole number (tooth and thread counts, the material group and the
/// hardness in the data file, the duty mode): decimal, or hexadecimal after "$", "x" or "0x";
/// blanks in front allowed, no decimals and no comma. False, with v = 0, for any other text and
/// for one beyond the range of int.
bool CountFromText(std::string_view text, int& v);

}  // namespace korvex
