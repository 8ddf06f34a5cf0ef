#pragma once

#include "output_target.h"
#include "puzzle_run.h"
#include "solution_writer.h"
#include "solve_options.h"

#include <cstdio>
#include <optional>
#include <string>

namespace fondix::cli {

// Where a command's solutions and summary go.
struct CommandOutputs {
    run::OutputTarget target;
    std::optional<run::SolutionWriter> writer;
    FILE* summary = stdout;

    // Opens the solutions' target when the options ask for solutions, and gives the run its
    // writer.
    bool Open(const SolveOptions& options, run::PuzzleRun& run, std::string& error);
    // Ends the solutions and puts their file in place; a failure leaves nothing behind.
    bool Finish(std::string& error);
};

} // namespace fondix::cli
