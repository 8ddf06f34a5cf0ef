#pragma once

#include "puzzle_loading.h"
#include "puzzle_run.h"
#include "solve_options.h"

#include <atomic>
#include <memory>
#include <string>

namespace fondix::cli {

// What the options ask of a run of a user's puzzle.
run::PackingRunRequest PackingRequest(const SolveOptions& options, bool keepSolutions = false);

// The puzzle the options name, on the engine that solves it: the built-in engine for a built-in
// puzzle, the general one for a file. Null with a reason when the file is missing or wrong.
std::unique_ptr<run::PuzzleRun> MakePuzzleRun(const SolveOptions& options, unsigned seed,
                                              const std::atomic<bool>* interrupt,
                                              std::string& error);

} // namespace fondix::cli
