#include "displayed_engine.h"
#include "grid_pixels.h"
#include "piece_palette.h"
#include "static_control.h"
#include "sys_colors.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace fondix;
using platform::CRect;

namespace {

// A grid and two counters in a window, with an engine whose hooks draw into them.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Host.Create(nullptr, {0, 0, 600, 300}, 0));
        ASSERT_TRUE(Grid.Create(&Host, {0, 0, 400, 240}, 1001));
        ASSERT_TRUE(Trials.Create(&Host, {420, 10, 500, 30}, 1010));
        ASSERT_TRUE(Solutions.Create(&Host, {420, 40, 500, 60}, 1011));
        Engine->Renderer.AttachCounters(&Trials, &Solutions);
        Host.ShowWindow(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Host.Widget())); // repaints need a window
    }

    platform::CWnd Host;
    CClrGrid Grid;
    platform::CStatic Trials;
    platform::CStatic Solutions;
    std::unique_ptr<DisplayedEngine> Engine = std::make_unique<DisplayedEngine>(Grid);
};

} // namespace

TEST_F(RenderTest, CopiesEveryBoardCellIntoTheGridColumnByColumn) {
    Engine->SetUp(4, Grid); // 8 x 8 with the centre 2 x 2 blocked
    // Some grid cells hold old colours and flags the render must treat by its rules.
    for (int i = 0; i < 64; ++i) {
        Grid.CellColors[i] = 0x010203;
        Grid.CellFlags[i] = CClrGrid::GridFlagSlash;
    }
    Engine->Board[Engine->BoardIndex(0, 0)] = 0;  // piece 0 at the top left
    Engine->Board[Engine->BoardIndex(7, 2)] = 11; // piece 11 in row 7, column 2
    Engine->RenderBoard(true);

    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            const int i = c * 8 + r;
            const std::uint8_t code = Engine->Board[Engine->BoardIndex(r, c)];
            if (code == CellWall) {
                EXPECT_EQ(Grid.CellFlags[i], CClrGrid::GridFlagSlash) << "only Visible cleared";
                EXPECT_EQ(Grid.CellColors[i], 0x010203u) << "colour left as it was";
            } else if (code == CellEmpty) {
                EXPECT_EQ(Grid.CellFlags[i], 7u) << "Vacant and Visible set, others kept";
                EXPECT_EQ(Grid.CellColors[i], 0x010203u);
            } else {
                EXPECT_EQ(Grid.CellFlags[i], CClrGrid::GridFlagSlash | CClrGrid::GridFlagVisible);
                EXPECT_EQ(Grid.CellColors[i], PiecePalette[code]);
            }
        }
    }
    EXPECT_EQ(Grid.CellColors[0], PiecePalette[0]);
    EXPECT_EQ(Grid.CellColors[2 * 8 + 7], PiecePalette[11]);
    EXPECT_EQ(Grid.CellFlags[3 * 8 + 3], CClrGrid::GridFlagSlash) << "a blocked centre cell";
}

TEST_F(RenderTest, AStepRenderBelowTheFastDisplayTouchesNothing) {
    Engine->SetUp(0, Grid);
    Engine->RunState = RunStarted;
    Engine->TrialCount = 77;
    Trials.SetWindowText(QStringLiteral("before"));
    for (int mode : {DisplayNone, DisplaySolutionsOnly}) {
        Engine->DisplayMode = mode;
        const int paints = Grid.Stats().paints;
        Engine->RenderBoard(false);
        Engine->Renderer.RenderBoard(*Engine, false); // the renderer checks it too
        EXPECT_EQ(Grid.Stats().paints, paints) << mode;
        EXPECT_EQ(Grid.CellFlags[0], CClrGrid::GridFlagVisible) << "a new cell, untouched";
        EXPECT_EQ(Trials.GetWindowText(), u"before") << mode;
    }
    // Forced, even DisplayNone draws the whole board and shows the trials.
    Engine->DisplayMode = DisplayNone;
    Engine->RenderBoard(true);
    EXPECT_EQ(Grid.CellFlags[0], CClrGrid::GridFlagVisible | CClrGrid::GridFlagVacant);
    EXPECT_EQ(Trials.GetWindowText(), u"77");
}

