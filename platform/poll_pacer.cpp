#include "poll_pacer.h"

#include "timing.h"

namespace fondix::platform {

PollPacer::PollPacer(int pollsPerClockRead, std::int64_t sliceMilliseconds)
    : PollsPerClockRead(pollsPerClockRead < 1 ? 1 : pollsPerClockRead),
      Slice(sliceMilliseconds < 0 ? 0 : sliceMilliseconds) {}

bool PollPacer::SliceOver() {
    const std::int64_t now = Clock();
    // A clock that went back (a test's) starts a new slice rather than waiting for it.
    if (now - LastDue < Slice && now >= LastDue) {
        return false;
    }
    LastDue = now;
    return true;
}

} // namespace fondix::platform
