#pragma once

#include "clr_grid.h"
#include "fondix_engine.h"
#include "poll_pacer.h"
#include "wnd.h"

namespace fondix {

// Shows the engine's board in a colour grid with the two counters beside it, at the pace of the
// display setting. The main window's display hooks call it with the engine they belong to.
//
// Pauses after a render: a step (force false) pauses 50 ms at DisplayMedium and 200 ms at
// DisplaySlow; while a completed run is replayed (RunCompleted) without StopAtEachSolution, every
// render pauses 50, 200 or 500 ms at DisplayFast, DisplayMedium and DisplaySlow. The pauses use
// platform::Sleep and block the event queue.
//
// A solution found while 解答のみ runs is not followed by a pause, and thousands of them can come
// in a second: it is painted with the next handling of the event queue instead of at once, and
// that queue is handled once per time slice (Pacer), not at every poll point.
class BoardRenderer {
public:
    explicit BoardRenderer(CClrGrid& grid);

    // The static controls that show the trial count and the solution count; either may be null.
    void AttachCounters(platform::CWnd* trialCounter, platform::CWnd* solutionCounter);

    // Copies every board cell into the grid, repaints the grid before returning (while 解答のみ
    // runs, with the next handling of the events), shows the trial count unless the run has
    // completed, and pauses. A step render (force false) below DisplayFast does nothing at all.
    void RenderBoard(const CFondixEngine& engine, bool force);
    // Empty before the first Start of a run, else TrialCount.
    void ShowTrialCount(const CFondixEngine& engine);
    // Empty before the first Start; SolutionCount while running or paused; once completed,
    // "ReplayCursor + 1 / SolutionCount", or "0" without solutions.
    void ShowSolutionCount(const CFondixEngine& engine);
    // A poll point of the engine: handles the waiting events and returns (platform::PumpMessages).
    // Where the steps are neither drawn nor paused (a run at 解答のみ and its table builds), only
    // the poll points that Pacer finds due handle them; the replay and the drawn speeds handle
    // them at every poll point, as each of their steps repaints anyway.
    void PumpMessages(const CFondixEngine& engine);

    platform::PollPacer Pacer;

    // The grid cell that shows board cell (row, col) of a board with rows rows.
    static int GridIndex(int rows, int row, int col) { return col * rows + row; }

private:
    CClrGrid& Grid;
    platform::CWnd* TrialCounter = nullptr;
    platform::CWnd* SolutionCounter = nullptr;
};

} // namespace fondix
