/*
 * Provides the program's clock and sleep, each of which asks its hook first and turns to the
 * system only when none is set. The scoped hook classes fill these slots and restore them. Time
 * comes from a steady clock, so setting the system time does not make it jump.
 */
#include "timing.h"

#include <chrono>
#include <thread>
#include <utility>

namespace fondix::platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point ProgramStart() {
    // Fixed by the first call. As a local static it is also ready for static objects of other
    // files that call Clock() during start-up.
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

// Taken while the program's static objects are set up, before main runs.
[[maybe_unused]] const SteadyClock::time_point ProgramStartAtLoad = ProgramStart();

ClockHook& CurrentClockHook() {
    static ClockHook hook;
    return hook;
}

SleepHook& CurrentSleepHook() {
    static SleepHook hook;
    return hook;
}

} // namespace

std::int64_t Clock() {
    if (const ClockHook& hook = CurrentClockHook()) {
        return hook();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() -
                                                                 ProgramStart())
        .count();
}

void Sleep(int milliseconds) {
    if (const SleepHook& hook = CurrentSleepHook()) {
        hook(milliseconds);
        return;
    }
    // Zero and negative times return at once here, though a hook is given them unchanged.
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

ScopedClockHook::ScopedClockHook(ClockHook hook)
    : ScopedHook(CurrentClockHook(), std::move(hook)) {}

ScopedSleepHook::ScopedSleepHook(SleepHook hook)
    : ScopedHook(CurrentSleepHook(), std::move(hook)) {}

} // namespace fondix::platform
