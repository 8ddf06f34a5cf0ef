// What writing the solutions costs beside the search that finds them: every domino tiling of
// 6 x 8 (167,089 fillings), searched on one thread with no output, with text and with JSON
// lines written to /dev/null; and the drawing and writing of one solution alone.
//
//   build/bench/fondix_bench --benchmark_filter='Tilings|WriteOneSolution'

#include "output_target.h"
#include "packing_picture.h"
#include "packing_puzzle_run.h"
#include "puzzle_reader.h"
#include "solution_writer.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace fondix;

constexpr const char* DominoTilings = "fondix-puzzle 1\n"
                                      "board\n"
                                      "  ########\n"
                                      "  ########\n"
                                      "  ########\n"
                                      "  ########\n"
                                      "  ########\n"
                                      "  ########\n"
                                      "set domino count *\n";

std::optional<packing::PuzzleSpec> Dominoes() {
    const puzzle_file::ReadResult read = puzzle_file::ReadPuzzleText(DominoTilings, "6x8");
    return read ? std::optional<packing::PuzzleSpec>(*read.puzzle) : std::nullopt;
}

const char* FormatName(run::SolutionFormat format) {
    switch (format) {
    case run::SolutionFormat::Text:
        return "text";
    case run::SolutionFormat::Json:
        return "json";
    default:
        return "none";
    }
}

// The whole run as the command makes it with --count all, solutions to /dev/null.
void Tilings(benchmark::State& state) {
    const auto format = static_cast<run::SolutionFormat>(state.range(0));
    state.SetLabel(FormatName(format));
    const std::optional<packing::PuzzleSpec> puzzle = Dominoes();
    if (!puzzle) {
        state.SkipWithError("the puzzle does not read");
        return;
    }
    std::uint64_t solutions = 0;
    for (auto _ : state) {
        const bool write = format != run::SolutionFormat::None;
        // Listed, not counted, even without writing: the cost of writing is what is measured.
        run::PackingPuzzleRun puzzleRun(*puzzle, "6x8", run::CountKind::All, write, 0, false,
                                        nullptr);
        puzzleRun.Split(0);
        run::OutputTarget target;
        std::string error;
        if (!target.Open("/dev/null", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        run::SolutionWriter writer(format, target, "6x8");
        if (write) {
            puzzleRun.SetWriter(&writer);
        }
        run::RunSettings settings;
        settings.jobs = 1;
        run::RunSubtrees(puzzleRun.Job(), settings);
        solutions = puzzleRun.Packing().Counts().all;
        if (!writer.Finish(error) || !target.Commit(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["solutions/s"] = benchmark::Counter(
        static_cast<double>(solutions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Tilings)
    ->Arg(static_cast<int>(run::SolutionFormat::None))
    ->Arg(static_cast<int>(run::SolutionFormat::Text))
    ->Arg(static_cast<int>(run::SolutionFormat::Json))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One solution drawn and written, round a fixed set of tilings.
void WriteOneSolution(benchmark::State& state) {
    const auto format = static_cast<run::SolutionFormat>(state.range(0));
    state.SetLabel(FormatName(format));
    const std::optional<packing::PuzzleSpec> puzzle = Dominoes();
    if (!puzzle) {
        state.SkipWithError("the puzzle does not read");
        return;
    }
    const packing::PackingModel model(*puzzle);
    std::vector<packing::Filling> fillings;
    packing::PackingSearch::Create(model)->SearchAll([&](const packing::FoundSolution& found) {
        fillings.emplace_back(found.pieces, found.pieces + found.pieceCount);
        return fillings.size() < 4096;
    });
    run::OutputTarget target;
    std::string error;
    if (!target.Open("/dev/null", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    run::SolutionWriter writer(format, target, "6x8");
    run::PackingPainter painter(model);
    std::size_t next = 0;
    for (auto _ : state) {
        writer.Add(painter.Draw(fillings[next]));
        next = next + 1 == fillings.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    (void)writer.Finish(error);
    (void)target.Commit(error);
}
BENCHMARK(WriteOneSolution)
    ->Arg(static_cast<int>(run::SolutionFormat::Text))
    ->Arg(static_cast<int>(run::SolutionFormat::Json));

} // namespace
