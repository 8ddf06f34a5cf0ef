/*
 * Does edge arithmetic on half-open ranges and converts to and from QRect's origin and size.
 */
#pragma once

#include <QRect>

namespace fondix::platform {

// A window-system rectangle: right and bottom are exclusive, unlike QRect's right() and bottom().
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // Strict comparisons, so rectangles that only touch do not intersect: 0..10 and 10..20 share
    // no pixel.
    constexpr bool Intersects(const CRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    constexpr bool Contains(const CRect& o) const {
        return left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom;
    }
    constexpr bool operator==(const CRect&) const = default;

    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    // Adds the size to the origin because QRect::right() is one less: x 5 and width 10 give right
    // 15.
    static CRect FromQRect(const QRect& r) {
        return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    }
};

} // namespace fondix::platform
