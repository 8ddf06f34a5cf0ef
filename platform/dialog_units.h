#pragma once

#include "rect.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace fondix::platform {

// Converts dialog units into pixels from the metrics of the dialog's font, so that a dialog keeps
// its proportions on any screen and with any font. A horizontal dialog unit is a quarter of the
// font's average letter width, a vertical one an eighth of the font's height.
class DialogUnits {
public:
    // Base units measured in the font: the average width of the 52 letters A-Z a-z, rounded,
    // and the font's height.
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY) : BaseXPixels(baseX), BaseYPixels(baseY) {}

    int BaseX() const { return BaseXPixels; }
    int BaseY() const { return BaseYPixels; }

    int ToPixelsX(int dluX) const;
    int ToPixelsY(int dluY) const;
    // Converts the four edges, so rectangles that touch or keep apart in dialog units do the same
    // in pixels.
    CRect ToPixels(const QRect& dluRect) const;
    QSize ToPixels(const QSize& dluSize) const;

private:
    int BaseXPixels;
    int BaseYPixels;
};

// a * b / c rounded to the nearest integer, halves away from zero; c must not be 0.
int MulDiv(int a, int b, int c);

} // namespace fondix::platform
