#pragma once

#include "scoped_hook.h"

#include <cstdint>
#include <functional>

namespace fondix::platform {

// Wall-clock milliseconds since the program started. The C library's clock() counts processor
// time on this system, which stands still while the program sleeps or waits for the user.
std::int64_t Clock();

// Blocks the calling thread for the given milliseconds; no event is handled meanwhile.
void Sleep(int milliseconds);

using ClockHook = std::function<std::int64_t()>;
using SleepHook = std::function<void(int milliseconds)>;

// Replaces Clock or Sleep for as long as the object lives (tests use them to see the pauses
// without waiting for them); the previous behaviour comes back when it is destroyed.
class ScopedClockHook : public ScopedHook<ClockHook> {
public:
    explicit ScopedClockHook(ClockHook hook);
};

class ScopedSleepHook : public ScopedHook<SleepHook> {
public:
    explicit ScopedSleepHook(SleepHook hook);
};

} // namespace fondix::platform
