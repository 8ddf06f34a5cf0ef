#pragma once

#include "count_kind.h"
#include "solution_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fondix::cli {

struct SolveOptions {
    // --- The puzzle ---
    int puzzle = -1;        // a built-in puzzle, or -1 for a file
    std::string puzzleFile; // the file's path otherwise
    int problem = 1;        // which problem of a BurrTools file, from 1

    // --- The run ---
    std::optional<unsigned> seed;
    int jobs = 0;            // worker threads; 0: one per core
    std::uint64_t first = 0; // stop after this many solutions; 0: find them all
    run::CountKind count = run::CountKind::Distinct;
    int shards = 0; // 0: the whole run; otherwise the run's division into N shards
    int shard = 0;  // which one of them, 1 to N
    std::string checkpointPath;
    double checkpointSeconds = 2; // how often the checkpoint is brought up to date
    std::string resultPath;       // a shard's result file

    // --- Output ---
    run::SolutionFormat format = run::SolutionFormat::None;
    std::string outputPath; // empty: standard output
    bool stats = false;     // the trials and times of every phase
    bool progress = true;   // only shown when stderr is a terminal
    bool progressJson = false;

    // --- Other commands ---
    bool help = false;
    bool list = false;
    bool version = false;
    bool check = false;     // read and describe the puzzle without solving it
    int exportBuiltin = -1; // write this built-in puzzle as a file
    bool merge = false;     // combine shard result files
    std::vector<std::string> mergeFiles;
};

struct ParseResult {
    std::optional<SolveOptions> options;
    std::string error; // set when options is empty
};

// Parses the arguments after the program name. Options take their value as the next argument,
// after '=' (--jobs=2) or, for the one-letter ones, joined on (-j2).
ParseResult ParseSolveOptions(const std::vector<std::string>& args);

// The puzzle index of a name ("milk-6x10", "6x10") or an index ("0" to "7"); -1 when unknown.
int FindPuzzle(const std::string& name);

// Largest --jobs and --shards accepted.
inline constexpr int MaxJobs = 256;
inline constexpr int MaxShards = 100000;

std::string UsageText();
std::string PuzzleListText();

} // namespace fondix::cli
