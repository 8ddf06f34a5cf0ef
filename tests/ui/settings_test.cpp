/*
 * Checks how the display choice, the stop-at-each box and the puzzle choice act on one another and
 * on a paused run. The tests work through the controls of a newly created dialog, then compare
 * what the widgets show with the members behind them. A press of the start button returns after
 * the run has paused or ended, so a test that wants a paused run posts the second press from the
 * poll callback.
 */
#include "driven_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace res = fondix::res;

namespace {

class Settings : public ::testing::Test {
protected:
    // The seed is set before the dialog is created. A failed assertion here keeps the test body
    // from running on a dialog that does not exist.
    void SetUp() override {
        Dialog.SetShuffleSeed(1);
        ASSERT_TRUE(Dialog.Create());
    }
    // The clock and the report catcher are declared before the dialog, so they are built first and
    // still exist while it is destroyed.
    TestTime Time;
    ReportCatcher Reports;
    DrivenDialog Dialog;
};

} // namespace

TEST_F(Settings, TickingStopAtEachWithNoDisplaySwitchesToSolutionsOnly) {
    Dialog.Choose(res::IdcDisplay, 0);
    ASSERT_EQ(Dialog.DisplayMode, fondix::DisplayNone);
    Dialog.Click(res::IdcStopAtEachSolution);
    EXPECT_TRUE(Dialog.Checked());
    EXPECT_EQ(Dialog.StopAtEachSolution, 1);
    EXPECT_EQ(Dialog.Selection(res::IdcDisplay), fondix::DisplaySolutionsOnly);
    EXPECT_EQ(Dialog.DisplayMode, fondix::DisplaySolutionsOnly);
}

TEST_F(Settings, ChoosingNoDisplayClearsStopAtEachOtherSpeedsLeaveIt) {
    Dialog.Click(res::IdcStopAtEachSolution);
    ASSERT_TRUE(Dialog.Checked());
    // With 1 at the end of the list, each choice differs from the one before it, and so does the 0
    // chosen after the loop.
    for (int display : {2, 3, 4, 1}) {
        Dialog.Choose(res::IdcDisplay, display);
        EXPECT_EQ(Dialog.DisplayMode, display);
        EXPECT_TRUE(Dialog.Checked()) << display;
    }
    Dialog.Choose(res::IdcDisplay, 0);
    EXPECT_FALSE(Dialog.Checked());
    EXPECT_EQ(Dialog.StopAtEachSolution, 0);
    EXPECT_EQ(Dialog.DisplayMode, fondix::DisplayNone);
    // Unticking and ticking with a display shown changes nothing else.
    Dialog.Choose(res::IdcDisplay, 2);
    Dialog.Click(res::IdcStopAtEachSolution);
    Dialog.Click(res::IdcStopAtEachSolution);
    EXPECT_FALSE(Dialog.Checked());
    EXPECT_EQ(Dialog.DisplayMode, fondix::DisplayFast);
}

TEST_F(Settings, ChangingTheDisplayKeepsTheRunChangingThePuzzleResetsIt) {
    Dialog.Choose(res::IdcPuzzle, 7);
    Dialog.OnPoll = [&](long long poll) {
        if (poll == 2000) {
            Dialog.PostClick(res::IdcStart);
        }
    };
    Dialog.Click(res::IdcStart);
    Dialog.OnPoll = nullptr;
    ASSERT_EQ(Dialog.RunState, fondix::RunStarted);
    const QString trials = Dialog.Text(res::IdcTrialCount);
    const QString solutions = Dialog.Text(res::IdcSolutionCount);
    // The board is copied because the later comparison needs the bytes as they were at the pause.
    std::uint8_t board[fondix::BoardBytes];
    std::memcpy(board, Dialog.Board, sizeof board);

    Dialog.Choose(res::IdcDisplay, 3);
    Dialog.Choose(res::IdcDisplay, 1);
    EXPECT_EQ(Dialog.Text(res::IdcTrialCount), trials);
    EXPECT_EQ(Dialog.Text(res::IdcSolutionCount), solutions);
    EXPECT_EQ(std::memcmp(board, Dialog.Board, sizeof board), 0);
    EXPECT_EQ(Dialog.Text(res::IdcStart), QStringLiteral("再スタート"));

    Dialog.Choose(res::IdcPuzzle, 6);
    EXPECT_EQ(Dialog.RunState, fondix::RunNotStarted);
    EXPECT_EQ(Dialog.Text(res::IdcTrialCount), QString());
    EXPECT_EQ(Dialog.Text(res::IdcSolutionCount), QString());
    EXPECT_EQ(Dialog.Text(res::IdcStart), QStringLiteral("スタート"));
    EXPECT_EQ(Dialog.Text(res::IdcBoardFrame), QStringLiteral("ホワイト 5 x 8"));
}

TEST_F(Settings, TheResetClearsStopAtEachUnderNoDisplay) {
    // A run with few solutions ticks the box even with なし; the next reset clears it again.
    Dialog.Choose(res::IdcPuzzle, 3);
    Dialog.Choose(res::IdcDisplay, 0);
    Dialog.Click(res::IdcStart);
    // Choosing display 0 leaves the box clear, so this tick has to come from the run. Without this
    // check, the clear box after the reset would prove nothing.
    ASSERT_TRUE(Dialog.Checked());
    Dialog.Click(res::IdcInitialize);
    EXPECT_FALSE(Dialog.Checked());
    EXPECT_TRUE(Dialog.Enabled(res::IdcStopAtEachSolution));
}

TEST_F(Settings, TheDisplaySpeedPacesTheSearchSteps) {
    Dialog.Choose(res::IdcPuzzle, 3);
    Dialog.Choose(res::IdcDisplay, 3); // 中速: 50 ms after every step
    Dialog.OnPoll = [&](long long poll) {
        if (poll == 50) {
            Dialog.PostClick(res::IdcStart);
        }
    };
    Dialog.Click(res::IdcStart);
    EXPECT_EQ(Dialog.RunState, fondix::RunStarted);
    // An empty list would pass the loop below without a single pause being checked.
    ASSERT_FALSE(Time.Sleeps.empty());
    for (int ms : Time.Sleeps) {
        EXPECT_EQ(ms, 50);
    }
}
