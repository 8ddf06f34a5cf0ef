/*
 * Checks how the main dialog lays out its board and what it shows once created. FitGridRect is
 * first called alone with plain numbers; the other tests create a DrivenDialog, and the layout
 * test picks each puzzle through the combo box and compares the grid window with the area inside
 * the frame. The remaining tests look at the Help button, the engine's memory blocks and the icon
 * painted while minimised. The expected texts are Japanese, so the built-in resources must be in
 * force.
 */
#include "driven_dialog.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using fondix::CFondixDlg;
using fondix::platform::CRect;
namespace res = fondix::res;

TEST(FitGridRect, TheBoardFillsTheLimitingSideAndIsCentredOnTheOther) {
    // The main window's board frame less its margins, for the 6 x 10 board (the height limits
    // it) and the 3 x 20 board (the width does).
    const CRect area{10 + 12, 12 + 24, 400 - 12, 262 - 12};
    ASSERT_EQ(area.Width(), 366);
    ASSERT_EQ(area.Height(), 214);
    // The height allows 214 * 10 / 6 = 356.7, rounded to 357 across. Of the 9 pixels left over, 9
    // / 2 = 4 go to the left, so the grid starts at 22 + 4 = 26.
    EXPECT_EQ(CFondixDlg::FitGridRect(area, 10, 6), (CRect{26, 36, 26 + 357, 36 + 214}));
    // Here the full width of 366 gives a height of 366 * 3 / 20 = 54.9, rounded to 55. The 159
    // pixels left over put the top at 36 + 79 = 115.
    EXPECT_EQ(CFondixDlg::FitGridRect(area, 20, 3), (CRect{22, 115, 22 + 366, 115 + 55}));
}

TEST(FitGridRect, OddPixelsGoRightAndBelow) {
    // 11 pixels left over across: 5 to the left, 6 to the right.
    const CRect grid = CFondixDlg::FitGridRect(CRect{0, 0, 111, 50}, 2, 1);
    // The height of 50 limits the 2 x 1 board to a width of 100 out of 111.
    EXPECT_EQ(grid, (CRect{5, 0, 105, 50}));
}

TEST(MainDialog, StartsWithTheSixByTenPuzzleReset) {
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    QWidget* window = dialog.Widget();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fondix64"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(dialog.Text(res::IdcBoardFrame), QStringLiteral("ミルク (Pentomino)  6 x 10"));

    auto* puzzle = dialog.GetDlgItemAs<fondix::platform::CComboBox>(res::IdcPuzzle);
    // The position in the list is the puzzle mode, so the order of the names matters as much as
    // the names.
    ASSERT_EQ(puzzle->GetCount(), 8);
    const char* puzzles[] = {"ミルク",       "ミルク (5x12)", "ミルク (4x15)", "ミルク (3x20)",
                             "ミルク (8x8)", "ブラック",      "ホワイト",      "ホワイト (7x7)"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(puzzle->GetLBText(i), QString::fromUtf8(puzzles[i]));
    }
    auto* display = dialog.GetDlgItemAs<fondix::platform::CComboBox>(res::IdcDisplay);
    ASSERT_EQ(display->GetCount(), 5);
    const char* speeds[] = {"なし", "解答のみ", "高速", "中速", "低速"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(display->GetLBText(i), QString::fromUtf8(speeds[i]));
    }
    EXPECT_EQ(dialog.Selection(res::IdcPuzzle), 0);
    EXPECT_EQ(dialog.Selection(res::IdcDisplay), 1);
    EXPECT_FALSE(dialog.Checked());

    // Before the first run the counters are blank, not "0".
    EXPECT_EQ(dialog.Text(res::IdcTrialCount), QString());
    EXPECT_EQ(dialog.Text(res::IdcSolutionCount), QString());
    EXPECT_EQ(dialog.Text(res::IdcStart), QStringLiteral("スタート"));
    EXPECT_TRUE(dialog.Enabled(res::IdcStart));
    EXPECT_EQ(dialog.Text(res::IdcShowSolutions), QStringLiteral("解答表示"));
    EXPECT_FALSE(dialog.Enabled(res::IdcShowSolutions));
    for (int id : {res::IdcPuzzle, res::IdcDisplay, res::IdcStopAtEachSolution, res::IdcInitialize,
                   res::IdcExit}) {
        EXPECT_TRUE(dialog.Enabled(id)) << id;
    }
    // focusWidget() names the control that holds the focus within the window even if the window
    // itself is not active, so the check does not depend on the desktop.
    EXPECT_EQ(window->focusWidget(), dialog.Control(res::IdcPuzzle));

    // Every playable cell is drawn vacant.
    EXPECT_EQ(dialog.Grid.GridCols, 10);
    EXPECT_EQ(dialog.Grid.GridRows, 6);
    for (int i = 0; i < 60; ++i) {
        // Compared for equality, so a cell with one more flag set fails as well.
        EXPECT_EQ(dialog.Grid.CellFlags[i],
                  fondix::CClrGrid::GridFlagVisible | fondix::CClrGrid::GridFlagVacant);
    }
}

namespace {

// The area FitGridToFrame leaves inside the group box's frame, in the dialog's client
// coordinates (BoardFrame measures the frame itself on the screen).
CRect GridArea(DrivenDialog& dialog) {
    return dialog.GridArea();
}

CRect GridRect(DrivenDialog& dialog) {
    // A CRect's right edge is left plus width, while QRect::right() is the last pixel inside.
    // Edges are therefore compared only between CRects.
    return CRect::FromQRect(dialog.Grid.Widget()->geometry());
}

} // namespace

