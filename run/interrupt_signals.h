#pragma once

#include <atomic>

namespace fondix::run {

// Ctrl-C and SIGTERM: the first one sets the flag, which the run looks at every tenth of a
// second to stop after recording what it finished, and removes at once the temporary files
// registered below, so that none is left behind whatever happens next; a second one ends the
// process at once. Exit with InterruptExitStatus() afterwards.
void InstallInterruptHandlers();
const std::atomic<bool>& InterruptRequested();
// The usual status of a process ended by the signal: 130 for SIGINT, 143 for SIGTERM.
int InterruptExitStatus();

// A temporary file to remove on an interrupt; at most a few at a time. Returns a slot for
// Forget, or -1 when the path is too long or no slot is free.
int RegisterTemporaryFile(const char* path);
void ForgetTemporaryFile(int slot);

} // namespace fondix::run
