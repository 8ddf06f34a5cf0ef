#pragma once

#include "packing_model.h"
#include "solve_options.h"

#include <string>

namespace fondix::cli {

// --check: reads the puzzle and describes it without solving it: the board, the pieces with
// their orientations, the symmetries found and the area balance. Returns the exit status.
int RunCheckCommand(const SolveOptions& options);

// The description --check prints, for a puzzle that passed the checks.
std::string PuzzleReport(const std::string& name, const packing::PackingModel& model);

// --export-builtin: writes a built-in puzzle as a puzzle file.
int RunExportCommand(const SolveOptions& options);

} // namespace fondix::cli
