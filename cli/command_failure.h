#pragma once

#include "interrupt_signals.h"

#include <cstdio>
#include <string>

namespace fondix::cli {

// Says on standard error what stopped the command, as all its messages begin, and returns the
// exit status to end with.
inline int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "fondix-solve: %s\n", message.c_str());
    return status;
}

// Says that an interrupt (Ctrl-C, SIGTERM) stopped the command, and returns the exit status
// that tells which.
inline int Interrupted() {
    std::fprintf(stderr, "fondix-solve: interrupted\n");
    return run::InterruptExitStatus();
}

// The output could not be opened: a FIFO's open that waited for a reader gives up at an
// interrupt, and then the command ends as an interrupt ends it.
inline int FailOpeningOutput(const std::string& message) {
    return run::InterruptRequested() ? Interrupted() : Fail(message, 1);
}

} // namespace fondix::cli
