#pragma once

#include "fondix_engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace fondix::cli {

// What a run took, phase by phase.
struct SolveStats {
    int tableTrials = 0;
    long long searchTrials = 0;
    int tasks = 0;
    double tableSeconds = 0;
    double splitSeconds = 0;
    double searchSeconds = 0; // the subtrees on the worker threads, and merging their boards
    double totalSeconds = 0;
};

// Called on the calling thread now and then: the estimated fraction of the search done (0 to 1,
// never decreasing, 1 exactly at the end) and the trials counted so far.
using ProgressCallback = std::function<void(double fraction, long long trials)>;

// One run of a puzzle split across threads. The first levels of the search are enumerated on
// the calling thread; the subtrees below them are searched by the workers; their complete boards
// are then offered to the solution filter in the order one thread would have found them, so the
// solutions, their order and the trial count are exactly those of a single-threaded run.
class CParallelSolver {
public:
    CParallelSolver(int puzzle, unsigned seed);
    ~CParallelSolver();

    // Runs with `jobs` worker threads; stops after `firstN` accepted solutions when above 0.
    void Solve(int jobs, int firstN, const ProgressCallback& progress = {});

    // The run's result: counters, solution store and piece order, as a single engine holds them.
    const CFondixEngine& Result() const;
    const SolveStats& Stats() const { return stats_; }

    // Depth of the enumerated levels: deep enough for many small subtrees.
    static constexpr int SplitDepth = 3;

private:
    class Splitter;
    std::unique_ptr<Splitter> splitter_;
    int puzzle_;
    unsigned seed_;
    SolveStats stats_;
};

} // namespace fondix::cli
