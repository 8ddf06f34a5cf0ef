#pragma once

#include "run_identity.h"
#include "solution_writer.h"
#include "subtree_run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fondix::run {

// One puzzle on one engine, as the solve and merge commands run it: a split run whose tasks may
// be searched here, taken from a checkpoint, or read from shards' result files, and merged in
// order either way. Both engines give the same commands the same things.
class PuzzleRun {
public:
    virtual ~PuzzleRun() = default;

    // Walks the first levels into tasks, finer for a run dealt to many shards where the engine
    // can choose.
    virtual void Split(int shards) = 0;
    // Before Split: a run that needs no tasks of its own (no shards, no checkpoint) may search a
    // small puzzle whole, on the calling thread, where the engine can tell that it is small.
    virtual void AllowWholeRun() {}
    virtual SubtreeJob& Job() = 0;
    // Each task's estimated work, the same in every process of the run: shards are dealt by it.
    virtual std::vector<double> TaskEstimates() = 0;
    // Trials before the tasks: the table builds and the first levels.
    virtual std::uint64_t BaseTrials() const = 0;
    // Solutions kept so far (for progress reports).
    virtual std::uint64_t SolutionsSoFar() const = 0;

    // Where solutions go as they are merged; null for none.
    virtual void SetWriter(SolutionWriter* writer) = 0;
    // After the merge: the final counts, and the solutions that wait until the end.
    virtual void Finish() = 0;

    // What the run prints at the end; the time is the caller's, extra lines with stats.
    virtual std::string Summary(double seconds, bool withStats) const = 0;
    // The run's identity without the shard numbers, which the caller sets.
    virtual RunIdentity Identity() const = 0;
    // The puzzle as the run's files store it (StoredPuzzleText): a merge rebuilds the run from it.
    virtual std::string PuzzleText() const = 0;
    virtual std::string PuzzleName() const = 0;
};

} // namespace fondix::run
