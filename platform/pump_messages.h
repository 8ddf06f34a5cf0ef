#pragma once

namespace fondix::platform {

// Handles every event that is waiting, posted ones included, and returns as soon as the queue is
// empty; it never waits for an event. Any handler of the program may run inside it, and the
// dialogs' keyboard navigation (Tab, arrows, Enter, Escape, F1) works as in the modal loop.
void PumpMessages();

} // namespace fondix::platform
