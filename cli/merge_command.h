#pragma once

#include "solve_options.h"

namespace fondix::cli {

// Combines the result files of every shard of a run into what the whole run prints.
int RunMergeCommand(const SolveOptions& options);

} // namespace fondix::cli
