#include "subtree_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>

namespace fondix::run {

namespace {

using Clock = std::chrono::steady_clock;

// The tasks' state, shared by the workers and the merging thread under one lock.
struct Board {
    std::mutex mutex;
    std::condition_variable mergeWake;  // the merging thread: something to merge or report
    std::condition_variable workerWake; // workers held back by the lookahead
    std::vector<char> done;             // by position in the task list
    std::vector<std::size_t> finishedQueue;
    std::size_t finished = 0;
    std::size_t mergedUpTo = 0; // positions below it are merged
    bool cancel = false;
};

} // namespace

RunSummary RunSubtrees(SubtreeJob& job, const RunSettings& settings) {
    std::vector<std::size_t> tasks;
    if (settings.tasks) {
        tasks = *settings.tasks;
    } else {
        tasks.resize(job.TaskCount());
        std::iota(tasks.begin(), tasks.end(), std::size_t{0});
    }
    const std::size_t count = tasks.size();
    std::vector<TaskOutcome> outcomes(count);
    std::vector<char> known(count, 0);
    std::vector<std::uint64_t> knownTrials(count, 0);
    Board board;
    board.done.assign(count, 0);
    std::size_t toSearch = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (settings.isKnown && settings.isKnown(tasks[i], knownTrials[i])) {
            known[i] = 1;
            board.done[i] = 1;
            ++board.finished;
        } else {
            ++toSearch;
        }
    }

    // Every wake-up of the merging thread takes a core from a worker for a while, so it is woken
    // only when it must act: at the end, after each task when it must merge promptly, and now
    // and then when it has something to show or record.
    const bool wakeEachTask = settings.mergePromptly || settings.lookahead > 0;
    const bool poll = static_cast<bool>(settings.progress) || static_cast<bool>(settings.onTick) ||
                      static_cast<bool>(settings.onFinished) || settings.interrupt != nullptr;
    std::atomic<std::size_t> nextPosition{0};
    // The position each worker is searching, for the progress display; count when none.
    std::vector<std::atomic<std::size_t>> running(
        static_cast<std::size_t>(std::max(1, settings.jobs)));
    for (auto& position : running) {
        position.store(count);
    }

    auto work = [&](TaskWorker& worker, std::size_t self) {
        for (;;) {
            const std::size_t i = nextPosition.fetch_add(1);
            if (i >= count) {
                break;
            }
            if (known[i]) {
                continue;
            }
            if (settings.lookahead > 0) {
                std::unique_lock<std::mutex> lock(board.mutex);
                board.workerWake.wait(lock, [&] {
                    return board.cancel || i < board.mergedUpTo + settings.lookahead;
                });
            }
            {
                std::lock_guard<std::mutex> lock(board.mutex);
                if (board.cancel) {
                    break;
                }
            }
            running[self].store(i);
            const bool finished = worker.Run(tasks[i], outcomes[i]);
            running[self].store(count);
            if (!finished) {
                break; // interrupted
            }
            bool notify;
            {
                std::lock_guard<std::mutex> lock(board.mutex);
                board.done[i] = 1;
                board.finishedQueue.push_back(i);
                notify = ++board.finished == count || wakeEachTask;
            }
            if (notify) {
                board.mergeWake.notify_one();
            }
        }
    };
    // Workers are made here, on the calling thread: engines may share what it built.
    const int threadCount = std::max(
        1, std::min<int>(settings.jobs, static_cast<int>(std::max<std::size_t>(1, toSearch))));
    std::vector<std::unique_ptr<TaskWorker>> workers;
    std::vector<std::thread> threads;
    if (toSearch > 0) {
        for (int t = 0; t < threadCount; ++t) {
            workers.push_back(job.MakeWorker());
        }
        for (std::size_t t = 0; t < workers.size(); ++t) {
            threads.emplace_back(work, std::ref(*workers[t]), t);
        }
    }

