#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QStringView>

#include <optional>

namespace fondix::platform {

// A monochrome cursor drawn as text, so that it stays readable and editable in the resources.
//
// Source format: a line "hotspot <x> <y>", then one line of characters per pixel row, all rows of
// equal length: '.' transparent, '#' black, 'o' white. Lines starting with '#' followed by a
// blank, and blank lines, are comments.
struct CursorArt {
    QImage image; // ARGB32: opaque black, opaque white or fully transparent
    QPoint hotSpot;

    static std::optional<CursorArt> Parse(QStringView source);
    QCursor ToCursor() const;
};

} // namespace fondix::platform
