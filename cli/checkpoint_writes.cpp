#include "checkpoint_writes.h"

namespace fondix::cli {

bool CheckpointWrites::Flush() {
    std::string error;
    if (journal_.Flush(error)) {
        if (!failure_.empty()) {
            report_.Say("the checkpoint is written again");
            failure_.clear();
        }
        return true;
    }
    if (failure_.empty()) {
        report_.Say(error + "; the run goes on without recording its progress, and its result "
                            "will be written at the end");
    }
    failure_ = error;
    return false;
}

} // namespace fondix::cli
