#pragma once
// The drawings of the worm pair as shapes in millimetres of the pair (1:1 in the model): the
// picture of the pair on the geometry calculation sheet, and three drawings on a sheet of their
// own with a frame and a title block: the pair, the worm and the wheel, the last two with their
// tables of parameters. Each drawing has a standard scale; sizes that belong to the paper (text,
// arrows, the gaps between dimension lines, the frame) are given in paper millimetres and stand
// in the model at `Unit` model millimetres per paper millimetre. A painter turns a drawing into a
// picture or a PDF page; an export to a drawing format takes the same shapes.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/calc_state.h"
#include "geometry/geometry_calc.h"

namespace korvex {

/// A point of the drawing in model mm. x grows to the right, y downwards, as on the sheet; the
/// origin is the top left corner of the sheet (or of the picture).
struct PairPoint {
  double x = 0;
  double y = 0;
};

/// How a line is drawn.
enum class PairLine {
  Outline,    ///< the visible contour of a body, the frame (thick, solid)
  Hidden,     ///< an edge hidden behind a body (thin, dashed)
  Centre,     ///< axes and reference surfaces (thin, dash-dotted)
  Thread,     ///< thin solid lines of the parts: root lines, hatching, the inner lines of tables
  Dimension,  ///< dimension lines and leaders, with their arrows and texts
  Extension,  ///< extension lines of the dimensions
};

/// What fills a closed outline on the sheet picture.
enum class PairFill {
  None,
  Wheel,  ///< the wheel's body
  Worm,   ///< the worm's body
  Paper,  ///< blanks what lies beneath before a body is drawn over it
};

/// A line of text. `at` is the left end of its baseline; a vertical text is turned a quarter
/// turn counter-clockwise and reads upwards from `at`. `height` is the height of the capitals in
/// model mm (the standard 3.5, 5 or 7 paper mm times Unit).
struct PairLabel {
  PairPoint at;
  std::string text;
  double height = 0;
  bool vertical = false;
  /// The advance the text is condensed to, model mm, in a cell narrower than its own advance
  /// (LabelWidth); 0: its own.
  double width = 0;
};

/// An axis-parallel box in model mm.
struct PairBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const PairBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// The advance of a text of capitals `height` high, in the same units: the widths of a sans
/// font of the Arial kind (the font the DXF names), character by character, a little generous,
/// so a painter whose font is narrower or compressed to it never writes outside the box.
double LabelWidth(std::string_view utf8, double height);
/// The box a label covers: from a quarter of its height below the baseline (descenders) to
/// its capitals' height above it, along its whole advance.
PairBox LabelBox(const PairLabel& l);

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

/// An arc of a circle from the angle `from` to `to` (degrees, from < to), angles as on the sheet:
/// 0 to the right, 90 downwards, so the arc runs clockwise as the sheet is looked at.
struct PairArc {
  PairPoint centre;
  double radius = 0;
  double from = 0, to = 0;
  PairLine line = PairLine::Outline;
};

/// An axis-parallel rectangle.
struct PairRect {
  PairPoint topLeft;
  double width = 0;
  double height = 0;
  PairLine line = PairLine::Outline;
  PairFill fill = PairFill::None;
};

/// A linear dimension from `a` to `b` (horizontal or vertical), arrows at both ends, its text
/// `label` placed by the drawing. The dimension line is drawn from `lineA` to `lineB`: `a`-`b`,
/// run on under a text that stands beyond an end. Its extension lines run from the measured
/// points `from1` and `from2` of the part to `a` and `b` and on by kExtensionBeyondMm; they are
/// listed just before the dimension as segments of their own (PairLine::Extension).
struct PairDimension {
  PairPoint a, b;
  double value = 0;  ///< the measured size in model mm (the length of the line)
  PairLabel label;   ///< as written: "⌀200", "106" on a drawing; "aw = 125.000" on the sheet's picture
  PairPoint from1, from2;
  PairPoint lineA, lineB;
  /// A text too long for a short dimension line stands on a shelf: a line from the end of the
  /// dimension line to `shelfKnee`, then the shelf to `shelfEnd` under the text.
  bool shelf = false;
  PairPoint shelfKnee, shelfEnd;
  std::string symbol;  ///< the calculation's symbol of the size ("d2", "daM2"), not written
};

/// The end of the dimension line its shelf starts from.
PairPoint ShelfStart(const PairDimension& d);

/// A diameter or radius named by a leader: an arrow at `tip` on the circle (or arc) about
/// `centre`, a line to `knee` and a shelf from the knee to `shelfEnd` with the text on it.
struct PairLeader {
  PairPoint tip, knee, shelfEnd;
  double value = 0;  ///< the size the text names: the circle's diameter, or the arc's radius
  PairLabel label;
  PairPoint centre;
  bool radius = false;  ///< a radius (value = |tip - centre|) rather than a diameter
  std::string symbol;   ///< the calculation's symbol of the size ("da2", "ra2"), not written
};

enum class PairTextStyle { Plain, Caption };

/// A text of the sheet: a caption of a view, a cell of a table or of the title block.
struct PairText {
  PairLabel label;
  PairTextStyle style = PairTextStyle::Plain;
};

using PairShape =
    std::variant<PairSegment, PairCircle, PairArc, PairRect, PairDimension, PairLeader, PairText>;

/// Which drawing of the pair.
enum class DrawingSheet { Pair, Worm, Wheel };

/// One row of a table of parameters: its name, its symbol and its value as written.
struct PairTableRow {
  std::string name, symbol, value;
  bool designer = false;  ///< the value is left for the designer (marked so on the drawing)
};

/// A drawing. Shapes are listed in drawing order: a later one covers an earlier.
struct PairDrawing {
  static constexpr double kExtensionBeyondMm = 2;  ///< extension lines run on past the dimension line
  static constexpr double kArrowMm = 3.5;          ///< arrow length on paper

