// fondix-solve: the puzzle engine from the command line, for scripts and benchmarks.

#include "atomic_file.h"
#include "parallel_solver.h"
#include "progress_meter.h"
#include "solution_format.h"
#include "solve_options.h"
#include "svg_sheet.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace fondix;
using namespace fondix::cli;

namespace {

std::string Summary(const CFondixEngine& result, const SolveStats& stats, unsigned seed, int jobs,
                    bool withStats) {
    const PuzzleModeInfo& info = GetPuzzleMode(result.PuzzleMode);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "puzzle     %s (%d x %d, %d pieces)\n"
                  "solutions  %d\n"
                  "trials     %d\n"
                  "time       %.3f s\n",
                  info.name, info.rows, info.cols, info.pieceCount, result.SolutionCount,
                  result.TrialCount, stats.totalSeconds);
    std::string summary = text;
    if (withStats) {
        std::snprintf(text, sizeof text,
                      "seed              %u\n"
                      "jobs              %d\n"
                      "table trials      %d\n"
                      "search trials     %lld\n"
                      "duplicates        %lld\n"
                      "subtrees          %d\n"
                      "time tables       %.3f ms\n"
                      "time first levels %.3f ms\n"
                      "time subtrees     %.3f ms\n",
                      seed, jobs, stats.tableTrials, stats.searchTrials,
                      static_cast<long long>(result.RejectedSolutions), stats.tasks,
                      stats.tableSeconds * 1e3, stats.splitSeconds * 1e3,
                      stats.searchSeconds * 1e3);
        summary += text;
    }
    if (result.SolutionStoreOverflowed()) {
        summary += "note       only the first " + std::to_string(result.StoredSolutionCount()) +
                   " solutions fit the store and are written\n";
    }
    return summary;
}

std::string AllSolutions(const CFondixEngine& result, SolutionFormat format) {
    if (format == SolutionFormat::Svg) {
        return SolutionSheetSvg(result, result.StoredSolutionCount());
    }
    std::string text;
    for (int k = 0; k < result.StoredSolutionCount(); ++k) {
        if (format == SolutionFormat::Text) {
            text += "solution " + std::to_string(k + 1) + "\n";
            text += SolutionText(result, result.SolutionSnapshot(k)) + "\n";
        } else {
            text += SolutionJson(result, result.SolutionSnapshot(k), k + 1) + "\n";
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

    const unsigned seed = options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr));
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    CParallelSolver solver(options.puzzle, seed);
    {
        std::optional<ProgressMeter> meter;
        if (options.progress && isatty(STDERR_FILENO)) {
            meter.emplace(stderr);
        }
        ProgressCallback onProgress;
        if (meter) {
            onProgress = [&](double fraction, long long trials) {
                meter->Update(fraction, trials);
            };
        }
        solver.Solve(jobs, options.first, onProgress);
    }
    const CFondixEngine& result = solver.Result();
    const std::string summary = Summary(result, solver.Stats(), seed, jobs, options.stats);
    if (options.format == SolutionFormat::None) {
        std::fputs(summary.c_str(), stdout);
        return 0;
    }
    const std::string solutions = AllSolutions(result, options.format);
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
    // Machine-readable output stays clean: the summary goes to standard error then.
    std::fputs(summary.c_str(), options.format == SolutionFormat::Text ? stdout : stderr);
    return 0;
}