TEST_F(RenderTest, RepaintsTheGridBeforeReturning) {
    Engine->SetUp(0, Grid);
    Engine->DisplayMode = DisplayFast;
    const int paints = Grid.Stats().paints;
    Engine->RenderBoard(false);
    EXPECT_EQ(Grid.Stats().paints, paints + 1);
    EXPECT_EQ(Grid.Stats().cellsDrawnLastPaint, 60);
    // The pixels on screen already show the board: the first cell is hatched.
    const QImage image = GrabGrid(Grid);
    const QRgb shadow =
        Opaque(platform::GetSysColor(platform::SysColor::BtnShadow, Grid.Widget()->palette()));
    EXPECT_EQ(image.pixel(0, 0), shadow);
}

TEST_F(RenderTest, CountersFollowTheRunState) {
    const struct {
        int runState, trials, solutions, cursor;
        const char16_t* trialText;
        const char16_t* solutionText;
    } cases[] = {
        {RunNotStarted, 15, 4, 0, u"", u""},
        {RunStarted, 0, 0, 0, u"0", u"0"},
        {RunStarted, 123456, 7, 3, u"123456", u"7"},
        {RunCompleted, 9999, 5, 2, u"9999", u"3 / 5"},
        {RunCompleted, 9999, 5, 4, u"9999", u"5 / 5"},
        {RunCompleted, 4242, 0, 0, u"4242", u"0"},
    };
    for (const auto& c : cases) {
        Engine->RunState = c.runState;
        Engine->TrialCount = c.trials;
        Engine->SolutionCount = c.solutions;
        Engine->ReplayCursor = c.cursor;
        Engine->ShowTrialCount();
        Engine->ShowSolutionCount();
        EXPECT_EQ(Trials.GetWindowText(), QString::fromUtf16(c.trialText)) << c.runState;
        EXPECT_EQ(Solutions.GetWindowText(), QString::fromUtf16(c.solutionText)) << c.runState;
    }
}

TEST_F(RenderTest, TheTrialCounterStaysFrozenOnceTheRunHasCompleted) {
    Engine->SetUp(3, Grid);
    Engine->RunState = RunStarted;
    Engine->TrialCount = 500;
    Engine->RenderBoard(true);
    EXPECT_EQ(Trials.GetWindowText(), u"500");
    Engine->RunState = RunCompleted;
    Engine->TrialCount = 501;
    Engine->StopAtEachSolution = 1; // no replay pause in this test
    Engine->RenderBoard(true);
    EXPECT_EQ(Trials.GetWindowText(), u"500");
    EXPECT_EQ(Solutions.GetWindowText(), u"") << "a render never shows the solution count";
}

TEST_F(RenderTest, CodesWithoutAPaletteColourShowAsFreeCells) {
    // A cell marked by the region check, or any code past the twelve pieces, has no colour of
    // its own; it must not be looked up beyond the palette.
    Engine->SetUp(0, Grid);
    Engine->Board[Engine->BoardIndex(0, 0)] = CellMarked;
    Engine->Board[Engine->BoardIndex(1, 0)] = 12;
    Engine->Board[Engine->BoardIndex(2, 0)] = 0xFC;
    Engine->RenderBoard(true);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Grid.CellFlags[r], CClrGrid::GridFlagVisible | CClrGrid::GridFlagVacant) << r;
        EXPECT_EQ(Grid.CellColors[r], CClrGrid::NewCellColor) << r;
    }
}

TEST_F(RenderTest, ABoardLargerThanTheGridFillsOnlyTheGridsCells) {
    // The owner forgot to size the grid for the board. The render runs inside an event handler:
    // it must neither throw nor write past the grid.
    Engine->SetUp(0, Grid);
    Grid.SetGridSize(2, 2);
    Engine->Board[Engine->BoardIndex(1, 0)] = 0;
    Engine->RenderBoard(true);
    EXPECT_EQ(Grid.CellFlags.GetSize(), 4);
    // Grid cells 0 to 3 took the first four cells of the board's first column.
    EXPECT_EQ(Grid.CellColors[1], PiecePalette[0]);
    EXPECT_EQ(Grid.CellFlags[1], CClrGrid::GridFlagVisible);
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(Grid.CellFlags[i], CClrGrid::GridFlagVisible | CClrGrid::GridFlagVacant) << i;
    }
}