TEST(MainDialog, EveryPuzzleGetsSquareCellsCentredInTheFrame) {
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const char* captions[] = {"ミルク (Pentomino)  6 x 10",
                              "ミルク (Pentomino)  5 x 12",
                              "ミルク (Pentomino)  4 x 15",
                              "ミルク (Pentomino)  3 x 20",
                              "ミルク (Pentomino)  8 x 8",
                              "ブラック (Hexomino)  6 x 11",
                              "ホワイト 5 x 8",
                              "ホワイト 7 x 7"};
    // Counts down because the dialog starts at puzzle 0: setCurrentIndex signals nothing when the
    // index stays the same, so going up would leave the first choice without effect.
    for (int mode = 7; mode >= 0; --mode) {
        dialog.Choose(res::IdcPuzzle, mode);
        ASSERT_EQ(dialog.PuzzleMode, mode);
        EXPECT_EQ(dialog.Text(res::IdcBoardFrame), QString::fromUtf8(captions[mode]));
        EXPECT_EQ(dialog.Grid.GridCols, dialog.Cols);
        EXPECT_EQ(dialog.Grid.GridRows, dialog.Rows);
        const CRect area = GridArea(dialog);
        const CRect grid = GridRect(dialog);
        // This only shows that the dialog uses FitGridRect; the checks after it measure the result
        // independently.
        EXPECT_EQ(grid, CFondixDlg::FitGridRect(area, dialog.Cols, dialog.Rows)) << mode;
        EXPECT_TRUE(area.Contains(grid)) << mode;
        // Square cells: the sides agree to within the rounding of one pixel.
        const double cellW = static_cast<double>(grid.Width()) / dialog.Cols;
        const double cellH = static_cast<double>(grid.Height()) / dialog.Rows;
        // Only the side that does not limit the board is rounded. With the sizes of the first
        // test, 6 x 10 gives 35.70 across and 35.67 down, well within 1 / 6.
        EXPECT_NEAR(cellW, cellH, 1.0 / std::min(dialog.Cols, dialog.Rows)) << mode;
        // Centred: the margins differ by at most one pixel.
        EXPECT_LE(std::abs((grid.left - area.left) - (area.right - grid.right)), 1) << mode;
        EXPECT_LE(std::abs((grid.top - area.top) - (area.bottom - grid.bottom)), 1) << mode;
    }
    dialog.Choose(res::IdcPuzzle, 3);
    EXPECT_EQ(GridRect(dialog).Width(), GridArea(dialog).Width()) << "3 x 20 spans the width";
    // The two square boards. The area is wider than it is high, so the height limits them, and
    // with as many columns as rows the grid comes out exactly square.
    for (int mode : {4, 7}) {
        dialog.Choose(res::IdcPuzzle, mode);
        EXPECT_EQ(GridRect(dialog).Height(), GridArea(dialog).Height()) << mode;
        EXPECT_EQ(GridRect(dialog).Width(), GridRect(dialog).Height()) << mode;
    }
}

TEST(MainDialog, TheHelpButtonShowsWithItsHandler) {
    // The dialog handles the Help command, so the platform leaves the button visible.
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.Control(fondix::platform::ID_HELP)->isHidden());
}

TEST(MainDialog, TheEngineBlocksComeAndGoWithTheDialog) {
    auto dialog = std::make_unique<DrivenDialog>();
    // Both blocks exist as soon as the object does, before it has a window.
    EXPECT_NE(dialog->PlacementTable, nullptr);
    EXPECT_NE(dialog->SolutionStore, nullptr);
    ASSERT_TRUE(dialog->Create());
    dialog.reset(); // the window and both blocks go; ASan watches
}

TEST(MainDialog, TheMinimisedWindowShowsTheIconCentred) {
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Equal cache keys mean the very same icon data, not just a similar picture.
    EXPECT_EQ(dialog.OnQueryDragIcon().cacheKey(), dialog.AppIcon.cacheKey());
    QWidget* window = dialog.Widget();
    window->showMinimized();
    if (!window->isMinimized()) {
        GTEST_SKIP() << "this platform does not minimise windows";
    }
    // The dialog's own painting, without its children (a minimised window shows none).
    QImage picture(window->size(), QImage::Format_ARGB32);
    // Pixels the painting misses stay black and so stand out from the face colour.
    picture.fill(Qt::black);
    window->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The icon's 32 x 32 image, centred as (client - 32 + 1) / 2; the rest is the face colour.
    const QImage icon = dialog.AppIcon.pixmap(32, 32).toImage();
    // The + 1 puts an odd pixel on the left and above: a width of 101 leaves 69, giving 35 before
    // the icon and 34 after. FitGridRect does the opposite.
    const int x = (window->width() - 32 + 1) / 2;
    const int y = (window->height() - 32 + 1) / 2;
    int same = 0;
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 32; ++i) {
            same += picture.pixelColor(x + i, y + j).rgb() == icon.pixelColor(i, j).rgb() ? 1 : 0;
        }
    }
    // More than 921 of the 1024 pixels must agree. The slack covers transparent parts of the icon,
    // where the picture shows the face colour.
    EXPECT_GT(same, 32 * 32 * 9 / 10);
    const QColor face = window->palette().color(QPalette::Window);
    // Two opposite corners, clear of the icon in the middle.
    EXPECT_EQ(picture.pixelColor(2, 2).rgb(), face.rgb());
    EXPECT_EQ(picture.pixelColor(window->width() - 3, window->height() - 3).rgb(), face.rgb());
}
