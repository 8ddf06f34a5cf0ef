#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fondix::cli {

enum class SolutionFormat { None, Text, Json, Svg };

struct SolveOptions {
    int puzzle = 0;
    std::optional<unsigned> seed;
    SolutionFormat format = SolutionFormat::None;
    std::string outputPath; // empty: standard output
    int jobs = 0;           // worker threads; 0: one per core
    int first = 0;          // stop after this many solutions; 0: find them all
    bool stats = false;     // print the trials and times of every phase
    bool progress = true;   // only shown when stderr is a terminal
    bool help = false;
    bool list = false;
};

struct ParseResult {
    std::optional<SolveOptions> options;
    std::string error; // set when options is empty
};

// Parses the arguments after the program name.
ParseResult ParseSolveOptions(const std::vector<std::string>& args);

// The puzzle index of a name ("milk-6x10", "6x10") or an index ("0" to "7"); -1 when unknown.
int FindPuzzle(const std::string& name);

// Largest --jobs accepted.
inline constexpr int MaxJobs = 256;

std::string UsageText();
std::string PuzzleListText();

} // namespace fondix::cli
