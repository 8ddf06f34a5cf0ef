#include "solve_command.h"

#include "checkpoint_journal.h"
#include "command_failure.h"
#include "command_outputs.h"
#include "elapsed_time.h"
#include "interrupt_signals.h"
#include "progress_meter.h"
#include "puzzle_choice.h"
#include "shard_plan.h"
#include "shard_result_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

namespace fondix::cli {

namespace {

// How often a checkpoint is made durable and a JSON progress line is written.
constexpr double TickSeconds = 2.0;

int Jobs(const SolveOptions& options) {
    return options.jobs > 0 ? options.jobs
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The progress bar on a terminal and the JSON lines for schedulers.
class ProgressReport {
public:
    ProgressReport(const SolveOptions& options, const run::PuzzleRun& run)
        : run_(run), json_(options.progressJson), start_(run::Clock::now()) {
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
        if (json_ && (final || (fraction < 1 && run::SecondsSince(lastJson_) >= TickSeconds))) {
            wroteFinal_ = wroteFinal_ || final;
            WriteJson();
        }
    }

    void WriteJson() {
        lastJson_ = run::Clock::now();
        const double elapsed = run::SecondsSince(start_);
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
    const run::PuzzleRun& run_;
    bool json_;
    std::optional<ProgressMeter> meter_;
    run::Clock::time_point start_;
    run::Clock::time_point lastJson_ = run::Clock::now() - std::chrono::hours(1);
    bool started_ = false;
    bool wroteFinal_ = false;
    double startFraction_ = 0;
    double lastFraction_ = 0;
    std::uint64_t lastTrials_ = 0;
};

std::string DefaultResultPath(const run::PuzzleRun& run, int shard, int shards) {
    std::string base = run::BaseName(run.PuzzleName());
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    return base + ".shard-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".json";
}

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
    const auto start = run::Clock::now();
    const unsigned seed = options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr));
    const int jobs = Jobs(options);
    const bool sharded = options.shards > 0;
    std::string error;
    std::unique_ptr<run::PuzzleRun> run =
        MakePuzzleRun(options, seed, &run::InterruptRequested(), error);
    if (!run) {
        return Fail(error, 2);
    }
    run->Split(options.shards);
    run::RunIdentity identity = run->Identity();
    identity.shards = std::max(1, options.shards);
    identity.shard = std::max(1, options.shard);
    const double splitSeconds = run::SecondsSince(start);

    run::RunSettings settings;
    settings.jobs = jobs;
    settings.interrupt = &run::InterruptRequested();
    // A shard's trials are its tasks' only: the first levels count once, in the merge.
    settings.baseTrials = sharded ? 0 : run->BaseTrials();
    settings.mergePromptly = options.first > 0;
    if (options.format != run::SolutionFormat::None && !sharded) {
        settings.lookahead = 64 * static_cast<std::size_t>(jobs);
    }
    if (sharded) {
        const run::ShardPlan plan = run::DealTasks(run->TaskEstimates(), options.shards);
        settings.tasks = plan.tasks[options.shard - 1];
    }

    run::CheckpointJournal journal;
    const bool checkpointed = !options.checkpointPath.empty();
    if (checkpointed) {
        if (!journal.Open(options.checkpointPath, identity, run->Job(), error)) {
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
        settings.loadKnown = [&](std::size_t task, run::TaskOutcome& outcome) {
            return journal.Load(task, outcome, error);
        };
    }
    // A shard keeps its tasks' outcomes for its result file.
    std::map<std::size_t, run::TaskOutcome> shardOutcomes;
    if (checkpointed || sharded) {
        settings.onFinished = [&](std::size_t task, const run::TaskOutcome& outcome) {
            if (checkpointed) {
                journal.Record(task, outcome);
            }
            if (sharded && !checkpointed) {
                shardOutcomes[task] = outcome;
            }
        };
    }

    CommandOutputs outputs;
    if (!sharded && !outputs.Open(options, *run, error)) {
        return Fail(error, 1);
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

    const auto searchStart = run::Clock::now();
    const run::RunSummary ran = run::RunSubtrees(run->Job(), settings);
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
        return run::InterruptExitStatus();
    }
    if (ran.knownFailed) {
        outputs.target.Abandon();
        return Fail(error, 1);
    }
    run->Finish();
    if (!outputs.Finish(error)) {
        return Fail(error, 1);
    }
    const double searchSeconds = run::SecondsSince(searchStart);
    const double seconds = run::SecondsSince(start);

    if (sharded) {
        run::ShardResult result;
        result.identity = identity;
        result.puzzleText = run->PuzzleText();
        result.microseconds = static_cast<std::uint64_t>(seconds * 1e6);
        std::uint64_t trials = 0;
        for (const std::size_t task : *settings.tasks) {
            run::TaskOutcome outcome;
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
        if (!run::WriteShardResult(path, result, error)) {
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

} // namespace fondix::cli