  DrawingSheet Sheet = DrawingSheet::Pair;
  double Width = 0;       ///< sheet (or picture) width, model mm (0: nothing drawn)
  double Height = 0;      ///< sheet (or picture) height, model mm
  double Unit = 0;        ///< model mm per paper mm: the denominator of the scale over its numerator
  double Scale = 0;       ///< paper mm per model mm
  std::string ScaleText;  ///< "1:2", "2,5:1" as the title block writes it
  std::string Format;     ///< "A4", "A3"; empty for the picture of the calculation sheet
  double PaperWidth = 0, PaperHeight = 0;  ///< the sheet on paper, mm
  std::vector<PairTableRow> Table;         ///< the table of parameters as written on the sheet
  std::vector<PairShape> Shapes;
  std::string Message;  ///< without a calculated pair: the text shown in place of the drawing

  bool Empty() const { return Shapes.empty(); }
};

/// The standard scales of drawings, largest first, as paper mm per model mm with their texts
/// (enlargement 10:1 to 2:1, natural size, reduction 1:2 to 1:100).
struct DrawingScale {
  double factor;
  const char* text;
};
const std::vector<DrawingScale>& StandardScales();

/// The picture of the pair on the calculation sheet, no frame: along the wheel axis (the worm
/// lengthwise with b1, da1, df1, the wheel circles d2, da2, df2, daM2, the centre distance aw)
/// and along the worm axis (the worm circles da1, d1, df1 and the wheel's rim in section with
/// its throat radius ra2 and width b2), at the largest standard scale at which it fits
/// `maxWidthMm` x `maxHeightMm` of paper with every text free. Dimension texts in mm with 3
/// decimals, 2.5 mm high as the sheet's own text (the drawings on sheets of their own take 3.5). A pair with
/// a size missing, not positive or not finite gives an empty drawing with its message.
PairDrawing BuildPairDrawing(const CalcState& st, const GeomResult& r, double maxWidthMm = 175,
                             double maxHeightMm = 130);

/// A drawing on a sheet of its own: the pair (the two views of the picture), the worm or the
/// wheel (their working drawings with the table of parameters), in a frame with a title block
/// (the part's name, the subject of the calculation as its designation, the material when
/// known, the scale, the format), at the largest standard scale at which it fits A4 (portrait)
/// or A3 (landscape), the smaller sheet where both do. No text overlaps another text, a line of
/// the drawing or the frame: each text is placed where its box is free.
PairDrawing BuildSheetDrawing(const CalcState& st, const GeomResult& r, DrawingSheet sheet);

/// A drawing of BuildSheetDrawing at a scale and on a format of one's choosing, with the area
/// its views must keep within and the extent they take there, their texts at their first
/// places (paper mm from the sheet's top left corner): its views fit where `views` lies within
/// `area`.
struct SheetTrial {
  PairDrawing drawing;
  PairBox area, views;
};
/// The drawing at StandardScales()[scale] on A4 (`format` 0) or A3 (1), whether or not its views
/// fit; nothing for a pair without its sizes, one no sheet holds or an index out of range.
std::optional<SheetTrial> BuildSheetDrawingAt(const CalcState& st, const GeomResult& r, DrawingSheet sheet,
                                              size_t scale, size_t format);

/// "pair", "worm", "wheel" -> the sheet; false for another word.
bool ParseDrawingSheet(std::string_view word, DrawingSheet& sheet);
/// The file-name part of a sheet: "Передача", "Червяк", "Колесо" (translated).
std::string DrawingSheetTitle(DrawingSheet sheet);

}  // namespace korvex
