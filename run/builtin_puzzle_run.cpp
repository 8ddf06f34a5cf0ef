#include "builtin_puzzle_run.h"

#include "builtin_picture.h"
#include "builtin_puzzles.h"
#include "stored_puzzle.h"

#include <algorithm>
#include <cstdio>

namespace fondix::run {

BuiltinPuzzleRun::BuiltinPuzzleRun(int puzzle, unsigned seed, std::uint64_t firstN)
    : puzzle_(puzzle), seed_(seed), job_(std::make_unique<BuiltinJob>(puzzle, seed, firstN)) {}

void BuiltinPuzzleRun::Split(int /*shards*/) {
    // The engine's split is fixed: three levels give thousands of small subtrees on every board.
    job_->Split();
}

std::uint64_t BuiltinPuzzleRun::BaseTrials() const {
    return job_->SplitTrials();
}

std::uint64_t BuiltinPuzzleRun::SolutionsSoFar() const {
    return job_->Solutions();
}

void BuiltinPuzzleRun::Finish() {
    job_->Finish();
    if (writer_ != nullptr) {
        const CFondixEngine& result = job_->Result();
        BuiltinPainter painter(result);
        for (int k = 0; k < result.StoredSolutionCount(); ++k) {
            writer_->Add(painter.Draw(result.SolutionSnapshot(k)));
        }
    }
}

std::string BuiltinPuzzleRun::Summary(double seconds, bool withStats) const {
    const CFondixEngine& result = job_->Result();
    const PuzzleModeInfo& info = GetPuzzleMode(result.PuzzleMode);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "puzzle     %s (%d x %d, %d pieces)\n"
                  "solutions  %llu\n"
                  "trials     %llu\n"
                  "time       %.3f s\n",
                  info.name, info.rows, info.cols, info.pieceCount,
                  static_cast<unsigned long long>(job_->Solutions()),
                  static_cast<unsigned long long>(job_->Trials()), seconds);
    std::string summary = text;
    if (withStats) {
        std::snprintf(text, sizeof text,
                      "seed              %u\n"
                      "table trials      %llu\n"
                      "search trials     %llu\n"
                      "duplicates        %lld\n"
                      "subtrees          %zu\n",
                      seed_, static_cast<unsigned long long>(job_->TableTrials()),
                      static_cast<unsigned long long>(job_->Trials() - job_->TableTrials()),
                      static_cast<long long>(result.RejectedSolutions), job_->TaskCount());
        summary += text;
    }
    if (result.SolutionStoreOverflowed()) {
        summary += "note       only the first " + std::to_string(result.StoredSolutionCount()) +
                   " solutions fit the store and are written\n";
    }
    return summary;
}

RunIdentity BuiltinPuzzleRun::Identity() const {
    RunIdentity identity;
    identity.program = ProgramVersion();
    identity.engine = "built-in";
    identity.puzzleName = PuzzleName();
    identity.puzzleHash = Hex64(Fnv1a64(PuzzleText()));
    identity.seed = seed_;
    identity.splitDepth = BuiltinJob::SplitDepth;
    identity.taskCount = job_->TaskCount();
    identity.kept = "boards"; // every complete board: the merge filters them in order
    return identity;
}

std::string BuiltinPuzzleRun::PuzzleText() const {
    return StoredPuzzleText(puzzle_file::BuiltinPuzzleSpec(puzzle_));
}

std::string BuiltinPuzzleRun::PuzzleName() const {
    return GetPuzzleMode(puzzle_).name;
}

} // namespace fondix::run
