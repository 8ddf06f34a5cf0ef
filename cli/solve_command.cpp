#include "solve_command.h"

#include "checkpoint_journal.h"
#include "interrupt_signals.h"
#include "output_target.h"
#include "progress_meter.h"
#include "puzzle_loading.h"
#include "puzzle_reader.h"
#include "shard_plan.h"
#include "shard_result_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

namespace fondix::cli {

namespace {

using Clock = std::chrono::steady_clock;

// How often a checkpoint is made durable and a JSON progress line is written.
constexpr double TickSeconds = 2.0;

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "fondix-solve: %s\n", message.c_str());
    return status;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Jobs(const SolveOptions& options) {
    return options.jobs > 0 ? options.jobs
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The progress bar on a terminal and the JSON lines for schedulers.
class ProgressReport {
public:
    ProgressReport(const SolveOptions& options, const PuzzleRun& run)
        : run_(run), json_(options.progressJson), start_(Clock::now()) {
        if (options.progress && isatty(STDERR_FILENO)) {
            meter_.emplace(stderr);
        }
    }

    bool Wanted() const { return meter_.has_value() || json_; }

    void Update(double fraction, std::uint64_t trials) {
        if (!started_) {
            started_ = true;
            startFraction_ = fraction;
        }
        lastFraction_ = fraction;
        lastTrials_ = trials;
        if (meter_) {
            meter_->Update(fraction, trials);
        }
        const bool final = fraction >= 1 && !wroteFinal_;
        if (json_ && (final || (fraction < 1 && SecondsSince(lastJson_) >= TickSeconds))) {
            wroteFinal_ = wroteFinal_ || final;
            WriteJson();
        }
    }

    void WriteJson() {
        lastJson_ = Clock::now();
        const double elapsed = SecondsSince(start_);
        const double left = SecondsLeft(lastFraction_, startFraction_, elapsed);
        const nlohmann::json line = {
            {"fraction", std::round(lastFraction_ * 1e6) / 1e6},
            {"trials", lastTrials_},
            {"solutions", run_.SolutionsSoFar()},
            {"elapsedSeconds", std::round(elapsed * 1e3) / 1e3},
            {"secondsLeft",
             left < 0 ? nlohmann::json(nullptr) : nlohmann::json(std::round(left * 1e3) / 1e3)},
        };
        // Over the bar's line, if there is one: the bar redraws itself next time.
        std::fprintf(stderr, meter_ ? "\r\033[K%s\n" : "%s\n", line.dump().c_str());
        std::fflush(stderr);
    }

private:
    const PuzzleRun& run_;
    bool json_;
    std::optional<ProgressMeter> meter_;
    Clock::time_point start_;
    Clock::time_point lastJson_ = Clock::now() - std::chrono::hours(1);
    bool started_ = false;
    bool wroteFinal_ = false;
    double startFraction_ = 0;
    double lastFraction_ = 0;
    std::uint64_t lastTrials_ = 0;
};

std::string DefaultResultPath(const PuzzleRun& run, int shard, int shards) {
    std::string base = BaseName(run.PuzzleName());
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    return base + ".shard-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".json";
}

// Where the solutions and the summary go.
struct Outputs {
    OutputTarget target;
    std::optional<SolutionWriter> writer;
    FILE* summary = stdout;

    bool Open(const SolveOptions& options, const PuzzleRun& run, std::string& error) {
        if (options.format == SolutionFormat::None) {
            return true;
        }
        if (options.outputPath.empty()) {
            target.OpenStandardOutput();
            // Machine-readable output stays clean: the summary goes to standard error then.
            if (options.format != SolutionFormat::Text) {
                summary = stderr;
            }
        } else if (!target.Open(options.outputPath, error, !options.checkpointPath.empty())) {
            return false;
        }
        writer.emplace(options.format, target, run.PuzzleName());
        return true;
    }

    bool Finish(std::string& error) {
        if (!writer) {
            return true;
        }
        if (!writer->Finish(error)) {
            target.Abandon();
            return false;
        }
        return target.Commit(error);
    }
};

std::string StatsLines(int jobs, double splitSeconds, double searchSeconds) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "jobs              %d\n"
                  "time first levels %.3f ms\n"
                  "time subtrees     %.3f ms\n",
                  jobs, splitSeconds * 1e3, searchSeconds * 1e3);
    return text;
}

} // namespace

