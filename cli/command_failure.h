#pragma once

#include <cstdio>
#include <string>

namespace fondix::cli {

// Says on standard error what stopped the command, as all its messages begin, and returns the
// exit status to end with.
inline int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "fondix-solve: %s\n", message.c_str());
    return status;
}

} // namespace fondix::cli
