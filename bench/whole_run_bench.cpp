// Whole runs of puzzle files as fondix-solve makes them: the file read, the tables built, the
// split (or none for a small search), the tasks searched and merged, the summary written; no
// solutions kept. The first three cases are the fixed cost of a run: one domino on a board of
// two cells, a small puzzle of a few thousand trials and a small tiling. The others are one of
// each kind of puzzle the comparison with other solvers (bench/peers/compare.sh) times.
//
//   build/bench/fondix_bench --benchmark_filter=WholeRun
//   build/bench/fondix_bench --benchmark_filter='WholeRun/.*/1$'   # one thread only

#include "example_puzzles.h"
#include "packing_puzzle_run.h"
#include "puzzle_loading.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace fondix;

struct Case {
    const char* label;
    const char* file; // in the examples folder; null for the one-domino board
};

constexpr Case Cases[] = {
    {"one domino", nullptr},
    {"3 x 21, three holes", "pentominoes-3x21-three-holes.fdx"},
    {"pentomino tilings 5 x 5", "pentomino-tilings-5x5.fdx"},
    {"8 x 8, four holes", "pentominoes-8x8-four-holes.fdx"},
    {"eleven of twelve, 5 x 11", "eleven-pentominoes-5x11.fdx"},
    {"tetromino tilings 6 x 6", "tetrominoes-6x6.fdx"},
    {"tetromino tilings 6 x 8", "tetrominoes-6x8.fdx"},
    {"pentomino tilings 5 x 10", "pentomino-tilings-5x10.fdx"},
    {"domino tilings 8 x 8", "dominoes-8x8.fdx"},
    {"8 x 8 without corners", "pentominoes-8x8-corners.fdx"},
    {"pentominoes and the square", "pentominoes-square-8x8.fdx"},
    {"80-cell diamond", "pentominoes-tetrominoes-diamond.fdx"},
};

constexpr const char* OneDomino = "fondix-puzzle 1\n"
                                  "board\n"
                                  "  ##\n"
                                  "piece D\n"
                                  "  ##\n";

// The case's puzzle as a file, as the command is given it.
std::string PuzzlePath(const Case& c) {
    if (c.file != nullptr) {
        return bench::ExamplePath(c.file);
    }
    const std::string path = "/tmp/fondix-bench-one-domino.fdx";
    std::ofstream(path) << OneDomino;
    return path;
}

void WholeRun(benchmark::State& state) {
    const Case& c = Cases[state.range(0)];
    const int jobs = static_cast<int>(state.range(1));
    state.SetLabel(c.label);
    const std::string path = PuzzlePath(c);
    std::uint64_t trials = 0;
    std::uint64_t solutions = 0;
    std::size_t tasks = 0;
    for (auto _ : state) {
        packing::PuzzleSpec puzzle;
        std::string error;
        if (!run::LoadPuzzleFile(path, 1, puzzle, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto puzzleRun =
            run::MakePackingRun(puzzle, run::BaseName(path), run::PackingRunRequest{}, nullptr);
        puzzleRun->AllowWholeRun();
        puzzleRun->Split(0);
        run::RunSettings settings;
        settings.jobs = jobs;
        settings.baseTrials = puzzleRun->BaseTrials();
        run::RunSubtrees(puzzleRun->Job(), settings);
        puzzleRun->Finish();
        benchmark::DoNotOptimize(puzzleRun->Summary(0, false));
        const auto& packingRun = static_cast<const run::PackingPuzzleRun&>(*puzzleRun);
        trials = packingRun.Packing().Counts().trials;
        solutions = packingRun.Packing().Counts().distinct;
        tasks = puzzleRun->Job().TaskCount();
    }
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["distinct"] = static_cast<double>(solutions);
    state.counters["tasks"] = static_cast<double>(tasks);
}

void EveryCase(benchmark::internal::Benchmark* bench) {
    for (int i = 0; i < static_cast<int>(std::size(Cases)); ++i) {
        bench->Args({i, 1});
        if (i >= 3) {
            bench->Args({i, 2}); // whether a second thread pays
        }
    }
}
BENCHMARK(WholeRun)->Apply(EveryCase)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
