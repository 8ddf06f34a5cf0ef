#pragma once

#include <utility>

namespace fondix::platform {

// Puts a hook into a slot for as long as the object lives, and the previous hook back when it
// is destroyed. The platform calls that tests replace (message boxes, sleeps, the clock, the
// desktop, new processes) call their slot's hook, when one is set, instead of the system.
template <class Hook>
class ScopedHook {
public:
    ScopedHook(Hook& slot, Hook hook)
        : Slot(slot), Previous(std::exchange(slot, std::move(hook))) {}
    ~ScopedHook() { Slot = std::move(Previous); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook& Slot;
    Hook Previous;
};

} // namespace fondix::platform
