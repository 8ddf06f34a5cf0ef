#pragma once

#include "clr_grid.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <set>

// Helpers that read a grid's pixels as the screen would show them.
inline QImage GrabGrid(const fondix::CClrGrid& grid) {
    return grid.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colours found in a rectangle of the image.
inline std::set<QRgb> ColoursIn(const QImage& image, const fondix::platform::CRect& r) {
    std::set<QRgb> colours;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            colours.insert(image.pixel(x, y) | 0xFF000000u);
        }
    }
    return colours;
}

inline QRgb Opaque(const QColor& c) {
    return c.rgb() | 0xFF000000u;
}
