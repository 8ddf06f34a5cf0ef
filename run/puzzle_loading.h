#pragma once

#include "count_kind.h"
#include "puzzle_description.h"
#include "puzzle_run.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace fondix::run {

// Reads a puzzle file of any format we know. False with the reader's message, which names the
// file, line and column.
bool LoadPuzzleFile(const std::string& path, int problem, packing::PuzzleSpec& puzzle,
                    std::string& error);

// What a run of a user's puzzle is asked for.
struct PackingRunRequest {
    CountKind count = CountKind::Distinct;
    bool keepSolutions = false; // the solutions go somewhere (a writer, a result file)
    std::uint64_t first = 0;    // stop after this many solutions; 0: find them all
    // The run's tasks go to a checkpoint or to shards' result files, so it is split into tasks
    // even where its fillings could be counted without listing them.
    bool storesTasks = true;
};

// The general engine's run of a puzzle already read.
std::unique_ptr<PuzzleRun> MakePackingRun(const packing::PuzzleSpec& puzzle,
                                          const std::string& name, const PackingRunRequest& request,
                                          const std::atomic<bool>* interrupt);

// The file name without its folders: how runs name a file puzzle.
std::string BaseName(const std::string& path);

} // namespace fondix::run
