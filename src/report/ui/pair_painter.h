#pragma once
// Paints the drawings of the worm pair: the line kinds in their widths (the outline thick, the
// others thin, by the paper's millimetres at the drawing's scale), the fills of the sheet
// picture, the dimensions with their arrows, the texts in their boxes. The same painting makes
// the picture of the calculation sheet and the PDF pages of the drawings.

#include <QImage>
#include <QRectF>
#include <string>

#include "geometry/pair_drawing.h"

class QPainter;

namespace korvex {

/// Paints `d` into `target` (device coordinates), the drawing's width across the target's
/// width. An empty drawing paints its message in the middle instead.
void PaintPairDrawing(QPainter& p, const PairDrawing& d, const QRectF& target);

/// `d` on a white picture of `width` x `height` pixels.
QImage PairDrawingImage(const PairDrawing& d, int width, int height);

/// The drawing as a PDF document of one vector page of the drawing's paper size, written by
/// Qt's PDF writer.
QByteArray PairDrawingPdf(const PairDrawing& d);

/// Writes PairDrawingPdf(d) to `path` in one checked step (support/replace_file). Throws
/// WriteError ("Unable to write to %s"); std::invalid_argument with its message for an empty
/// drawing.
void WritePairDrawingPdf(const PairDrawing& d, const std::string& path);

}  // namespace korvex
