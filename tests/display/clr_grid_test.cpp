#include "clr_grid.h"
#include "framework_ids.h"
#include "grid_pixels.h"
#include "sys_colors.h"

#include <QTest>

#include <gtest/gtest.h>

using fondix::CClrGrid;
using namespace fondix::platform;

namespace {

// A grid in a window of its own, of the given client size.
class GridTest : public ::testing::Test {
protected:
    void Make(int width, int height) {
        ASSERT_TRUE(Grid.Create(nullptr, {0, 0, width, height}, 1001));
    }
    QColor Sys(SysColor which) const { return GetSysColor(which, Grid.Widget()->palette()); }

    CClrGrid Grid;
};

} // namespace

TEST_F(GridTest, AFreshGridIsOneRaisedWhiteCellOverTheWholeWindow) {
    Make(40, 30);
    EXPECT_EQ(Grid.GridCols, 1);
    EXPECT_EQ(Grid.GridRows, 1);
    EXPECT_EQ(Grid.GetCellRect(0, 0), (CRect{0, 0, 40, 30}));
    const QImage image = GrabGrid(Grid);
    EXPECT_EQ(image.pixel(0, 0), Opaque(Sys(SysColor::Light3D)));        // lit outer edge
    EXPECT_EQ(image.pixel(39, 29), Opaque(Sys(SysColor::DarkShadow3D))); // dark outer edge
    EXPECT_EQ(ColoursIn(image, {1, 1, 39, 29}), std::set<QRgb>{qRgb(255, 255, 255)});
}

TEST_F(GridTest, GrowingKeepsEntriesByIndexAndAddsNewCellsAtTheEnd) {
    Grid.SetGridSize(10, 6);
    for (int i = 0; i < 60; ++i) {
        Grid.CellColors[i] = static_cast<COLORREF>(i);
        Grid.CellFlags[i] = static_cast<std::uint32_t>(i % 8);
    }
    Grid.SetGridSize(8, 8);
    ASSERT_EQ(Grid.CellColors.GetSize(), 64);
    ASSERT_EQ(Grid.CellFlags.GetSize(), 64);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(Grid.CellColors[i], static_cast<COLORREF>(i)) << i;
        EXPECT_EQ(Grid.CellFlags[i], static_cast<std::uint32_t>(i % 8)) << i;
    }
    for (int i = 60; i < 64; ++i) {
        EXPECT_EQ(Grid.CellColors[i], 0xFFFFFFu) << i;
        EXPECT_EQ(Grid.CellFlags[i], CClrGrid::GridFlagVisible) << i;
    }
}

TEST_F(GridTest, SameSizeLeavesEntriesAloneAndShrinkingDropsTheTail) {
    Grid.SetGridSize(3, 2);
    Grid.CellColors[5] = 0x123456;
    Grid.CellFlags[5] = 6;
    Grid.SetGridSize(3, 2);
    EXPECT_EQ(Grid.CellColors[5], 0x123456u);
    EXPECT_EQ(Grid.CellFlags[5], 6u);
    Grid.SetGridSize(1, 2);
    EXPECT_EQ(Grid.CellColors.GetSize(), 2);
    // Outside the grid nothing is kept: an index there reads as a new entry.
    Grid.CellColors[2] = 0x654321;
    Grid.CellFlags[-1] = 6;
    EXPECT_EQ(Grid.CellColors[2], 0u);
    EXPECT_EQ(Grid.CellFlags[-1], 0u);
    // Refused: no cells, or more than the storage holds.
    Grid.SetGridSize(0, 5);
    Grid.SetGridSize(3, -1);
    Grid.SetGridSize(CClrGrid::MaxGridCells / 2 + 1, 2);
    EXPECT_EQ(Grid.GridCols, 1);
    EXPECT_EQ(Grid.GridRows, 2);
    // The whole storage, and the cells dropped before come back new.
    Grid.SetGridSize(CClrGrid::MaxGridCells / 2, 2);
    EXPECT_EQ(Grid.CellColors.GetSize(), CClrGrid::MaxGridCells);
    EXPECT_EQ(Grid.CellColors[5], CClrGrid::NewCellColor);
    EXPECT_EQ(Grid.CellFlags[5], CClrGrid::NewCellFlags);
}

TEST_F(GridTest, CellEdgesAreRoundedAndShared) {
    Make(100, 50);
    Grid.SetGridSize(3, 4);
    const int columnEdges[] = {0, 33, 67, 100}; // 100 / 3 = 33.33 per column
    const int rowEdges[] = {0, 13, 25, 38, 50}; // 50 / 4 = 12.5 per row, halves go up
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(Grid.GetCellRect(c, r),
                      (CRect{columnEdges[c], rowEdges[r], columnEdges[c + 1], rowEdges[r + 1]}))
                << c << "," << r;
        }
    }
    // The client size is read afresh on each call.
    Grid.SetWindowPos(nullptr, 0, 0, 10, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Grid.GetCellRect(2, 0), (CRect{7, 0, 10, 13}));
}

