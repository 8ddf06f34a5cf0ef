#pragma once

#include "builtin_job.h"
#include "subtree_run.h"

#include <cstdint>
#include <memory>

namespace fondix::run::testing {

// A built-in puzzle's whole run on `jobs` threads, split, merged and finished as the solve
// command runs it; stops after `firstN` accepted solutions when above 0.
inline std::unique_ptr<BuiltinJob> RunBuiltin(int puzzle, unsigned seed, int jobs,
                                              std::uint64_t firstN = 0,
                                              const ProgressCallback& progress = {}) {
    auto job = std::make_unique<BuiltinJob>(puzzle, seed, firstN);
    job->Split();
    RunSettings settings;
    settings.jobs = jobs;
    settings.mergePromptly = firstN > 0;
    settings.progress = progress;
    settings.baseTrials = job->SplitTrials();
    RunSubtrees(*job, settings);
    job->Finish();
    return job;
}

} // namespace fondix::run::testing
