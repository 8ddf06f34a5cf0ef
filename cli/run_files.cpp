#include "run_files.h"

#include "link_target.h"

#include <cstdio>

namespace fondix::cli {

bool RunFiles::Take(const SolveOptions& options, const std::string& resultPath,
                    std::string& error) {
    result = resultPath;
    if (!options.checkpointPath.empty()) {
        if (!run::FollowLinks(options.checkpointPath, checkpoint, error)) {
            error = "checkpoint " + error;
            return false;
        }
        if (!checkpointLock.Acquire(checkpoint, "checkpoint", error)) {
            return false;
        }
    }
    if (!result.empty()) {
        std::string realResult;
        if (!run::FollowLinks(result, realResult, error)) {
            error = "result file " + error;
            return false;
        }
        if (!resultLock.Acquire(realResult, "result file", error)) {
            return false;
        }
    }
    for (const run::FileLock* lock : {&checkpointLock, &resultLock}) {
        if (!lock->Note().empty()) {
            std::fprintf(stderr, "fondix-solve: %s\n", lock->Note().c_str());
        }
    }
    return true;
}

} // namespace fondix::cli
