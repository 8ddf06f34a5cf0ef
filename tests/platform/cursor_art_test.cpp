#include "cursor_art.h"

#include <QBitmap>

#include <gtest/gtest.h>

using fondix::platform::CursorArt;

TEST(CursorArt, ReadsPixelsAndHotSpotIntoACursor) {
    const auto art = CursorArt::Parse(u"# a 3 x 2 cursor\n"
                                      u"hotspot 1 0\n"
                                      u".#o\n"
                                      u"o#.\n");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->image.size(), QSize(3, 2));
    EXPECT_EQ(art->hotSpot, QPoint(1, 0));
    EXPECT_EQ(qAlpha(art->image.pixel(0, 0)), 0);
    EXPECT_EQ(art->image.pixel(1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(art->image.pixel(2, 0), qRgba(255, 255, 255, 255));

    const QCursor cursor = art->ToCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, 0));
    // Set bits of the bitmap are black; clear bits of the mask are transparent.
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    EXPECT_EQ(bits.pixelIndex(1, 0), 1);
    EXPECT_EQ(bits.pixelIndex(2, 0), 0);
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
    EXPECT_EQ(mask.pixelIndex(2, 0), 1);
}

TEST(CursorArt, RejectsBrokenPictures) {
    const char16_t* cases[] = {
        u".#\n##\n",               // no hot spot
        u"hotspot 5 0\n.#\n##\n",  // hot spot outside
        u"hotspot 0 0\n.#\n###\n", // rows of different lengths
        u"hotspot 0 0\n.x\n##\n",  // unknown pixel
        u"hotspot 0\n.#\n",        // hot spot without y
        u"hotspot 0 0\n",          // no rows
    };
    for (const char16_t* source : cases) {
        EXPECT_FALSE(CursorArt::Parse(source)) << QString::fromUtf16(source).toStdString();
    }
}
