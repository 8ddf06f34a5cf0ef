#pragma once

#include "puzzle_description.h"
#include "puzzle_run.h"
#include "solve_options.h"

#include <atomic>
#include <memory>
#include <string>

namespace fondix::cli {

// Reads a puzzle file of any format we know. False with the reader's message, which names the
// file, line and column.
bool LoadPuzzleFile(const std::string& path, int problem, packing::PuzzleSpec& puzzle,
                    std::string& error);

// The puzzle the options name, on the engine that solves it: the built-in engine for a built-in
// puzzle, the general one for a file. Null with a reason when the file is missing or wrong.
std::unique_ptr<PuzzleRun> MakePuzzleRun(const SolveOptions& options, unsigned seed,
                                         const std::atomic<bool>* interrupt, std::string& error);

// The general engine's run of a puzzle already read; it keeps the solutions it finds when the
// options ask for them or keepSolutions says so.
std::unique_ptr<PuzzleRun> MakePackingRun(const packing::PuzzleSpec& puzzle,
                                          const std::string& name, const SolveOptions& options,
                                          const std::atomic<bool>* interrupt,
                                          bool keepSolutions = false);

// The file name without its folders: how runs name a file puzzle.
std::string BaseName(const std::string& path);

} // namespace fondix::cli
