/*
 * Checks the arithmetic that turns dialog units into pixels, and the fonts it starts from. A font
 * gives the two base units, and MulDiv scales by them: x by BaseX / 4 and y by BaseY / 8. The
 * tests go from the rounding rule through the base units to whole rectangles, then check that the
 * mapped fonts can show the texts.
 */
#include "dialog_font.h"
#include "dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

#include <cmath>

#include <gtest/gtest.h>

using namespace fondix::platform;

// 1 * 6 / 4 is 1.5 and gives 2, -1 * 6 / 4 gives -2, and 5 * 13 / 8 is 8.125 and gives 8.
TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {6, 6, 4, 9},   {1, 6, 4, 2}, {3, 6, 4, 5},  {-1, 6, 4, -2},
        {7, 16, 8, 14}, {0, 6, 4, 0}, {5, 13, 8, 8}, {334, 6, 4, 501},
        {1, 1, -2, -1}, {1, 1, 3, 0}, {2, 1, 3, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

TEST(DialogUnits, BaseUnitsAreTheAverageLetterWidthAndTheFontHeight) {
    for (int points : {6, 8, 9, 12, 20}) {
        const QFont font = MapDialogFont(QStringLiteral("MS Shell Dlg"), points);
        const DialogUnits units(font);
        const QFontMetrics metrics(font);
        const double average = metrics.horizontalAdvance(QStringLiteral(
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                               52.0;
        // Slightly more than the half pixel that rounding the average to a whole number can cost.
        EXPECT_LE(std::abs(units.BaseX() - average), 0.52) << points << " pt";
        EXPECT_EQ(units.BaseY(), metrics.height()) << points << " pt";
    }
}

TEST(DialogUnits, RectanglesThatTouchInDialogUnitsTouchInPixels) {
    // Edges are converted one by one, so no rounding opens a gap or makes an overlap.
    const DialogUnits units(6, 13);
    for (int x = 0; x < 40; ++x) {
        for (int width = 1; width < 12; ++width) {
            const CRect left = units.ToPixels(QRect(x, 3, width, 8));
            const CRect right = units.ToPixels(QRect(x + width, 3, 7, 8));
            EXPECT_EQ(left.right, right.left) << x << " + " << width;
            const CRect below = units.ToPixels(QRect(3, x + width, 7, 9));
            EXPECT_EQ(units.ToPixels(QRect(3, x, 7, width)).bottom, below.top);
        }
    }
    // The bottom edge is (18 + 127) * 13 / 8 = 235.6, so 236. Scaling the height by itself would
    // give 206, and 29 + 206 = 235, one pixel short.
    EXPECT_EQ(units.ToPixels(QRect(25, 18, 210, 127)), (CRect{38, 29, 353, 236}));
    EXPECT_EQ(units.ToPixels(QSize(334, 190)), QSize(501, 309));
}

TEST(DialogFont, WindowsDialogFacesBecomeAFaceWithJapaneseAndChinese) {
    for (const char* face : {"MS Shell Dlg", "MS Shell Dlg 2", "MS UI Gothic", ""}) {
        const QFont font = MapDialogFont(QString::fromLatin1(face), 8);
        EXPECT_EQ(font.pointSize(), 8);
        const QFontMetrics metrics(font);
        // Each character is asked for singly, so a failure names the one that the face lacks.
        for (QChar c : QStringLiteral("解答ごとにストップ試行回数中国語简体")) {
            EXPECT_TRUE(metrics.inFont(c)) << face << " lacks U+" << std::hex << int(c.unicode());
        }
    }
    // A face outside the Windows dialog names keeps its own name.
    EXPECT_EQ(MapDialogFont(QStringLiteral("DejaVu Sans"), 10).families().front(), u"DejaVu Sans");
}
