#include "timing.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace fondix::platform;

TEST(Clock, CountsWallTimeWhileTheProgramSleeps) {
    // Processor time would stand still here; the program's clock must not.
    const std::int64_t before = Clock();
    EXPECT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(Clock() - before, 30);
}

TEST(Clock, HooksReplaceClockAndSleepAndRestoreThem) {
    std::vector<int> slept;
    {
        ScopedSleepHook sleep([&](int ms) { slept.push_back(ms); });
        ScopedClockHook clock([] { return std::int64_t{123456}; });
        Sleep(500);
        Sleep(0);
        EXPECT_EQ(Clock(), 123456);
        {
            ScopedClockHook inner([] { return std::int64_t{7}; });
            EXPECT_EQ(Clock(), 7);
        }
        EXPECT_EQ(Clock(), 123456);
    }
    EXPECT_EQ(slept, (std::vector<int>{500, 0}));
    EXPECT_LT(Clock(), 123456); // the real clock is back (the test suite runs far shorter)
}
