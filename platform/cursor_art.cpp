/*
 * Turns a text drawing into an image with a hot spot, and that image into a two-colour Qt cursor.
 * Parse first sorts the lines into hot spot and pixel rows, then checks and paints the rows; any
 * malformed part makes the whole result empty. ToCursor splits the image into the bitmap and mask
 * that QCursor takes.
 */
#include "cursor_art.h"

#include <QBitmap>

#include <vector>

namespace fondix::platform {

std::optional<CursorArt> CursorArt::Parse(QStringView source) {
    std::optional<QPoint> hotSpot;
    std::vector<QStringView> rows;
    for (QStringView line : source.split(u'\n')) {
        line = line.trimmed();
        // Trimming has already cut a "# " line down to "#", hence the second test. A row such as
        // "##.." has no blank after its first # and is kept.
        if (line.isEmpty() || line.startsWith(u"# ") || line == u"#") {
            continue;
        }
        if (line.startsWith(u"hotspot")) {
            const auto words = line.split(u' ', Qt::SkipEmptyParts);
            bool okX = false, okY = false;
            if (words.size() != 3) {
                return std::nullopt;
            }
            // A later hotspot line replaces an earlier one.
            hotSpot = QPoint(words[1].toInt(&okX), words[2].toInt(&okY));
            if (!okX || !okY) {
                return std::nullopt;
            }
            continue;
        }
        rows.push_back(line);
    }
    if (!hotSpot || rows.empty() || rows.front().isEmpty()) {
        return std::nullopt;
    }
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    // The hot spot must lie on a pixel: for 32 columns, x runs from 0 to 31.
    if (!QRect(0, 0, width, height).contains(*hotSpot)) {
        return std::nullopt;
    }
    CursorArt art;
    art.hotSpot = *hotSpot;
    art.image = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // The first row sets the width; checking it here keeps the indexing below within the row.
        if (rows[y].size() != width) {
            return std::nullopt;
        }
        for (int x = 0; x < width; ++x) {
            switch (rows[y][x].unicode()) {
            case u'.':
                art.image.setPixel(x, y, qRgba(0, 0, 0, 0));
                break;
            case u'#':
                art.image.setPixel(x, y, qRgba(0, 0, 0, 255));
                break;
            case u'o':
                art.image.setPixel(x, y, qRgba(255, 255, 255, 255));
                break;
            default:
                return std::nullopt;
            }
        }
    }
    return art;
}

QCursor CursorArt::ToCursor() const {
    // A set bit of the bitmap is black, a clear one white; the mask's clear bits are transparent.
    QImage bits(image.size(), QImage::Format_RGB32);
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool opaque = qAlpha(p) != 0;
            // Red alone tells the colours apart, since opaque pixels are pure black or pure white.
            const bool black = opaque && qRed(p) == 0;
            // Transparent pixels go in as white, so their bit is clear in both bitmaps, the pair
            // Qt shows as transparent.
            bits.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            mask.setPixel(x, y, opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return QCursor(QBitmap::fromImage(bits, Qt::MonoOnly | Qt::ThresholdDither),
                   QBitmap::fromImage(mask, Qt::MonoOnly | Qt::ThresholdDither), hotSpot.x(),
                   hotSpot.y());
}

} // namespace fondix::platform
