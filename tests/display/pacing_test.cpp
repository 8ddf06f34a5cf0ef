// The pauses of the display speeds, seen through a sleep hook that records instead of sleeping.
#include "displayed_engine.h"
#include "timing.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fondix;

namespace {

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Grid.Create(nullptr, {0, 0, 300, 180}, 1001));
        Engine->SetUp(3, Grid);
        Engine->Log = &Log;
    }

    std::vector<std::string> Log; // renders and sleeps in the order they came
    platform::ScopedSleepHook Sleeps{
        [this](int ms) { Log.push_back("sleep " + std::to_string(ms)); }};
    CClrGrid Grid;
    std::unique_ptr<DisplayedEngine> Engine = std::make_unique<DisplayedEngine>(Grid);
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(PacingTest, PausesByDisplaySettingRunStateAndStopAtEachSolution) {
    const struct {
        int mode, runState, stopAtEach;
        bool force;
        Events expected;
    } cases[] = {
        // Steps of a running search: only the two slow speeds pause.
        {DisplayNone, RunStarted, 0, false, {}},
        {DisplaySolutionsOnly, RunStarted, 0, false, {}},
        {DisplayFast, RunStarted, 0, false, {"render 0"}},
        {DisplayMedium, RunStarted, 0, false, {"render 0", "sleep 50"}},
        {DisplaySlow, RunStarted, 0, false, {"render 0", "sleep 200"}},
        // A forced render of a running search does not pause.
        {DisplayMedium, RunStarted, 0, true, {"render 1"}},
        {DisplaySlow, RunStarted, 1, true, {"render 1"}},
        // The replay of a completed run pauses at every speed from fast on.
        {DisplayNone, RunCompleted, 0, true, {"render 1"}},
        {DisplaySolutionsOnly, RunCompleted, 0, true, {"render 1"}},
        {DisplayFast, RunCompleted, 0, true, {"render 1", "sleep 50"}},
        {DisplayMedium, RunCompleted, 0, true, {"render 1", "sleep 200"}},
        {DisplaySlow, RunCompleted, 0, true, {"render 1", "sleep 500"}},
        // ... but not when it stops at each solution.
        {DisplaySlow, RunCompleted, 1, true, {"render 1"}},
        // A step after completion gets both pauses.
        {DisplayMedium, RunCompleted, 0, false, {"render 0", "sleep 50", "sleep 200"}},
        // Before a run nothing pauses a forced render.
        {DisplaySlow, RunNotStarted, 0, true, {"render 1"}},
    };
    for (const auto& c : cases) {
        Log.clear();
        Engine->DisplayMode = c.mode;
        Engine->RunState = c.runState;
        Engine->StopAtEachSolution = c.stopAtEach;
        Engine->RenderBoard(c.force);
        EXPECT_EQ(Log, c.expected) << "mode " << c.mode << ", run state " << c.runState
                                   << ", stop at each " << c.stopAtEach << ", force " << c.force;
    }
}

TEST_F(PacingTest, DuringARunAtMediumSpeedEveryStepPausesAndTheForcedRenderDoesNot) {
    // Run the real search at DisplayMedium and stop it after 300 steps from the sleep hook,
    // as a second press of the button would between two steps.
    int stepPauses = 0;
    platform::ScopedSleepHook stopLater([&](int ms) {
        Log.push_back("sleep " + std::to_string(ms));
        if (++stepPauses == 300) {
            Engine->StopRequest = 1;
        }
    });
    Engine->DisplayMode = DisplayMedium;
    Engine->RunState = RunStarted;
    EXPECT_FALSE(Engine->RunSearch()) << "stopped, not exhausted";

    int steps = 0, forced = 0;
    for (std::size_t i = 0; i < Log.size(); ++i) {
        if (Log[i] == "render 0") {
            ++steps;
            ASSERT_LT(i + 1, Log.size());
            EXPECT_EQ(Log[i + 1], "sleep 50") << "after step " << steps;
        } else if (Log[i] == "render 1") {
            ++forced;
            EXPECT_TRUE(i + 1 == Log.size() || Log[i + 1] != "sleep 50")
                << "a forced render is not paused";
        }
    }
    EXPECT_GE(steps, 300);
    EXPECT_EQ(stepPauses, steps);
    EXPECT_GE(forced, 1) << "the search shows the board when it returns after a stop";
}
