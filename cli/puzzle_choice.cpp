#include "puzzle_choice.h"

#include "builtin_puzzle_run.h"
#include "builtin_puzzles.h"
#include "puzzle_modes.h"
#include "stored_puzzle.h"

#include <sys/stat.h>

namespace fondix::cli {

run::PackingRunRequest PackingRequest(const SolveOptions& options, bool keepSolutions) {
    return {options.count, keepSolutions || options.format != run::SolutionFormat::None,
            options.first, options.shards > 0 || !options.checkpointPath.empty()};
}

std::unique_ptr<run::PuzzleRun> MakePuzzleRun(const SolveOptions& options, unsigned seed,
                                              const std::atomic<bool>* interrupt,
                                              std::string& error) {
    if (options.puzzle >= 0) {
        if (options.count == run::CountKind::All) {
            // The built-in engine counts classes only: every filling needs the general one.
            return run::MakePackingRun(puzzle_file::BuiltinPuzzleSpec(options.puzzle),
                                       GetPuzzleMode(options.puzzle).name, PackingRequest(options),
                                       interrupt);
        }
        return std::make_unique<run::BuiltinPuzzleRun>(options.puzzle, seed, options.first);
    }
    struct stat info {};
    if (::stat(options.puzzleFile.c_str(), &info) != 0 &&
        options.puzzleFile.find_first_of("./") == std::string::npos) {
        error = "unknown puzzle '" + options.puzzleFile +
                "': not a built-in puzzle (try --list), and no file of that name";
        return nullptr;
    }
    packing::PuzzleSpec puzzle;
    if (!run::LoadPuzzleFile(options.puzzleFile, options.problem, puzzle, error)) {
        return nullptr;
    }
    // Found now, not after hours of work at the merge or the resumption.
    const bool stored = options.shards > 0 || !options.checkpointPath.empty();
    if (const std::string problem = stored ? run::StoredPuzzleProblem(puzzle) : std::string();
        !problem.empty()) {
        error = options.puzzleFile + ": cannot be kept in a checkpoint or result file: " + problem;
        return nullptr;
    }
    return run::MakePackingRun(puzzle, run::BaseName(options.puzzleFile), PackingRequest(options),
                               interrupt);
}

} // namespace fondix::cli
