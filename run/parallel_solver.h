#pragma once

#include "builtin_job.h"
#include "subtree_run.h"

#include <cstdint>
#include <memory>

namespace fondix::run {

// What a run took, phase by phase.
struct SolveStats {
    std::uint64_t tableTrials = 0;
    std::uint64_t searchTrials = 0;
    std::size_t tasks = 0;
    double tableSeconds = 0;  // the table builds and the first levels
    double searchSeconds = 0; // the subtrees on the worker threads, and merging their boards
    double totalSeconds = 0;
};

// One run of a built-in puzzle split across threads: a BuiltinJob run from start to end.
class CParallelSolver {
public:
    CParallelSolver(int puzzle, unsigned seed);

    // Runs with `jobs` worker threads; stops after `firstN` accepted solutions when above 0.
    void Solve(int jobs, std::uint64_t firstN, const ProgressCallback& progress = {});

    // The run's result: counters, solution store and piece order, as a single engine holds them.
    const CFondixEngine& Result() const { return job_->Result(); }
    const SolveStats& Stats() const { return stats_; }

private:
    int puzzle_;
    unsigned seed_;
    std::unique_ptr<BuiltinJob> job_;
    SolveStats stats_;
};

} // namespace fondix::run