int RunSolveCommand(const SolveOptions& options) {
    const auto start = Clock::now();
    const unsigned seed = options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr));
    const int jobs = Jobs(options);
    const bool sharded = options.shards > 0;
    std::string error;
    std::unique_ptr<PuzzleRun> run = MakePuzzleRun(options, seed, &InterruptRequested(), error);
    if (!run) {
        return Fail(error, 2);
    }
    run->Split(options.shards);
    RunIdentity identity = run->Identity();
    identity.shards = std::max(1, options.shards);
    identity.shard = std::max(1, options.shard);
    const double splitSeconds = SecondsSince(start);

    RunSettings settings;
    settings.jobs = jobs;
    settings.interrupt = &InterruptRequested();
    // A shard's trials are its tasks' only: the first levels count once, in the merge.
    settings.baseTrials = sharded ? 0 : run->BaseTrials();
    settings.mergePromptly = options.first > 0;
    if (options.format != SolutionFormat::None && !sharded) {
        settings.lookahead = 64 * static_cast<std::size_t>(jobs);
    }
    if (sharded) {
        const ShardPlan plan = DealTasks(run->TaskEstimates(), options.shards);
        settings.tasks = plan.tasks[options.shard - 1];
    }

    CheckpointJournal journal;
    const bool checkpointed = !options.checkpointPath.empty();
    if (checkpointed) {
        if (!journal.Open(options.checkpointPath, identity, error)) {
            return Fail(error, 1);
        }
        if (!journal.Note().empty()) {
            std::fprintf(stderr, "fondix-solve: %s\n", journal.Note().c_str());
        }
        if (journal.Resumed()) {
            std::fprintf(stderr,
                         "fondix-solve: continuing from checkpoint '%s': %zu of %zu tasks "
                         "done before\n",
                         options.checkpointPath.c_str(), journal.FinishedCount(),
                         settings.tasks ? settings.tasks->size() : run->Job().TaskCount());
        }
        settings.isKnown = [&](std::size_t task, std::uint64_t& trials) {
            trials = journal.FinishedTrials(task);
            return journal.IsFinished(task);
        };
        settings.loadKnown = [&](std::size_t task, TaskOutcome& outcome) {
            return journal.Load(task, outcome, error);
        };
    }
    // A shard keeps its tasks' outcomes for its result file.
    std::map<std::size_t, TaskOutcome> shardOutcomes;
    if (checkpointed || sharded) {
        settings.onFinished = [&](std::size_t task, const TaskOutcome& outcome) {
            if (checkpointed) {
                journal.Record(task, outcome);
            }
            if (sharded && !checkpointed) {
                shardOutcomes[task] = outcome;
            }
        };
    }

    Outputs outputs;
    if (!sharded) {
        if (!outputs.Open(options, *run, error)) {
            return Fail(error, 1);
        }
        if (outputs.writer) {
            run->SetWriter(&*outputs.writer);
        }
    }
    ProgressReport report(options, *run);
    if (report.Wanted()) {
        settings.progress = [&](double fraction, std::uint64_t trials) {
            report.Update(fraction, trials);
        };
    }
    std::string checkpointError;
    if (checkpointed) {
        settings.tickSeconds = options.checkpointSeconds;
        settings.onTick = [&] {
            if (checkpointError.empty()) {
                journal.Flush(checkpointError);
            }
        };
    }

    const auto searchStart = Clock::now();
    const RunSummary ran = RunSubtrees(run->Job(), settings);
    if (checkpointed && checkpointError.empty()) {
        journal.Flush(checkpointError);
    }
    if (!checkpointError.empty()) {
        outputs.target.Abandon();
        return Fail(checkpointError, 1);
    }
    if (ran.interrupted) {
        outputs.target.Abandon();
        if (checkpointed) {
            std::fprintf(stderr,
                         "fondix-solve: interrupted; %zu tasks are recorded in '%s': run the "
                         "same command to continue\n",
                         journal.FinishedCount(), options.checkpointPath.c_str());
        } else {
            std::fprintf(stderr, "fondix-solve: interrupted\n");
        }
        return InterruptExitStatus();
    }
    if (ran.knownFailed) {
        outputs.target.Abandon();
        return Fail(error, 1);
    }
    run->Finish();
    if (!outputs.Finish(error)) {
        return Fail(error, 1);
    }
    const double searchSeconds = SecondsSince(searchStart);
    const double seconds = SecondsSince(start);

    if (sharded) {
        ShardResult result;
        result.identity = identity;
        result.puzzleText = run->PuzzleText();
        result.microseconds = static_cast<std::uint64_t>(seconds * 1e6);
        std::uint64_t trials = 0;
        for (const std::size_t task : *settings.tasks) {
            TaskOutcome outcome;
            if (checkpointed) {
                if (!journal.Load(task, outcome, error)) {
                    return Fail(error, 1);
                }
            } else {
                outcome = std::move(shardOutcomes[task]);
            }
            trials += outcome.trials;
            result.tasks.emplace_back(task, std::move(outcome));
        }
        const std::string path = options.resultPath.empty()
                                     ? DefaultResultPath(*run, options.shard, options.shards)
                                     : options.resultPath;
        if (!WriteShardResult(path, result, error)) {
            return Fail(error, 1);
        }
        std::printf("shard      %d of %d: %zu of %zu tasks\n"
                    "trials     %llu\n"
                    "time       %.3f s\n"
                    "result     %s\n",
                    options.shard, options.shards, settings.tasks->size(), run->Job().TaskCount(),
                    static_cast<unsigned long long>(trials), seconds, path.c_str());
        return 0;
    }
    std::string summary = run->Summary(seconds, options.stats);
    if (options.stats) {
        summary += StatsLines(jobs, splitSeconds, searchSeconds);
    }
    std::fputs(summary.c_str(), outputs.summary);
    return 0;
}

