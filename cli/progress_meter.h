#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fondix::cli {

// A progress bar on a terminal: percentage, trials per second and the time left, redrawn in
// place at most a few times a second and wiped when the run is over.
class ProgressMeter {
public:
    explicit ProgressMeter(std::FILE* stream);
    ~ProgressMeter();

    // The state of the run; fraction and trials include work done before this process started
    // (a checkpoint), which the first call tells apart.
    void Update(double fraction, std::uint64_t trials);

    // The bar's text for a state of the run (no control characters): the rate and time left
    // count only the work done in this process, from `startFraction` and `startTrials` on.
    static std::string Line(double fraction, double startFraction, std::uint64_t trials,
                            std::uint64_t startTrials, double seconds);

private:
    std::FILE* stream_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drawn_ = false;
    bool started_ = false;
    double startFraction_ = 0;
    std::uint64_t startTrials_ = 0;
};

// The seconds left, from the work done in the time elapsed: negative while nothing is known.
double SecondsLeft(double fraction, double startFraction, double seconds);

} // namespace fondix::cli
