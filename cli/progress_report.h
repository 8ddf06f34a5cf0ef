#pragma once

#include "elapsed_time.h"
#include "progress_meter.h"
#include "puzzle_run.h"
#include "solve_options.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace fondix::cli {

// What a run shows while it goes on, on standard error: the progress bar on a terminal, JSON
// lines for schedulers, and messages on lines of their own.
class ProgressReport {
public:
    ProgressReport(const SolveOptions& options, const run::PuzzleRun& run);

    // Whether the run should report its progress at all.
    bool Wanted() const { return meter_.has_value() || json_; }
    void Update(double fraction, std::uint64_t trials);
    // A message for the user while the run goes on.
    void Say(const std::string& message);

private:
    void WriteJson();

    const run::PuzzleRun& run_;
    bool json_;
    std::optional<ProgressMeter> meter_;
    run::Clock::time_point start_;
    run::Clock::time_point lastJson_ = run::Clock::now() - std::chrono::hours(1);
    bool started_ = false;
    bool wroteFinal_ = false;
    double startFraction_ = 0;
    double lastFraction_ = 0;
    std::uint64_t lastTrials_ = 0;
};

} // namespace fondix::cli
