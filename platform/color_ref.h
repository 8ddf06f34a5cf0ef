/*
 * Packs colours into one integer with red in the lowest byte, takes them apart again and converts
 * them to QColor.
 */
#pragma once

#include <QColor>

#include <cstdint>

namespace fondix::platform {

// A colour as the window system stores it: 0x00BBGGRR.
using COLORREF = std::uint32_t;

// Parts are masked, not clamped: 256 becomes 0. Rgb(1, 2, 3) gives 0x00030201.
constexpr COLORREF Rgb(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline QColor ToQColor(COLORREF c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace fondix::platform
