#include "headless_solver.h"

namespace fondix::cli {

CHeadlessSolver::CHeadlessSolver(int puzzle, std::optional<unsigned> seed,
                                 std::FILE* progressStream)
    : progress_(progressStream) {
    BuildAllOrientations();
    PuzzleMode = puzzle;
    // Poll points are only needed to show progress.
    DisplayMode = progress_ ? DisplaySolutionsOnly : DisplayNone;
    SetShuffleSeed(seed);
    SetupPuzzle();
    ResetRun();
}

double CHeadlessSolver::Solve() {
    start_ = lastPrint_ = std::chrono::steady_clock::now();
    RunState = 1;
    while (!RunSearch()) {
        StopRequest = 0; // nothing else asks to stop; resume
    }
    RunState = 2;
    if (progress_) {
        PrintProgress(true);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void CHeadlessSolver::PumpMessages() {
    // Reading the clock at every poll would cost more than the poll itself.
    if ((++polls_ & 0xFFFF) != 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPrint_ >= std::chrono::milliseconds(200)) {
        lastPrint_ = now;
        PrintProgress(false);
    }
}

void CHeadlessSolver::PrintProgress(bool final) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(progress_, "\r%s: %d trials, %d solutions, %.1f s", GetPuzzleMode(PuzzleMode).name,
                 TrialCount, SolutionCount, seconds);
    std::fputs(final ? "\r\033[K" : "\033[K", progress_);
    std::fflush(progress_);
}

} // namespace fondix::cli
