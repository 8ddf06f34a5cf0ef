#include "poll_pacer.h"
#include "timing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using fondix::platform::PollPacer;
using fondix::platform::ScopedClockHook;

TEST(PollPacer, ReadsTheClockAtEveryNthPollAndIsDueOncePerSlice) {
    struct Case {
        std::string name;
        PollPacer pacer;
        std::vector<std::int64_t> clock; // the clock at poll 1, 2, ... (milliseconds)
        std::vector<int> due;            // the polls that are due
        int reads;                       // clock reads over all the polls
    };
    // A clock that moves one millisecond per poll point, from 1001 at poll 1.
    std::vector<std::int64_t> moving;
    for (int poll = 1; poll <= 30; ++poll) {
        moving.push_back(1000 + poll);
    }
    const std::vector<std::int64_t> frozen(12, 1000);
    const Case cases[] = {
        {"every poll, even with a frozen clock",
         PollPacer::EveryPoll(),
         frozen,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         12},
        // The first read ends the slice that began before the clock's start.
        {"frozen clock: only the first read", PollPacer(4, 10), frozen, {4}, 3},
        // Reads at 4, 8, 12, ...: due where 10 ms have passed since the last due read.
        {"moving clock", PollPacer(4, 10), moving, {4, 16, 28}, 7},
        {"a slice shorter than a read's polls",
         PollPacer(4, 2),
         moving,
         {4, 8, 12, 16, 20, 24, 28},
         7},
        // A clock that goes back starts a new slice at once.
        {"clock going back", PollPacer(1, 10), {1000, 1005, 500, 505, 510}, {1, 3, 5}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PollPacer pacer = c.pacer;
        std::size_t poll = 0;
        int reads = 0;
        const ScopedClockHook clock([&] {
            ++reads;
            return c.clock[poll - 1];
        });
        std::vector<int> due;
        for (poll = 1; poll <= c.clock.size(); ++poll) {
            if (pacer.Due()) {
                due.push_back(static_cast<int>(poll));
            }
        }
        EXPECT_EQ(due, c.due);
        EXPECT_EQ(reads, c.reads);
    }
}

TEST(PollPacer, SettingsBelowTheirRangeMeanEveryPollAndNoSlice) {
    const PollPacer pacer(0, -5);
    EXPECT_EQ(pacer.PollsPerClock(), 1);
    EXPECT_EQ(pacer.SliceMilliseconds(), 0);
    // The program's own: a few hundredths of a second at most.
    const PollPacer program;
    EXPECT_GT(program.SliceMilliseconds(), 0);
    EXPECT_LE(program.SliceMilliseconds(), 20);
}
