#pragma once

namespace fondix {

// How far the current run has come: the values of RunState.
enum RunStateValue : int {
    RunNotStarted = 0, // reset; Start has not been pressed since
    RunStarted = 1,    // running, or stopped and waiting to go on
    RunCompleted = 2,  // the search space is exhausted; only the replay is left
};

} // namespace fondix
