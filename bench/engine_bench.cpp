// Full enumerations and table builds of the built-in puzzles, without a display.
//
//   build/bench/fondix_bench --benchmark_filter=Solve

#include "candidate_scan.h"
#include "fondix_engine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace fondix;

std::unique_ptr<CFondixEngine> FreshEngine(int mode) {
    auto engine = std::make_unique<CFondixEngine>();
    engine->PrepareRun(mode, 1);
    return engine;
}

void Solve(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto engine = FreshEngine(mode);
    for (auto _ : state) {
        engine->ResetRun();
        benchmark::DoNotOptimize(engine->RunSearch());
    }
    state.SetLabel(GetPuzzleMode(mode).name);
    state.counters["solutions"] = engine->SolutionCount;
    state.counters["trials/s"] =
        benchmark::Counter(engine->TrialCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Solve)->DenseRange(0, PuzzleModeCount - 1)->Unit(benchmark::kMillisecond);

void SolvePortableScan(benchmark::State& state) {
    // The same search without the AVX2 candidate scan, as on processors that lack it.
    UseWideScan(false);
    Solve(state);
    UseWideScan(true);
}
BENCHMARK(SolvePortableScan)->DenseRange(0, PuzzleModeCount - 1)->Unit(benchmark::kMillisecond);

void BuildTables(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto engine = FreshEngine(mode);
    for (auto _ : state) {
        engine->ResetRun();
        engine->BuildRestrictedPositions();
        benchmark::DoNotOptimize(engine->BuildPlacementTable());
    }
    state.SetLabel(GetPuzzleMode(mode).name);
}
BENCHMARK(BuildTables)->DenseRange(0, PuzzleModeCount - 1)->Unit(benchmark::kMicrosecond);

void SetUpEngine(benchmark::State& state) {
    // What a new window or solver process pays before its first search.
    for (auto _ : state) {
        benchmark::DoNotOptimize(FreshEngine(0));
    }
}
BENCHMARK(SetUpEngine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
