/*
 * Converts dialog units to pixels for one font, a horizontal unit being a quarter of the average
 * letter width and a vertical one an eighth of the font height.
 */
#include "dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include <cassert>
#include <cstdint>

namespace fondix::platform {

int MulDiv(int a, int b, int c) {
    assert(c != 0);
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Added to the magnitude, so halves round away from zero: 3 * 6 / 4 gives (18 + 2) / 4 = 5,
    // and with -3 it gives -5.
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    BaseXPixels = (letters / 26 + 1) / 2; // average of 52 letters, rounded
    BaseYPixels = metrics.height();
}

int DialogUnits::ToPixelsX(int dluX) const {
    return MulDiv(dluX, BaseXPixels, 4);
}

int DialogUnits::ToPixelsY(int dluY) const {
    return MulDiv(dluY, BaseYPixels, 8);
}

CRect DialogUnits::ToPixels(const QRect& r) const {
    // Converts the edges rather than the width and height, so that rectangles which touch in
    // dialog units also touch in pixels.
    return {ToPixelsX(r.x()), ToPixelsY(r.y()), ToPixelsX(r.x() + r.width()),
            ToPixelsY(r.y() + r.height())};
}

QSize DialogUnits::ToPixels(const QSize& s) const {
    return QSize(ToPixelsX(s.width()), ToPixelsY(s.height()));
}

} // namespace fondix::platform
