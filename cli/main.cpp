// fondix-solve: the puzzle engine from the command line, for scripts and benchmarks.

#include "atomic_file.h"
#include "headless_solver.h"
#include "solution_format.h"
#include "solve_options.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fondix;
using namespace fondix::cli;

namespace {

std::string Summary(const CHeadlessSolver& solver, double seconds) {
    const PuzzleModeInfo& info = GetPuzzleMode(solver.PuzzleMode);
    char text[512];
    std::snprintf(text, sizeof text,
                  "puzzle     %s (%d x %d, %d pieces)\n"
                  "solutions  %d\n"
                  "trials     %d\n"
                  "time       %.3f s\n",
                  info.name, info.rows, info.cols, info.pieceCount, solver.SolutionCount,
                  solver.TrialCount, seconds);
    std::string summary = text;
    if (solver.SolutionStoreFull()) {
        summary += "note       only the first " + std::to_string(solver.StoredSolutionCount()) +
                   " solutions fit the store and are written\n";
    }
    return summary;
}

std::string AllSolutions(const CHeadlessSolver& solver, SolutionFormat format) {
    std::string text;
    for (int k = 0; k < solver.StoredSolutionCount(); ++k) {
        if (format == SolutionFormat::Text) {
            text += "solution " + std::to_string(k + 1) + "\n";
            text += SolutionText(solver, solver.SolutionSnapshot(k)) + "\n";
        } else {
            text += SolutionJson(solver, solver.SolutionSnapshot(k), k + 1) + "\n";
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = ParseSolveOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "fondix-solve: %s\nTry 'fondix-solve --help'.\n",
                     parsed.error.c_str());
        return 2;
    }
    const SolveOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.list) {
        std::fputs(PuzzleListText().c_str(), stdout);
        return 0;
    }

    std::FILE* progress = options.progress && isatty(STDERR_FILENO) ? stderr : nullptr;
    CHeadlessSolver solver(options.puzzle, options.seed, progress);
    const double seconds = solver.Solve();

    const std::string summary = Summary(solver, seconds);
    if (options.format == SolutionFormat::None) {
        std::fputs(summary.c_str(), stdout);
        return 0;
    }
    const std::string solutions = AllSolutions(solver, options.format);
    if (!options.outputPath.empty()) {
        std::string error;
        if (!WriteFileAtomically(options.outputPath, solutions, &error)) {
            std::fprintf(stderr, "fondix-solve: %s\n", error.c_str());
            return 1;
        }
        std::fputs(summary.c_str(), stdout);
        return 0;
    }
    std::fputs(solutions.c_str(), stdout);
    // JSON lines stay machine-readable: the summary goes to standard error then.
    std::fputs(summary.c_str(), options.format == SolutionFormat::Json ? stderr : stdout);
    return 0;
}
