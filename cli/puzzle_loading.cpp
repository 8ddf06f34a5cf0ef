#include "puzzle_loading.h"

#include "builtin_puzzle_run.h"
#include "builtin_puzzles.h"
#include "load_puzzle.h"
#include "packing_puzzle_run.h"
#include "puzzle_modes.h"
#include "puzzle_reader.h"

#include <sys/stat.h>

namespace fondix::cli {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool LoadPuzzleFile(const std::string& path, int problem, packing::PuzzleSpec& puzzle,
                    std::string& error) {
    importers::LoadOptions options;
    options.burrTools.problem = problem;
    const puzzle_file::ReadResult read =
        importers::LoadPuzzle(path, puzzle_file::ReadPuzzleText, options);
    if (!read) {
        error = read.error.Text();
        return false;
    }
    puzzle = *read.puzzle;
    return true;
}

std::unique_ptr<PuzzleRun> MakePackingRun(const packing::PuzzleSpec& puzzle,
                                          const std::string& name, const SolveOptions& options,
                                          const std::atomic<bool>* interrupt, bool keepSolutions) {
    return std::make_unique<PackingPuzzleRun>(
        puzzle, name, options.count, keepSolutions || options.format != SolutionFormat::None,
        options.first, interrupt);
}

std::unique_ptr<PuzzleRun> MakePuzzleRun(const SolveOptions& options, unsigned seed,
                                         const std::atomic<bool>* interrupt, std::string& error) {
    if (options.puzzle >= 0) {
        if (options.count == CountKind::All) {
            // The built-in engine counts classes only: every filling needs the general one.
            return MakePackingRun(puzzle_file::BuiltinPuzzleSpec(options.puzzle),
                                  GetPuzzleMode(options.puzzle).name, options, interrupt);
        }
        return std::make_unique<BuiltinPuzzleRun>(options.puzzle, seed, options.first);
    }
    struct stat info {};
    if (::stat(options.puzzleFile.c_str(), &info) != 0 &&
        options.puzzleFile.find_first_of("./") == std::string::npos) {
        error = "unknown puzzle '" + options.puzzleFile +
                "': not a built-in puzzle (try --list), and no file of that name";
        return nullptr;
    }
    packing::PuzzleSpec puzzle;
    if (!LoadPuzzleFile(options.puzzleFile, options.problem, puzzle, error)) {
        return nullptr;
    }
    return MakePackingRun(puzzle, BaseName(options.puzzleFile), options, interrupt);
}

} // namespace fondix::cli
