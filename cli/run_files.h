#pragma once

#include "file_lock.h"
#include "solve_options.h"

#include <string>

namespace fondix::cli {

// The files a solve keeps beside its output, the checkpoint and a shard's result file: found
// through symbolic links as -o is, and locked against a second run while this one lives.
struct RunFiles {
    std::string checkpoint; // the file the checkpoint is in; empty without one
    std::string result;     // a shard's result file, as named; empty for a whole run
    run::FileLock checkpointLock;
    run::FileLock resultLock;

    // False with a reason when a file is another run's or its links go round in a loop.
    bool Take(const SolveOptions& options, const std::string& resultPath, std::string& error);
};

} // namespace fondix::cli
