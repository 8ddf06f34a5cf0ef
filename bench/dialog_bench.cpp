// A full run of the main window, as the user starts it: the 6 x 10 puzzle from a reset to the
// report and the first solution on the board, on Qt's offscreen platform. The argument is the
// display setting: 0 なし (the search alone), 1 解答のみ (every solution drawn, the window kept
// responsive between the steps).
//
//   build/bench/fondix_dialog_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include "fondix_dlg.h"
#include "message_box.h"
#include "resource_ids.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace fondix;

void DialogRun(benchmark::State& state) {
    const int display = static_cast<int>(state.range(0));
    // The report is answered at once.
    const platform::ScopedMessageBoxHook report(
        [](const platform::MessageBoxRequest&) { return platform::IDOK; });
    CFondixDlg dialog;
    dialog.SetShuffleSeed(1);
    if (!dialog.Create()) {
        state.SkipWithError("the main window cannot be built");
        return;
    }
    dialog.DisplayMode = display;
    dialog.UpdateData(false);
    for (auto _ : state) {
        dialog.DispatchCommand(res::IdcInitialize);
        dialog.DispatchCommand(res::IdcStart);
    }
    if (dialog.RunState != RunCompleted) {
        state.SkipWithError("the run did not complete");
    }
    state.SetLabel(display == DisplayNone ? "none" : "solutions only");
    state.counters["solutions"] = dialog.SolutionCount;
    state.counters["trials/s"] =
        benchmark::Counter(dialog.TrialCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DialogRun)
    ->Arg(DisplayNone)
    ->Arg(DisplaySolutionsOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's own options are not the benchmark's: it sees only its name.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
