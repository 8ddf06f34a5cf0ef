// Tilings with any number of copies, counted without listing them.
//
//   build/bench/fondix_bench --benchmark_filter=TilingCount

#include "example_puzzles.h"
#include "tiling_count.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace fondix;

void TilingCount(benchmark::State& state, const std::string& name) {
    const std::optional<packing::PuzzleSpec> puzzle = bench::ReadExample(state, name);
    if (!puzzle) {
        return;
    }
    const packing::PackingModel model(*puzzle);
    packing::TilingCounts counts;
    for (auto _ : state) {
        const std::optional<packing::TilingCounts> counted = packing::CountTilings(model);
        if (!counted) {
            state.SkipWithError("the count was refused");
            return;
        }
        counts = *counted;
    }
    state.counters["all"] = static_cast<double>(counts.all);
    state.counters["distinct"] = static_cast<double>(counts.distinct);
    state.counters["regions"] = static_cast<double>(counts.positions);
}
BENCHMARK_CAPTURE(TilingCount, tetrominoes_6x6, std::string("tetrominoes-6x6.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TilingCount, tetrominoes_6x8, std::string("tetrominoes-6x8.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TilingCount, pentominoes_5x5, std::string("pentomino-tilings-5x5.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TilingCount, pentominoes_5x10, std::string("pentomino-tilings-5x10.fdx"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TilingCount, dominoes_8x8, std::string("dominoes-8x8.fdx"))
    ->Unit(benchmark::kMillisecond);

} // namespace
