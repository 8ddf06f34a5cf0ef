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
        {
            // Room for part of the next record only: records are written as they come.
            const FileSizeLimit full(std::filesystem::file_size(path) + 30);
            for (std::size_t task = 4; task < 20; ++task) {
                journal.Record(task, OutcomeOf(task));
            }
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

// Records are written as they come, before the flush that makes them durable: a process that
// dies between the two, in the middle of a record, leaves whole records that a resumed run takes
// once each, and the cut one is searched again.
TEST(CheckpointJournalWrites, ADeathBetweenFlushesKeepsEachWholeRecordOnce) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("fondix-journal-death-" + std::to_string(::getpid())))
                                 .string();
    std::filesystem::remove(path);
    const RunIdentity identity = SomeRun();
    AnyOutcomes job(static_cast<std::size_t>(identity.taskCount));
    std::string error;
    std::uintmax_t beforeLast = 0;
    {
        CheckpointJournal journal;
        ASSERT_TRUE(journal.Open(path, identity, job, error)) << error;
        journal.Record(0, OutcomeOf(0));
        ASSERT_TRUE(journal.Flush(error)) << error;
        journal.Record(5, OutcomeOf(5));
        journal.Record(2, OutcomeOf(2));
        beforeLast = std::filesystem::file_size(path);
        journal.Record(9, OutcomeOf(9));
        EXPECT_EQ(journal.FinishedCount(), 1u) << "not durable before the flush";
        EXPECT_GT(std::filesystem::file_size(path), beforeLast) << "written before the flush";
    } // no flush: the process dies here, with the last record cut short
    std::filesystem::resize_file(path, beforeLast + 10);

    CheckpointJournal resumed;
    ASSERT_TRUE(resumed.Open(path, identity, job, error)) << error;
    EXPECT_FALSE(resumed.Note().empty());
    EXPECT_EQ(resumed.FinishedCount(), 3u);
    for (const std::size_t task : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
        TaskOutcome outcome;
        ASSERT_TRUE(resumed.Load(task, outcome, error)) << error;
        EXPECT_EQ(outcome.trials, OutcomeOf(task).trials);
    }
    EXPECT_FALSE(resumed.IsFinished(9));
    // The task that was cut is recorded again after the whole records, and only once.
    resumed.Record(9, OutcomeOf(9));
    resumed.Record(5, OutcomeOf(5));
    ASSERT_TRUE(resumed.Flush(error)) << error;
    EXPECT_EQ(resumed.FinishedCount(), 4u);
    CheckpointJournal again;
    ASSERT_TRUE(again.Open(path, identity, job, error)) << error;
    EXPECT_TRUE(again.Note().empty()) << again.Note();
    EXPECT_EQ(again.FinishedCount(), 4u);
    std::filesystem::remove(path);
}

} // namespace
} // namespace fondix::run