    std::vector<double> weights;
    double weightTotal = 0;
    if (settings.progress) {
        const std::vector<double> all = job.TaskWeights();
        for (const std::size_t task : tasks) {
            weights.push_back(task < all.size() ? all[task] : 0.0);
        }
        weightTotal = std::accumulate(weights.begin(), weights.end(), 0.0);
    }
    const bool liveCredit = !weights.empty() && job.WeightsAreTrials();
    double shownFraction = 0;
    double doneWeight = 0;
    std::uint64_t doneTrials = 0;
    std::vector<char> counted(count, 0);
    const auto countFinished = [&](std::size_t i, std::uint64_t trials) {
        if (!counted[i]) {
            counted[i] = 1;
            doneTrials += trials;
            if (!weights.empty()) {
                doneWeight += weights[i];
            }
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (known[i]) {
            countFinished(i, knownTrials[i]);
        }
    }

    RunSummary summary;
    auto lastTick = Clock::now();
    std::size_t next = 0; // the first position not merged yet
    std::vector<std::size_t> newlyFinished;
    while (next < count && !summary.stoppedEarly) {
        std::size_t ready = next;
        {
            std::unique_lock<std::mutex> lock(board.mutex);
            const auto mustAct = [&] {
                return board.finished == count || (wakeEachTask && board.done[next]);
            };
            if (poll) {
                board.mergeWake.wait_for(lock, std::chrono::milliseconds(100), mustAct);
            } else {
                board.mergeWake.wait(lock, mustAct);
            }
            newlyFinished.swap(board.finishedQueue);
            while (ready < count && board.done[ready]) {
                ++ready;
            }
        }
        // A finished task's outcome no longer changes: it is read without the lock.
        for (const std::size_t i : newlyFinished) {
            countFinished(i, outcomes[i].trials);
            if (settings.onFinished) {
                settings.onFinished(tasks[i], outcomes[i]);
            }
        }
        newlyFinished.clear();
        for (; next < ready && !summary.stoppedEarly && !summary.knownFailed; ++next) {
            if (known[next] && !settings.loadKnown(tasks[next], outcomes[next])) {
                summary.knownFailed = true;
                break;
            }
            if (!job.Merge(tasks[next], outcomes[next])) {
                summary.stoppedEarly = true;
            }
            outcomes[next] = TaskOutcome{}; // merged: its memory is free again
        }
        if (summary.knownFailed) {
            break;
        }
        if (settings.lookahead > 0) {
            {
                std::lock_guard<std::mutex> lock(board.mutex);
                board.mergedUpTo = next;
            }
            board.workerWake.notify_all();
        }
        if (settings.progress) {
            // Running tasks count with the part of their estimate they have searched so far,
            // never all of it: an estimate can be short. The display never goes back, and
            // shows the whole only at the end.
            double runningWeight = 0;
            std::uint64_t runningTrials = 0;
            for (std::size_t t = 0; t < workers.size(); ++t) {
                const std::size_t i = running[t].load();
                if (i < count && !counted[i]) {
                    const std::uint64_t live = workers[t]->LiveTrials();
                    runningTrials += live;
                    if (liveCredit && weights[i] > 0) {
                        runningWeight +=
                            weights[i] * std::min(0.95, static_cast<double>(live) / weights[i]);
                    }
                }
            }
            const double fraction =
                weightTotal > 0 ? (doneWeight + runningWeight) / weightTotal : 0.0;
            shownFraction = std::max(shownFraction, std::min(fraction, 0.999));
            settings.progress(shownFraction, settings.baseTrials + doneTrials + runningTrials);
        }
        if (settings.onTick && std::chrono::duration<double>(Clock::now() - lastTick).count() >=
                                   settings.tickSeconds) {
            settings.onTick();
            lastTick = Clock::now();
        }
        if (settings.interrupt != nullptr && settings.interrupt->load() && next < count) {
            summary.interrupted = true;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(board.mutex);
        board.cancel = true;
    }
    board.workerWake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Tasks that finished after the last look still count as finished work for a checkpoint.
    if (settings.onFinished) {
        for (const std::size_t i : board.finishedQueue) {
            settings.onFinished(tasks[i], outcomes[i]);
        }
    }
    summary.merged = next;
    if (settings.progress && !summary.interrupted && !summary.knownFailed) {
        settings.progress(1.0, settings.baseTrials + doneTrials);
    }
    return summary;
}

} // namespace fondix::run
