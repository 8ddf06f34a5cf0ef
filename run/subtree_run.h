#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fondix::run {

// What the search of one subtree counted.
struct TaskCounts {
    std::uint64_t trials = 0;
    std::uint64_t all = 0;      // fillings, every image counted
    std::uint64_t distinct = 0; // classes of fillings
};

// What the search of one subtree found, or a part of it: its counts, and solutions the job
// keeps, in search order, encoded by the job.
struct TaskOutcome : TaskCounts {
    // Record k is the bytes from recordEnds[k - 1] (0 for the first) to recordEnds[k].
    std::vector<std::uint8_t> records;
    std::vector<std::uint64_t> recordEnds;
    std::vector<std::uint64_t> recordTrials; // the task's trials when each record was found

    std::size_t RecordCount() const { return recordEnds.size(); }
    void AddRecord(const std::uint8_t* bytes, std::size_t size, std::uint64_t trialsSoFar) {
        records.insert(records.end(), bytes, bytes + size);
        recordEnds.push_back(records.size());
        recordTrials.push_back(trialsSoFar);
    }
    const std::uint8_t* Record(std::size_t k, std::size_t& size) const {
        const std::uint64_t begin = k == 0 ? 0 : recordEnds[k - 1];
        size = static_cast<std::size_t>(recordEnds[k] - begin);
        return records.data() + begin;
    }
    // The memory its records take.
    std::size_t RecordBytes() const { return records.size() + 16 * recordEnds.size(); }
};

// Where a worker puts the records of the task it searches, as it finds them.
class TaskSink {
public:
    virtual ~TaskSink() = default;
    // False when the run needs no more of this task: the worker ends the search then.
    virtual bool AddRecord(const std::uint8_t* bytes, std::size_t size,
                           std::uint64_t trialsSoFar) = 0;
};

// Searches tasks on one thread, with an engine of its own.
class TaskWorker {
public:
    virtual ~TaskWorker() = default;
    // Searches a task, its records to the sink, and sets its counts. False when the search was
    // cut short (the run ended, or was interrupted): the task is then unfinished and not used.
    virtual bool Run(std::size_t task, TaskSink& records, TaskCounts& counts) = 0;
    // A flag that the run sets when it ends early: a worker that can stop inside a task should
    // watch it.
    virtual void WatchStop(const std::atomic<bool>& /*stop*/) {}
    // The trials of the task in progress so far, read from another thread for the progress
    // display; 0 where the engine does not tell.
    virtual std::uint64_t LiveTrials() const { return 0; }
};

// An engine's side of a run split into subtrees: the tasks, workers to search them, and the
// merge of their outcomes in search order.
class SubtreeJob {
public:
    virtual ~SubtreeJob() = default;
    virtual std::size_t TaskCount() const = 0;
    // Made on the calling thread, one for each worker thread.
    virtual std::unique_ptr<TaskWorker> MakeWorker() = 0;
    // Called on the calling thread for the tasks in ascending order, with the parts of each
    // task's outcome in order: the records of a part follow those of the part before, and the
    // counts of the task are in its last part alone (the others count 0). False ends the run
    // there: enough solutions were found.
    virtual bool Merge(std::size_t task, const TaskOutcome& part) = 0;
    // Why an outcome read back from a file cannot be one that a task of this job gave (a damaged
    // or edited record, counts that disagree with the records); empty when it can be.
    virtual std::string OutcomeDamage(std::size_t task, const TaskOutcome& outcome) const = 0;
    // Each task's expected work, on any scale, for the progress display; the run asks for them
    // only when it shows progress.
    virtual std::vector<double> TaskWeights() = 0;
    // Whether the weights are estimated trials: a running task's trials then count towards the
    // progress too.
    virtual bool WeightsAreTrials() const { return false; }
    // Whether the whole search is so small that threads would cost more than they save: the
    // tasks are then searched on the calling thread.
    virtual bool SearchesOnCallingThread() const { return false; }
};

// Called now and then on the calling thread: the estimated fraction of the work done (0 to 1,
// never decreasing) and the trials counted so far.
using ProgressCallback = std::function<void(double fraction, std::uint64_t trials)>;

struct RunSettings {
    int jobs = 1;
    // The tasks to search, ascending; none given for every task.
    std::optional<std::vector<std::size_t>> tasks;
    // Tasks whose outcomes are known before the run (a checkpoint, shards' results): they are
    // merged, not searched. isKnown tells them and their trials; loadKnown fetches an outcome
    // when its turn to be merged comes, and a false from it ends the run (a damaged file).
    std::function<bool(std::size_t task, std::uint64_t& trials)> isKnown;
    std::function<bool(std::size_t task, TaskOutcome& outcome)> loadKnown;
    // Told of every task searched, with its whole outcome, on the calling thread, as soon as
    // the run sees it finished (not in order): a checkpoint records it there. A run that tells
    // it holds each task's records until the task is finished; any other streams them through
    // to the merge as they are found, so that its memory does not grow with the solutions.
    std::function<void(std::size_t task, const TaskOutcome& outcome)> onFinished;
    // Called on the calling thread at least this often while the run goes on.
    std::function<void()> onTick;
    double tickSeconds = 0;
    ProgressCallback progress;
    std::uint64_t baseTrials = 0; // trials before the tasks (the first levels), for the progress
    // Set from outside (a signal) to end the run early; the tasks merged so far stand.
    const std::atomic<bool>* interrupt = nullptr;
    // Workers keep at most this many tasks past the first one not merged: with outcomes that
    // are held whole, memory stays bounded then. 0: no limit.
    std::size_t lookahead = 0;
    // Whether the job may end the run (it stops at the N-th solution): records are then handed
    // to the merge as soon as they are found, and each task merged as soon as it can be.
    bool mergePromptly = false;
};

struct RunSummary {
    std::size_t merged = 0;    // tasks merged, in order of the task list
    bool stoppedEarly = false; // the job ended the run
    bool interrupted = false;
    bool knownFailed = false; // a known outcome could not be loaded
};

// Searches the tasks on settings.jobs threads and merges them in order while they run; a job
// that searches on the calling thread is run there instead.
RunSummary RunSubtrees(SubtreeJob& job, const RunSettings& settings);

} // namespace fondix::run
