#pragma once
// The drawing of the pair as a DXF file for CAD programs: the shapes of the pair drawing at 1:1 in
// millimetres, each kind of line on a layer of its own, the sizes as dimension entities that a
// CAD program measures itself.

#include <string>

#include "geometry/pair_drawing.h"

namespace korvex {

/// The layers of the DXF drawing.
inline constexpr char kDxfLayerContour[] = "CONTOUR";        ///< visible outlines of the worm and wheel
inline constexpr char kDxfLayerThin[] = "THIN";              ///< flanks of the worm thread
inline constexpr char kDxfLayerHidden[] = "HIDDEN";          ///< the wheel's outside diameter (dashed)
inline constexpr char kDxfLayerCentre[] = "CENTER";          ///< axes and reference circles (dash-dotted)
inline constexpr char kDxfLayerDimensions[] = "DIMENSIONS";  ///< dimensions and diameter leaders
inline constexpr char kDxfLayerText[] = "TEXT";              ///< the title line and the captions of the views

/// The drawing as the text of a DXF file, AutoCAD R12 (AC1009) format read by every CAD program,
/// texts in Windows-1251 ($DWGCODEPAGE ANSI_1251), units millimetres ($INSUNITS 4). The sheet's
/// x runs to the right and its y downwards from the top left corner of the frame; in the file y
/// runs upwards from the bottom left corner, so the frame spans (0, 0)–(Width, Height).
/// Each linear dimension is a DIMENSION entity measuring its two points of the pair (text
/// "b1 = <>": the CAD program writes the measured value, with 3 decimals), each leader a diameter
/// DIMENSION across its circle; their lines, arrows and texts are in the dimension's own block.
/// Fills are not written. An empty drawing throws std::invalid_argument with its message.
std::string PairDrawingDxf(const PairDrawing& d);

}  // namespace korvex
