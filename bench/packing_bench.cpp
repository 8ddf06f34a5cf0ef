// The general engine on puzzle files, beside the built-in engine on the same puzzles.
//
//   build/bench/fondix_bench --benchmark_filter='Solve/0|PackingSolve'

#include "builtin_puzzles.h"
#include "example_puzzles.h"
#include "packing_search.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace fondix;

void RunPacking(benchmark::State& state, const packing::PuzzleSpec& puzzle) {
    const packing::PackingModel model(puzzle);
    auto search = packing::PackingSearch::Create(model);
    for (auto _ : state) {
        search->ResetCounts();
        search->SearchAll({});
    }
    const packing::SearchCounts& counts = search->Counts();
    state.counters["distinct"] = static_cast<double>(counts.distinct);
    state.counters["all"] = static_cast<double>(counts.all);
    state.counters["trials/s"] = benchmark::Counter(static_cast<double>(counts.trials),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// A built-in puzzle written as a file and solved by the general engine: compare with Solve/N.
void PackingSolveBuiltin(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    state.SetLabel(puzzle_file::BuiltinPuzzleFileName(mode));
    RunPacking(state, puzzle_file::BuiltinPuzzleSpec(mode));
}
BENCHMARK(PackingSolveBuiltin)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// The example files with published counts.
void PackingSolveExample(benchmark::State& state, const std::string& name) {
    if (const std::optional<packing::PuzzleSpec> puzzle = bench::ReadExample(state, name)) {
        RunPacking(state, *puzzle);
    }
}
BENCHMARK_CAPTURE(PackingSolveExample, corners, std::string("pentominoes-8x8-corners.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackingSolveExample, square, std::string("pentominoes-square-8x8.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackingSolveExample, one_sided, std::string("one-sided-pentominoes-3x30.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackingSolveExample, tetrominoes, std::string("tetrominoes-4x6.fdx"))
    ->Unit(benchmark::kMillisecond);
// A piece left over: every kind may be used once or not at all.
BENCHMARK_CAPTURE(PackingSolveExample, left_over, std::string("eleven-pentominoes-5x11.fdx"))
    ->Unit(benchmark::kMillisecond);
// Holes inside the board: a short search, where setting up the model weighs more.
BENCHMARK_CAPTURE(PackingSolveExample, four_holes, std::string("pentominoes-8x8-four-holes.fdx"))
    ->Unit(benchmark::kMillisecond);

} // namespace
