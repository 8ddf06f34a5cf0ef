#pragma once

#include <cstdint>

namespace fondix::platform {

// Chooses the poll points of a long operation at which the event queue is handled: those where
// at least a time slice has passed since it was last handled. Poll points can come millions of
// times a second, and handling an empty queue costs microseconds; a slice of a few hundredths of
// a second keeps the window as responsive as the user can tell. Most poll points cost a count
// and a compare: the clock (Clock) is read only at every pollsPerClockRead-th of them.
class PollPacer {
public:
    static constexpr int DefaultPollsPerClockRead = 256;
    static constexpr std::int64_t DefaultSliceMilliseconds = 15;

    explicit PollPacer(int pollsPerClockRead = DefaultPollsPerClockRead,
                       std::int64_t sliceMilliseconds = DefaultSliceMilliseconds);

    // Every poll point is due: the queue is handled at each of them.
    static PollPacer EveryPoll() { return PollPacer(1, 0); }

    // True at a poll point where the queue is to be handled; the slice starts again from it.
    bool Due() {
        if (++PollsSinceClockRead < PollsPerClockRead) {
            return false;
        }
        PollsSinceClockRead = 0;
        return SliceOver();
    }

    int PollsPerClock() const { return PollsPerClockRead; }
    std::int64_t SliceMilliseconds() const { return Slice; }

private:
    bool SliceOver();

    int PollsPerClockRead;
    std::int64_t Slice;
    int PollsSinceClockRead = 0;
    std::int64_t LastDue = 0;
};

} // namespace fondix::platform
