// Two runs on one checkpoint or one shard's result file: the second is refused at once, naming
// the first one's process, and the first ends as if alone.

#include "solver_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// In the helpers' namespace, which their tests use throughout.
namespace fondix::cli::testing {
namespace {

const std::string LongPuzzle = Example("pentominoes-square-8x8.fdx");

// Waits until a file appears (the first run holds its files from then on); false when the
// process ended first.
bool AppearsWhileRunning(const std::string& path, SolverProcess& process) {
    while (!std::filesystem::exists(path)) {
        if (!process.Running()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Case {
    const char* what;
    std::vector<std::string> first;  // the arguments of the first run
    std::vector<std::string> second; // of the second, started while the first runs
    std::string shared;              // the file both use
    std::string message;
};

TEST(RunLocks, ASecondRunOnTheSameFilesIsRefusedNamingTheFirst) {
    TestFolder folder;
    const std::string checkpoint = folder / "run.checkpoint";
    const std::string result = folder / "shard.json";
    const Case cases[] = {
        {"one checkpoint",
         {LongPuzzle, "-j", "1", "--checkpoint", checkpoint},
         {LongPuzzle, "-j", "1", "--checkpoint", checkpoint},
         checkpoint,
         "checkpoint '" + checkpoint + "' is in use by another run (process "},
        {"a shard resubmitted while it runs",
         {LongPuzzle, "-j", "1", "--shard", "1/2", "--checkpoint", checkpoint, "--result", result},
         {LongPuzzle, "-j", "1", "--shard", "1/2", "--checkpoint", checkpoint, "--result", result},
         checkpoint,
         "checkpoint '" + checkpoint + "' is in use by another run (process "},
        {"two shards writing one result file",
         {LongPuzzle, "-j", "1", "--shard", "1/2", "--result", result},
         {LongPuzzle, "-j", "1", "--shard", "2/2", "--result", result},
         result,
         "result file '" + result + "' is in use by another run (process "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(checkpoint);
        std::filesystem::remove(result);
        SolverProcess first(c.first, folder.Path());
        ASSERT_TRUE(AppearsWhileRunning(c.shared + ".lock", first));
        // Its own standard output and error, away from the first run's.
        std::filesystem::create_directories(folder.Path() / "second");
        const SolverRun second = RunSolver(c.second, folder.Path() / "second");
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_NE(second.err.find(c.message + std::to_string(first.Pid())), std::string::npos)
            << second.err;
        const SolverRun run = first.Wait();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(std::filesystem::exists(c.shared + ".lock")) << "released at the end";
    }
}

} // namespace
} // namespace fondix::cli::testing
