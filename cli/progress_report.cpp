#include "progress_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace fondix::cli {

namespace {

// How often a JSON progress line is written.
constexpr double JsonSeconds = 2.0;

} // namespace

ProgressReport::ProgressReport(const SolveOptions& options, const run::PuzzleRun& run)
    : run_(run), json_(options.progressJson), start_(run::Clock::now()) {
    if (options.progress && isatty(STDERR_FILENO)) {
        meter_.emplace(stderr);
    }
}

void ProgressReport::Update(double fraction, std::uint64_t trials) {
    if (!started_) {
        started_ = true;
        startFraction_ = fraction;
    }
    lastFraction_ = fraction;
    lastTrials_ = trials;
    if (meter_) {
        meter_->Update(fraction, trials);
    }
    const bool final = fraction >= 1 && !wroteFinal_;
    if (json_ && (final || (fraction < 1 && run::SecondsSince(lastJson_) >= JsonSeconds))) {
        wroteFinal_ = wroteFinal_ || final;
        WriteJson();
    }
}

void ProgressReport::WriteJson() {
    lastJson_ = run::Clock::now();
    const double elapsed = run::SecondsSince(start_);
    const double left = SecondsLeft(lastFraction_, startFraction_, elapsed);
    const nlohmann::json line = {
        {"fraction", std::round(lastFraction_ * 1e6) / 1e6},
        {"trials", lastTrials_},
        {"solutions", run_.SolutionsSoFar()},
        {"elapsedSeconds", std::round(elapsed * 1e3) / 1e3},
        {"secondsLeft",
         left < 0 ? nlohmann::json(nullptr) : nlohmann::json(std::round(left * 1e3) / 1e3)},
    };
    // Over the bar's line, if there is one: the bar redraws itself next time.
    std::fprintf(stderr, meter_ ? "\r\033[K%s\n" : "%s\n", line.dump().c_str());
    std::fflush(stderr);
}

void ProgressReport::Say(const std::string& message) {
    std::fprintf(stderr, meter_ ? "\r\033[Kfondix-solve: %s\n" : "fondix-solve: %s\n",
                 message.c_str());
    std::fflush(stderr);
}

} // namespace fondix::cli
