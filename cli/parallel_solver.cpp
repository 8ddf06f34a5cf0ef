#include "parallel_solver.h"

#include "subtree_weights.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace fondix::cli {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Task {
    SearchPrefix prefix;
    int trialsBefore = 0; // the run's TrialCount right after the prefix's last piece
};

struct TaskResult {
    long long trials = 0;
    std::vector<std::uint8_t> boards;   // complete boards, BoardSize bytes each, in search order
    std::vector<long long> boardTrials; // the task's trials when each board was completed
    bool done = false;
};

// An engine searching subtrees and keeping every complete board for the merge.
class SubtreeWorker : public CFondixEngine {
public:
    // No solution store: the boards go to the merge.
    SubtreeWorker() : CFondixEngine(0) {}
    TaskResult* Current = nullptr;
    int TrialsBefore = 0;

protected:
    bool OnCompleteBoard() override {
        Current->boards.insert(Current->boards.end(), Board, Board + BoardSize);
        Current->boardTrials.push_back(TrialCount - TrialsBefore);
        return false; // judged later, in search order
    }
};

} // namespace

// Enumerates the first levels and records a task for every node at the split depth; afterwards
// it merges the workers' boards and holds the result.
class CParallelSolver::Splitter : public CFondixEngine {
public:
    std::vector<Task> Tasks;

    static constexpr std::size_t ExpectedTasks = 8192;

protected:
    void OnSplitPoint() override { Tasks.push_back({CurrentPrefix(), TrialCount}); }
};

CParallelSolver::CParallelSolver(int puzzle, unsigned seed)
    : splitter_(std::make_unique<Splitter>()), puzzle_(puzzle), seed_(seed) {
    splitter_->PrepareRun(puzzle, seed);
}

CParallelSolver::~CParallelSolver() = default;

const CFondixEngine& CParallelSolver::Result() const {
    return *splitter_;
}

