#pragma once

#include "solve_options.h"

namespace fondix::cli {

// Solves the puzzle the options name, the whole run or one shard of it, from a checkpoint where
// there is one; returns the process's exit status.
int RunSolveCommand(const SolveOptions& options);

} // namespace fondix::cli
