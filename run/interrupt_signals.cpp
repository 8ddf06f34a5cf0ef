#include "interrupt_signals.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace fondix::run {

namespace {

constexpr int Slots = 4;
constexpr int PathBytes = 4096;

std::atomic<bool> requested{false};
volatile std::sig_atomic_t signalNumber = 0;
// Written before the slot is marked used, read only in the handler: plain arrays of chars.
char paths[Slots][PathBytes];
std::atomic<bool> used[Slots];

void OnInterrupt(int signal) {
    // Only async-signal-safe calls here.
    for (int slot = 0; slot < Slots; ++slot) {
        if (used[slot].load()) {
            ::unlink(paths[slot]);
        }
    }
    if (requested.exchange(true)) {
        ::_exit(128 + signal);
    }
    signalNumber = signal;
}

} // namespace

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // The run looks at the flag: a read or write that the signal came upon goes on, rather
    // than failing as if the file were at fault.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A file grown past the size limit is a failed write like a full disk's, told as such.
    std::signal(SIGXFSZ, SIG_IGN);
}

const std::atomic<bool>& InterruptRequested() {
    return requested;
}

int InterruptExitStatus() {
    return 128 + (signalNumber != 0 ? static_cast<int>(signalNumber) : SIGINT);
}

int RegisterTemporaryFile(const char* path) {
    if (std::strlen(path) >= PathBytes) {
        return -1;
    }
    for (int slot = 0; slot < Slots; ++slot) {
        if (!used[slot].load()) {
            std::strcpy(paths[slot], path);
            used[slot].store(true);
            return slot;
        }
    }
    return -1;
}

void ForgetTemporaryFile(int slot) {
    if (slot >= 0 && slot < Slots) {
        used[slot].store(false);
    }
}

} // namespace fondix::run
