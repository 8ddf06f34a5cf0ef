// What -o does to whatever is at the target, interrupted runs, and lost writes.

#include "solver_process.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

// In the helpers' namespace, which their tests use throughout.
namespace fondix::cli::testing {
namespace {

// Files in the folder other than those named: a temporary file left behind shows here.
std::vector<std::string> Leftovers(const TestFolder& folder, const std::set<std::string>& known) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (known.count(name) == 0) {
            left.push_back(name);
        }
    }
    return left;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode;
}

const std::vector<std::string> ThreeByTwenty = {"3x20", "--seed", "1", "--solutions", "text"};

std::vector<std::string> WithOutput(const std::string& path) {
    std::vector<std::string> args = ThreeByTwenty;
    args.insert(args.end(), {"-o", path});
    return args;
}

TEST(OutputTargets, RegularFilesAreReplacedWholeAndNothingElseIsDestroyed) {
    TestFolder folder;
    const std::set<std::string> named = {"stdout",   "stderr",   "new.txt", "private.txt",
                                         "real.txt", "link.txt", "null",    "dir"};
    // Whatever a run writes, for comparison.
    const SolverRun reference = RunSolver(ThreeByTwenty, folder.Path());
    const std::string solutions = reference.out.substr(0, reference.out.find("puzzle "));
    ASSERT_FALSE(solutions.empty());

    {
        SCOPED_TRACE("a new file");
        const SolverRun run = RunSolver(WithOutput(folder / "new.txt"), folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFile(folder / "new.txt"), solutions);
    }
    {
        SCOPED_TRACE("an existing file of mode 600 keeps its mode");
        std::ofstream(folder / "private.txt") << "old";
        ::chmod((folder / "private.txt").c_str(), 0600);
        const SolverRun run = RunSolver(WithOutput(folder / "private.txt"), folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFile(folder / "private.txt"), solutions);
        EXPECT_EQ(ModeOf(folder / "private.txt") & 0777, 0600u);
    }
    {
        SCOPED_TRACE("a symbolic link: its file is replaced, the link stays");
        std::ofstream(folder / "real.txt") << "old";
        std::filesystem::create_symlink("real.txt", folder.Path() / "link.txt");
        const SolverRun run = RunSolver(WithOutput(folder / "link.txt"), folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(S_ISLNK(ModeOf(folder / "link.txt")));
        EXPECT_EQ(ReadFile(folder / "real.txt"), solutions);
    }
    {
        SCOPED_TRACE("a character device is written to, not replaced");
        if (::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            std::ofstream(folder / "null"); // no right to make devices here: skip this case
        } else {
            const SolverRun run = RunSolver(WithOutput(folder / "null"), folder.Path());
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(S_ISCHR(ModeOf(folder / "null")));
        }
    }
    {
        SCOPED_TRACE("a folder is refused");
        std::filesystem::create_directory(folder.Path() / "dir");
        const SolverRun run = RunSolver(WithOutput(folder / "dir"), folder.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("Is a directory"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "dir"));
    }
    EXPECT_TRUE(Leftovers(folder, named).empty()) << Leftovers(folder, named).front();
}

TEST(OutputTargets, SymbolicLinksAreFollowedAndLoopsRefused) {
    TestFolder folder;
    std::filesystem::create_symlink("b", folder.Path() / "a");
    std::filesystem::create_symlink("a", folder.Path() / "b");
    std::filesystem::create_symlink("real.checkpoint", folder.Path() / "dangling");
    {
        SCOPED_TRACE("-o to a loop of links");
        const SolverRun run = RunSolver(WithOutput(folder / "a"), folder.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(
            run.err.find("cannot write '" + folder / "a" + "': Too many levels of symbolic links"),
            std::string::npos)
            << run.err;
        EXPECT_TRUE(S_ISLNK(ModeOf(folder / "a")));
    }
    {
        SCOPED_TRACE("a checkpoint in a loop of links");
        const SolverRun run =
            RunSolver({"white-7x7", "--seed", "3", "--checkpoint", folder / "a"}, folder.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("Too many levels of symbolic links"), std::string::npos) << run.err;
        EXPECT_TRUE(S_ISLNK(ModeOf(folder / "a")));
    }
    {
        SCOPED_TRACE("a checkpoint through a link to a file not made yet");
        const std::vector<std::string> args = {"white-7x7", "--seed", "3", "--checkpoint",
                                               folder / "dangling"};
        const SolverRun first = RunSolver(args, folder.Path());
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_TRUE(S_ISLNK(ModeOf(folder / "dangling")));
        EXPECT_TRUE(S_ISREG(ModeOf(folder / "real.checkpoint")));
        const SolverRun again = RunSolver(args, folder.Path());
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_NE(again.err.find("continuing from checkpoint"), std::string::npos) << again.err;
    }
}

TEST(OutputTargets, AFifoIsWrittenToAsItIsRead) {
    TestFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(fifo); });
    const SolverRun run = RunSolver(WithOutput(fifo), folder.Path());
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(received.find("solution 2\n"), std::string::npos);
    struct stat info {};
    ::stat(fifo.c_str(), &info);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "still a FIFO";
}

