#pragma once
// The drawing of the worm pair on the geometry calculation sheet, as shapes in millimetres: two
// views of the pair to one scale, with centre lines, extension lines and dimensions. A painter
// turns it into a picture; an export to a drawing format can take the same shapes.

#include <string>
#include <variant>
#include <vector>

#include "data/calc_state.h"
#include "geometry/geometry_calc.h"

namespace korvex {

/// A point of the drawing in mm. x grows to the right, y downwards, as on the sheet; the origin
/// is the top left corner of the frame.
struct PairPoint {
  double x = 0;
  double y = 0;
};

/// How a line is drawn.
enum class PairLine {
  Outline,    ///< visible outline of a body (thick)
  Hidden,     ///< the wheel's outside diameter (thin, dashed)
  Centre,     ///< axes and reference circles (thin, dash-dotted)
  Thread,     ///< flanks of the worm thread (thin)
  Dimension,  ///< dimension lines and leaders, with their arrows and texts
  Extension,  ///< extension lines of the dimensions (thinner than dimension lines)
};

/// What fills a closed outline.
enum class PairFill {
  None,
  Wheel,  ///< the wheel's body
  Worm,   ///< the worm's body
  Paper,  ///< blanks what lies beneath before a body is drawn over it
};

struct PairSegment {
  PairPoint a, b;
  PairLine line = PairLine::Outline;
};

struct PairCircle {
  PairPoint centre;
  double radius = 0;
  PairLine line = PairLine::Outline;
  PairFill fill = PairFill::None;
};

/// An axis-parallel rectangle.
struct PairRect {
  PairPoint topLeft;
  double width = 0;
  double height = 0;
  PairLine line = PairLine::Outline;
  PairFill fill = PairFill::None;
};

/// Which side of a vertical dimension line its text is written on.
enum class PairSide { Left, Right };

/// A linear dimension from `a` to `b` (horizontal or vertical), arrows at both ends. A vertical
/// dimension's text is turned along the line on `textSide`; a horizontal one's stands above the
/// middle of the line, or beyond its right end when the span is too short for it. Its extension
/// lines run from the measured points `from1` and `from2` of the pair to `a` and `b` and on by
/// PairDrawing::kExtensionBeyondUnits; they are listed just before the dimension as segments of
/// their own (PairLine::Extension).
struct PairDimension {
  PairPoint a, b;
  double value = 0;  ///< the measured size in mm (the length of the line)
  std::string text;  ///< e.g. "aw = 125.000"
  PairSide textSide = PairSide::Right;
  PairPoint from1, from2;  ///< the measured points on the pair, in line with `a` and `b`
};

/// A leader: an arrow at `tip` on a circle, a horizontal line to `knee`, the text ending just
/// left of the knee.
struct PairLeader {
  PairPoint tip, knee;
  double value = 0;  ///< the size the text names, in mm (the circle's diameter)
  std::string text;
  PairPoint centre;  ///< the centre of the circle `tip` lies on
};

enum class PairTextStyle { Plain, Caption };
enum class PairAlign { Left, Centre };

/// A line of text with its baseline at `at`.
struct PairText {
  PairPoint at;
  std::string text;
  PairAlign align = PairAlign::Left;
  PairTextStyle style = PairTextStyle::Plain;
};

using PairShape = std::variant<PairSegment, PairCircle, PairRect, PairDimension, PairLeader, PairText>;

/// The drawing of one pair. Shapes are listed in drawing order: a later one covers an earlier.
/// Sizes that belong to the sheet rather than to the pair (arrows, text, gaps) are measured in
/// sheet units: the frame is kUnitsAcross units wide, and one unit is `Unit` mm.
struct PairDrawing {
  static constexpr double kUnitsAcross = 1240;
  static constexpr double kExtensionBeyondUnits = 6;  ///< extension lines run on past the dimension line

  double Width = 0;        ///< frame width, mm (0: nothing drawn)
  double Height = 0;       ///< frame height, mm
  double Unit = 0;         ///< one sheet unit in mm
  double TextUnits = 19;   ///< text height in sheet units
  double ArrowUnits = 12;  ///< arrow length in sheet units
  std::vector<PairShape> Shapes;
  std::string Message;  ///< without a calculated pair: the text shown in place of the drawing

  bool Empty() const { return Shapes.empty(); }
};

/// The two views of the pair fitted into a frame whose height is `heightToWidth` times its
/// width: along the wheel axis (the worm lengthwise with threaded length b1 and tip diameter
/// da1, the wheel circles d2, da2, daM2, the centre distance aw) and along the worm axis (the
/// worm circles da1 and d1, the rim of width b2), with the captions of the views and a title
/// line. Dimension texts are in mm with 3 decimals. A pair with a size missing, not positive
/// or not finite gives an empty drawing with its message.
PairDrawing BuildPairDrawing(const CalcState& st, const GeomResult& r, double heightToWidth = 0.55);

}  // namespace korvex