TEST_F(GridTest, PaintsEachKindOfCellInTheSystemColours) {
    Make(4 * 24, 24);
    Grid.SetGridSize(4, 1);
    const COLORREF red = Rgb(255, 0, 0);
    const std::uint32_t flags[] = {1, 3, 0, 5}; // raised, sunken hatched, hidden, raised slashed
    for (int i = 0; i < 4; ++i) {
        Grid.CellColors[i] = red;
        Grid.CellFlags[i] = flags[i];
    }
    const QImage image = GrabGrid(Grid);
    const QRgb face = Opaque(Sys(SysColor::BtnFace));
    const QRgb shadow = Opaque(Sys(SysColor::BtnShadow));
    const QRgb highlight = Opaque(Sys(SysColor::BtnHighlight));

    // Raised: lit top-left, dark bottom-right, the colour inside.
    EXPECT_EQ(image.pixel(0, 0), Opaque(Sys(SysColor::Light3D)));
    EXPECT_EQ(image.pixel(23, 23), Opaque(Sys(SysColor::DarkShadow3D)));
    EXPECT_EQ(ColoursIn(image, {1, 1, 23, 23}), std::set<QRgb>{qRgb(255, 0, 0)});

    // Sunken and hatched: shadow top-left, highlight bottom-right, a cross-hatch of shadow
    // lines on the face colour inside; the cell's colour is not used.
    EXPECT_EQ(image.pixel(24, 0), shadow);
    EXPECT_EQ(image.pixel(24 + 23, 23), highlight);
    EXPECT_EQ(ColoursIn(image, {25, 1, 47, 23}), (std::set<QRgb>{face, shadow}));
    int hatched = 0;
    for (int x = 25; x < 47; ++x) {
        hatched += image.pixel(x, 12) == shadow ? 1 : 0;
    }
    EXPECT_GE(hatched, 4) << "both diagonals cross every row about every 4 pixels";
    EXPECT_LE(hatched, 8);

    // Hidden: the face colour all over, no edge.
    EXPECT_EQ(ColoursIn(image, {48, 0, 72, 24}), std::set<QRgb>{face});

    // Slashed: raised, with a shadow and a highlight stroke from top right to bottom left.
    const int l = 73, t = 1, r = 95, b = 23; // the shrunk rectangle
    EXPECT_EQ(image.pixel(r - 2, t), shadow);
    EXPECT_EQ(image.pixel(r - 1, t), highlight);
    EXPECT_EQ(image.pixel(l + 1, b - 3), shadow);    // last point drawn of the shadow stroke
    EXPECT_EQ(image.pixel(l + 2, b - 3), highlight); // and of the highlight stroke
    EXPECT_EQ(image.pixel(l, b - 2), qRgb(255, 0, 0)) << "the end point is not drawn";
    EXPECT_EQ(image.pixel(l + 3, t + 3), qRgb(255, 0, 0)) << "away from the stroke";
}

TEST_F(GridTest, SlashedHiddenAndSlashedVacantCells) {
    Make(2 * 20, 20);
    Grid.SetGridSize(2, 1);
    Grid.CellFlags[0] = CClrGrid::GridFlagSlash; // not visible: flat, no stroke
    Grid.CellFlags[1] = 7;                       // hatched with the stroke over it
    const QImage image = GrabGrid(Grid);
    const QRgb face = Opaque(Sys(SysColor::BtnFace));
    EXPECT_EQ(ColoursIn(image, {0, 0, 20, 20}), std::set<QRgb>{face});
    const int right = 39, top = 1; // of the second cell's shrunk rectangle
    EXPECT_EQ(image.pixel(right - 2, top), Opaque(Sys(SysColor::BtnShadow)));
    EXPECT_EQ(image.pixel(right - 1, top), Opaque(Sys(SysColor::BtnHighlight)));
    EXPECT_EQ(image.pixel(right - 2, top + 1), Opaque(Sys(SysColor::BtnHighlight)));
}

TEST_F(GridTest, PaintsOnlyTheCellsThatMeetThePaintRectangle) {
    Make(100, 60);
    Grid.SetGridSize(10, 6); // 10 x 10 pixel cells
    Grid.Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.Widget()));
    Grid.RedrawWindow();
    EXPECT_EQ(Grid.Stats().cellsDrawnLastPaint, 60);
    Grid.RedrawRect({15, 5, 25, 12}); // touches columns 1 and 2, rows 0 and 1
    EXPECT_EQ(Grid.Stats().cellsDrawnLastPaint, 4);
    Grid.RedrawRect({30, 30, 40, 40}); // exactly one cell
    EXPECT_EQ(Grid.Stats().cellsDrawnLastPaint, 1);
}