void CParallelSolver::Solve(int jobs, int firstN, const ProgressCallback& progress) {
    const auto start = Clock::now();
    Splitter& merged = *splitter_;

    // Phase 1: the tables, then the first levels of the search.
    merged.BuildTables();
    stats_.tableTrials = merged.TrialCount;
    stats_.tableSeconds = SecondsSince(start);
    const auto splitStart = Clock::now();
    merged.SplitDepth = std::min(SplitDepth, merged.PieceCount - 1);
    // Room for the tasks of every built-in puzzle at once: pages never written cost nothing,
    // while growing the list step by step writes most of it twice.
    merged.Tasks.reserve(Splitter::ExpectedTasks);
    merged.RunSearch();
    stats_.splitSeconds = SecondsSince(splitStart);
    const std::vector<Task>& tasks = merged.Tasks;
    stats_.tasks = static_cast<int>(tasks.size());
    const long long prefixTrials = merged.TrialCount;

    // Phase 2: the subtrees. Engines are made here, on one thread: the piece order is dealt with
    // the C library's generator, which threads must not share. They search with the tables
    // built above, which stay unchanged from here on.
    const auto searchStart = Clock::now();
    const int threadCount = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
    std::vector<std::unique_ptr<SubtreeWorker>> workers;
    for (int t = 0; t < threadCount; ++t) {
        workers.push_back(std::make_unique<SubtreeWorker>());
        workers.back()->PrepareRun(puzzle_, seed_);
        workers.back()->ShareTables(merged);
    }
    std::vector<TaskResult> results(tasks.size());
    std::atomic<std::size_t> nextTask{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::size_t finished = 0; // tasks done, under mutex
    // Every wake-up of the merging thread takes a core from a worker for a while, so it is
    // woken only when it must act: at the end, or after each task when it must stop at the
    // N-th solution. A progress bar makes it look in now and then as well.
    const bool mergeEachTask = firstN > 0;

    auto work = [&](SubtreeWorker& worker) {
        for (;;) {
            const std::size_t i = nextTask.fetch_add(1);
            if (i >= tasks.size() || cancel.load()) {
                break;
            }
            worker.Current = &results[i];
            worker.TrialsBefore = worker.TrialCount;
            worker.RunSubtree(tasks[i].prefix);
            bool notify;
            {
                std::lock_guard<std::mutex> lock(mutex);
                results[i].trials = worker.TrialCount - worker.TrialsBefore;
                results[i].done = true;
                notify = ++finished == tasks.size() || mergeEachTask;
            }
            if (notify) {
                wake.notify_one();
            }
            // Keep the worker's own counter far from its limit; only differences are used.
            worker.TrialCount = 0;
        }
    };
    std::vector<std::thread> threads;
    for (auto& worker : workers) {
        threads.emplace_back(work, std::ref(*worker));
    }

    // Phase 3: merge in search order while the workers go on.
    // The estimate is only made for a progress display: it takes many small allocations.
    std::optional<SubtreeWeights> weights;
    if (progress) {
        std::vector<SearchPrefix> prefixes;
        for (const Task& task : tasks) {
            prefixes.push_back(task.prefix);
        }
        weights.emplace(prefixes);
    }
    double doneFraction = 0;
    long long searchTrials = 0; // of the merged tasks
    long long finishedTrials = 0;
    std::vector<bool> counted(tasks.size());
    bool stoppedEarly = false;
    std::size_t next = 0; // the first task not merged yet
    while (next < tasks.size() && !stoppedEarly) {
        std::size_t ready = next; // tasks next to ready - 1 are done
        {
            std::unique_lock<std::mutex> lock(mutex);
            const auto mustAct = [&] {
                return finished == tasks.size() || (mergeEachTask && results[next].done);
            };
            if (progress) {
                wake.wait_for(lock, std::chrono::milliseconds(100), mustAct);
                // Every finished task, merged or not, counts with its weight.
                for (std::size_t j = next; j < tasks.size(); ++j) {
                    if (results[j].done && !counted[j]) {
                        counted[j] = true;
                        doneFraction += weights->Of(j);
                        finishedTrials += results[j].trials;
                    }
                }
            } else {
                wake.wait(lock, mustAct);
            }
            while (ready < tasks.size() && results[ready].done) {
                ++ready;
            }
        }
        if (progress) {
            progress(std::min(doneFraction, 1.0), prefixTrials + finishedTrials);
        }
        // A finished task's result no longer changes: it is read without the lock.
        for (; next < ready && !stoppedEarly; ++next) {
            const TaskResult& result = results[next];
            const int boardSize = merged.BoardSize;
            for (std::size_t b = 0; b * boardSize < result.boards.size(); ++b) {
                std::memcpy(merged.Board, result.boards.data() + b * boardSize, boardSize);
                merged.AllowedAnchorCursor = tasks[next].prefix.anchorCursor;
                if (merged.RecordCompleteBoard() && firstN > 0 && merged.SolutionCount >= firstN) {
                    // The count a single thread shows when it stops at this solution.
                    const long long trials =
                        tasks[next].trialsBefore + searchTrials + result.boardTrials[b];
                    merged.TrialCount = static_cast<int>(std::min<long long>(trials, INT32_MAX));
                    stoppedEarly = true;
                    break;
                }
            }
            searchTrials += result.trials;
        }
    }
    cancel = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::memcpy(merged.Board, merged.BoardTemplate, merged.BoardSize);
    if (!stoppedEarly) {
        merged.TrialCount =
            static_cast<int>(std::min<long long>(prefixTrials + searchTrials, INT32_MAX));
    }
    stats_.searchTrials = merged.TrialCount - stats_.tableTrials;
    stats_.searchSeconds = SecondsSince(searchStart);
    stats_.totalSeconds = SecondsSince(start);
    if (progress) {
        progress(1.0, merged.TrialCount);
    }
}

} // namespace fondix::cli
