// The command-line solver's whole run, split across threads.
//
//   build/bench/fondix_bench --benchmark_filter=Parallel

#include "builtin_job.h"
#include "subtree_run.h"

#include <benchmark/benchmark.h>

namespace {

void ParallelSolve(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int jobs = static_cast<int>(state.range(1));
    int solutions = 0;
    for (auto _ : state) {
        fondix::run::BuiltinJob job(mode, 1, 0);
        job.Split();
        fondix::run::RunSettings settings;
        settings.jobs = jobs;
        settings.baseTrials = job.SplitTrials();
        fondix::run::RunSubtrees(job, settings);
        job.Finish();
        solutions = job.Result().SolutionCount;
    }
    state.SetLabel(fondix::GetPuzzleMode(mode).name);
    state.counters["solutions"] = solutions;
}
BENCHMARK(ParallelSolve)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
