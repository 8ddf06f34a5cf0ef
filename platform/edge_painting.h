#pragma once

#include "rect.h"

#include <QColor>
#include <QPalette>
#include <QPoint>

class QPainter;

namespace fondix::platform {

enum class EdgeKind {
    RaisedOuter, // lit top and left, dark bottom and right
    SunkenOuter, // shadowed top and left, lit bottom and right
};

// Draws a one-pixel edge on all four sides just inside rect, in the system colours of the
// palette. The top and left lines stop one pixel short of the far corners, which take the
// colour of the bottom and right lines.
void DrawEdge(QPainter& painter, const CRect& rect, EdgeKind kind, const QPalette& palette);

// Fills rect with a diagonal cross-hatch of 8 x 8 pixels aligned to the painter's origin: lines
// in the line colour on an opaque background colour.
void FillCrossHatch(QPainter& painter, const CRect& rect, const QColor& line,
                    const QColor& background);

// A one-pixel line from 'from' towards 'to', without the end point itself.
void DrawLineWithoutEnd(QPainter& painter, QPoint from, QPoint to, const QColor& color);

} // namespace fondix::platform
