#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace fondix::cli {

// A progress bar on a terminal: percentage, trials per second and the time left, redrawn in
// place at most a few times a second and wiped when the run is over.
class ProgressMeter {
public:
    explicit ProgressMeter(std::FILE* stream);
    ~ProgressMeter();

    void Update(double fraction, long long trials);

    // The bar's text for a state of the run (no control characters).
    static std::string Line(double fraction, long long trials, double seconds);

private:
    std::FILE* stream_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drawn_ = false;
};

} // namespace fondix::cli
