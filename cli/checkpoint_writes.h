#pragma once

#include "checkpoint_journal.h"
#include "progress_report.h"

#include <string>

namespace fondix::cli {

// Makes a run's checkpoint durable now and then. A failure (a full disk) is told at once and the
// run goes on: what it has found in memory is worth more than the record of it, and is written
// at the end whatever becomes of the checkpoint. Each later flush tries again.
class CheckpointWrites {
public:
    CheckpointWrites(run::CheckpointJournal& journal, ProgressReport& report)
        : journal_(journal), report_(report) {}

    // True when every finished task is in the file.
    bool Flush();
    // Why the last flush failed; empty when it did not.
    const std::string& Failure() const { return failure_; }

private:
    run::CheckpointJournal& journal_;
    ProgressReport& report_;
    std::string failure_;
};

} // namespace fondix::cli
