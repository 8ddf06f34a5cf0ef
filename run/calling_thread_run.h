#pragma once

#include "subtree_run.h"

namespace fondix::run {

// Searches the tasks one after the other on the calling thread and merges each as it goes, for
// a run too small to repay starting threads. Takes the same settings as RunSubtrees and gives
// the same merge, in the same order.
RunSummary RunOnCallingThread(SubtreeJob& job, const RunSettings& settings);

} // namespace fondix::run