int RunMergeCommand(const SolveOptions& options) {
    const auto start = Clock::now();
    // Read every file; the same shard may come twice only with the same work. Every problem
    // found is said before the merge gives up.
    std::map<int, ShardResult> shards;
    std::map<int, std::string> fileOf;
    RunIdentity reference;
    std::string referenceFile;
    std::vector<std::string> problems;
    for (const std::string& file : options.mergeFiles) {
        ShardResult result;
        std::string error;
        if (!ReadShardResult(file, result, error)) {
            problems.push_back(error);
            continue;
        }
        if (referenceFile.empty()) {
            reference = result.identity;
            referenceFile = file;
        } else {
            const std::string difference =
                IdentityDifference(reference, result.identity, /*ignoreShard=*/true);
            if (!difference.empty()) {
                problems.push_back(file + ": not a shard of the same run as " + referenceFile +
                                   " (" + difference + ")");
                continue;
            }
        }
        const int shard = result.identity.shard;
        if (shard < 1 || shard > reference.shards) {
            problems.push_back(file + ": damaged: shard " + std::to_string(shard) + " of " +
                               std::to_string(reference.shards));
            continue;
        }
        const auto known = shards.find(shard);
        if (known != shards.end()) {
            if (known->second.workChecksum != result.workChecksum) {
                problems.push_back("shard " + std::to_string(shard) +
                                   " is given twice with different contents: " + fileOf[shard] +
                                   " and " + file);
            }
            continue; // the same file again, a copy, or the same shard run again
        }
        fileOf[shard] = file;
        shards.emplace(shard, std::move(result));
    }
    std::string missing;
    for (int shard = 1; shard <= reference.shards && !referenceFile.empty(); ++shard) {
        if (shards.count(shard) == 0) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(shard);
        }
    }
    if (!missing.empty()) {
        problems.push_back("missing shards of " + std::to_string(reference.shards) + ": " +
                           missing);
    }
    if (!problems.empty()) {
        for (std::size_t p = 0; p + 1 < problems.size(); ++p) {
            std::fprintf(stderr, "fondix-solve: %s\n", problems[p].c_str());
        }
        return Fail(problems.back(), 1);
    }
    std::string error;

    // The run again, from the puzzle the files describe: the same tasks, merged in order.
    SolveOptions runOptions = options;
    runOptions.shards = reference.shards;
    std::unique_ptr<PuzzleRun> run;
    const std::string& text = shards.begin()->second.puzzleText;
    if (Hex64(Fnv1a64(text)) != reference.puzzleHash) {
        return Fail(referenceFile + ": damaged: its puzzle does not match its identity", 1);
    }
    if (reference.engine == "built-in") {
        if (options.seed && *options.seed != reference.seed) {
            return Fail("the shards were run with --seed " + std::to_string(reference.seed) +
                            ", not " + std::to_string(*options.seed),
                        1);
        }
        runOptions.puzzle = FindPuzzle(reference.puzzleName);
        runOptions.seed = static_cast<unsigned>(reference.seed);
        if (runOptions.puzzle < 0 || runOptions.count == CountKind::All) {
            return Fail("the shards are of the built-in puzzle '" + reference.puzzleName +
                            "' counted by the built-in engine, which counts distinct solutions",
                        1);
        }
        std::string unused;
        run = MakePuzzleRun(runOptions, static_cast<unsigned>(reference.seed), nullptr, unused);
    } else {
        const puzzle_file::ReadResult read = puzzle_file::ReadPuzzleText(text, referenceFile);
        if (!read) {
            return Fail(
                referenceFile + ": damaged: its puzzle does not read: " + read.error.message, 1);
        }
        // The count follows the solutions the shards kept, when they kept any.
        if (reference.kept == "all") {
            runOptions.count = CountKind::All;
        } else if (reference.kept == "distinct") {
            if (options.count == CountKind::All) {
                return Fail("the shards kept one solution of each class (--count distinct): "
                            "they cannot give every filling",
                            1);
            }
            runOptions.count = CountKind::Distinct;
        } else if (options.format != SolutionFormat::None || options.first > 0) {
            return Fail("the shards were run without --solutions: run them with --solutions "
                        "to merge or stop at solutions",
                        1);
        }
        run = MakePackingRun(*read.puzzle, reference.puzzleName, runOptions, nullptr,
                             reference.kept != "none");
    }
    run->Split(reference.shards);
    RunIdentity here = run->Identity();
    here.shards = reference.shards;
    const std::string difference = IdentityDifference(here, reference, /*ignoreShard=*/true);
    if (!difference.empty()) {
        return Fail("the shards cannot be merged by this program (" + difference + ")", 1);
    }
    // Each shard must hold exactly its share of the tasks: together every task once.
    const ShardPlan plan = DealTasks(run->TaskEstimates(), reference.shards);
    std::vector<const TaskOutcome*> outcomes(run->Job().TaskCount(), nullptr);
    for (const auto& [shard, result] : shards) {
        std::vector<std::size_t> held;
        for (const auto& [task, outcome] : result.tasks) {
            held.push_back(task);
            if (task < outcomes.size()) {
                outcomes[task] = &outcome;
            }
        }
        if (held != plan.tasks[shard - 1]) {
            return Fail(fileOf[shard] + ": damaged: it does not hold shard " +
                            std::to_string(shard) + "'s share of the tasks",
                        1);
        }
    }

    Outputs outputs;
    if (!outputs.Open(options, *run, error)) {
        return Fail(error, 1);
    }
    if (outputs.writer) {
        run->SetWriter(&*outputs.writer);
    }
    RunSettings settings;
    settings.jobs = 1;
    settings.isKnown = [&](std::size_t task, std::uint64_t& trials) {
        trials = outcomes[task]->trials;
        return true;
    };
    settings.loadKnown = [&](std::size_t task, TaskOutcome& outcome) {
        outcome = *outcomes[task];
        return true;
    };
    RunSubtrees(run->Job(), settings);
    run->Finish();
    if (!outputs.Finish(error)) {
        return Fail(error, 1);
    }
    // The time of the work: every shard's, plus this merge.
    double seconds = SecondsSince(start);
    for (const auto& [shard, result] : shards) {
        seconds += static_cast<double>(result.microseconds) / 1e6;
    }
    std::fputs(run->Summary(seconds, options.stats).c_str(), outputs.summary);
    return 0;
}

} // namespace fondix::cli