TEST(OutputTargets, AFolderWithoutWriteAccessFailsWithAMessage) {
    TestFolder folder;
    std::filesystem::create_directory(folder.Path() / "locked");
    ::chmod((folder / "locked").c_str(), 0500);
    // Root writes into a folder whatever its mode; in /proc no one can make a file.
    const std::string target = ::geteuid() == 0 ? "/proc/self/out.txt" : folder / "locked/out.txt";
    const SolverRun run = RunSolver(WithOutput(target), folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

TEST(Interrupts, LeaveNoTemporaryFileBehind) {
    TestFolder folder;
    // Long enough to be interrupted: every solution of the 8 x 8 puzzle with the square.
    const std::string out = folder / "out.txt";
    for (int signal : {SIGINT, SIGTERM}) {
        for (int delayMs : {0, 50, 200}) {
            SolverProcess process({std::string(FONDIX_EXAMPLES_DIR) + "/pentominoes-square-8x8.fdx",
                                   "--solutions", "text", "-o", out, "-j", "2"},
                                  folder.Path());
            // Once the output is being written aside, the run has begun (and its handlers are
            // set: a signal before that would simply end the process).
            for (int wait = 0; wait < 1000 && Leftovers(folder, {"stdout", "stderr"}).empty();
                 ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            process.Signal(signal);
            const SolverRun run = process.Wait();
            SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(delayMs) +
                         " ms");
            if (run.exitCode == 0) {
                continue; // finished first: nothing to check
            }
            EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
            EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(out));
            EXPECT_TRUE(Leftovers(folder, {"stdout", "stderr"}).empty())
                << Leftovers(folder, {"stdout", "stderr"}).front();
        }
    }
}

// Every command that writes to -o waits for a FIFO's reader; an interrupt meanwhile ends it as
// it ends a run.
TEST(Interrupts, EndACommandWaitingForAFifosReader) {
    TestFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string checkpoint = folder / "run.checkpoint";
    std::vector<std::string> shards;
    for (const char* share : {"1/2", "2/2"}) {
        shards.push_back(folder / ("shard-" + std::string(1, share[0]) + ".json"));
        const SolverRun shard = RunSolver({"white-7x7", "--seed", "3", "--shard", share,
                                           "--solutions", "text", "--result", shards.back()},
                                          folder.Path());
        ASSERT_EQ(shard.exitCode, 0) << shard.err;
    }
    struct Command {
        const char* name;
        std::vector<std::string> args;
        std::string started; // a file there once the handlers are set; none: a pause instead
    };
    const std::vector<Command> commands = {
        {"solve",
         {"white-7x7", "--seed", "3", "--solutions", "text", "-o", fifo, "--checkpoint",
          checkpoint},
         checkpoint + ".lock"},
        {"merge", {"merge", shards[0], shards[1], "--solutions", "text", "-o", fifo}, ""},
        {"export", {"--export-builtin", "white-7x7", "-o", fifo}, ""},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        SolverProcess process(command.args, folder.Path());
        for (int wait = 0;
             wait < 1000 && !command.started.empty() && !std::filesystem::exists(command.started);
             ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(command.started.empty() ? 300 : 100));
        process.Signal(SIGTERM);
        for (int wait = 0; wait < 200 && process.Running(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Still waiting (the signal was lost): a reader lets the command go on, so that the
        // test ends.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const SolverRun run = process.Wait();
        ::close(reader);
        EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
        EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    }
}

TEST(Interrupts, EndARunBlockedWritingToAPipe) {
    TestFolder folder;
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    SolverProcess process({Example("pentominoes-square-8x8.fdx"), "--solutions", "json"},
                          folder.Path(), "/dev/fd/" + std::to_string(pipeEnds[1]));
    ::close(pipeEnds[1]);
    // Its first solutions arrive, then nothing is read: the pipe fills and the run blocks in a
    // write, where the signal finds it.
    char start[100];
    ASSERT_GT(::read(pipeEnds[0], start, sizeof start), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    process.Signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char rest[1 << 16];
    while (::read(pipeEnds[0], rest, sizeof rest) > 0) {
    }
    ::close(pipeEnds[0]);
    const SolverRun run = process.Wait();
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
    EXPECT_EQ(run.err.find("cannot write"), std::string::npos)
        << "the output was not at fault: " << run.err;
}

TEST(WriteErrors, AFullDiskIsAFailureAndAClosedPipeIsNot) {
    TestFolder folder;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"6x10", "--solutions", "json"},
                                               {"--list"},
                                               {"--help"},
                                               {"3x20", "--solutions", "text"},
                                               {"0"}}) {
        const SolverRun run = SolverProcess(args, folder.Path(), "/dev/full").Wait();
        EXPECT_EQ(run.exitCode, 1) << args.front();
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    }
    // A reader that stops early (as `| head -c 100` does) ends the run quietly.
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0); // the solver must hold no read end itself
    SolverProcess process({"6x10", "--solutions", "json"}, folder.Path(),
                          "/dev/fd/" + std::to_string(pipeEnds[1]));
    ::close(pipeEnds[1]);
    char start[100];
    EXPECT_GT(::read(pipeEnds[0], start, sizeof start), 0);
    ::close(pipeEnds[0]);
    const SolverRun run = process.Wait();
    EXPECT_TRUE(run.signal == SIGPIPE || run.exitCode == 0) << run.exitCode << run.err;
    EXPECT_EQ(run.err.find("fondix-solve"), std::string::npos) << run.err;
}

} // namespace
} // namespace fondix::cli::testing
