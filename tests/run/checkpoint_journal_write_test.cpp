// A checkpoint whose disk fills up: the records that could not be written stay queued, the file
// keeps only whole records, and once there is room again they all go in.

#include "checkpoint_journal.h"

#include "any_outcomes_job.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fondix::run {
namespace {

RunIdentity SomeRun() {
    RunIdentity identity;
    identity.program = "fondix-solve test";
    identity.engine = "general";
    identity.puzzleName = "test";
    identity.puzzleHash = Hex64(1);
    identity.seed = 7;
    identity.taskCount = 64;
    identity.kept = "none";
    return identity;
}

TaskOutcome OutcomeOf(std::size_t task) {
    TaskOutcome outcome;
    outcome.trials = 1000 + task;
    outcome.all = task % 3;
    outcome.distinct = task % 2;
    return outcome;
}

// Writes of this process stop at `bytes` into any file while it lives: a full disk, as the
// writer sees it (EFBIG rather than ENOSPC, and no signal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(CheckpointJournalWrites, AFailedFlushLeavesWholeRecordsAndIsMadeGoodLater) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("fondix-journal-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove(path);
    const RunIdentity identity = SomeRun();
    AnyOutcomes job(static_cast<std::size_t>(identity.taskCount));
    std::string error;
    {
        CheckpointJournal journal;
        ASSERT_TRUE(journal.Open(path, identity, job, error)) << error;
        for (std::size_t task = 0; task < 4; ++task) {
            journal.Record(task, OutcomeOf(task));
        }
        ASSERT_TRUE(journal.Flush(error)) << error;
        for (std::size_t task = 4; task < 20; ++task) {
            journal.Record(task, OutcomeOf(task));
        }
        {
            // Room for part of the next record only.
            const FileSizeLimit full(std::filesystem::file_size(path) + 30);
            EXPECT_FALSE(journal.Flush(error));
        }
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_EQ(journal.FinishedCount(), 4u);
        ASSERT_TRUE(journal.Flush(error)) << error;
        EXPECT_EQ(journal.FinishedCount(), 20u);
    }
    CheckpointJournal resumed;
    ASSERT_TRUE(resumed.Open(path, identity, job, error)) << error;
    EXPECT_TRUE(resumed.Note().empty()) << resumed.Note();
    EXPECT_EQ(resumed.FinishedCount(), 20u);
    for (const std::size_t task : {std::size_t{3}, std::size_t{4}, std::size_t{19}}) {
        TaskOutcome outcome;
        ASSERT_TRUE(resumed.Load(task, outcome, error)) << error;
        EXPECT_EQ(outcome.trials, OutcomeOf(task).trials);
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace fondix::run
