#pragma once
// Paints the drawing of the worm pair as the geometry calculation sheet shows it: the line kinds
// and fills of the drawing in their pens and colours, the dimensions with their arrows and texts.

#include <QImage>

#include "geometry/pair_drawing.h"

class QPainter;

namespace korvex {

/// Paints `d` over a picture `width` x `height` pixels whose width is the drawing's frame. An
/// empty drawing paints its message in the middle instead.
void PaintPairDrawing(QPainter& p, const PairDrawing& d, int width, int height);

/// `d` on a white picture of `width` x `height` pixels.
QImage PairDrawingImage(const PairDrawing& d, int width, int height);

}  // namespace korvex
