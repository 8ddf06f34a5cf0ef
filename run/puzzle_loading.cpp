#include "puzzle_loading.h"

#include "load_puzzle.h"
#include "packing_puzzle_run.h"
#include "puzzle_reader.h"

namespace fondix::run {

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
                                          const std::string& name, const PackingRunRequest& request,
                                          const std::atomic<bool>* interrupt) {
    return std::make_unique<PackingPuzzleRun>(puzzle, name, request.count, request.keepSolutions,
                                              request.first, !request.storesTasks, interrupt);
}

} // namespace fondix::run
