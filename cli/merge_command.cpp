#include "merge_command.h"

#include "command_failure.h"
#include "command_outputs.h"
#include "count_totals.h"
#include "elapsed_time.h"
#include "puzzle_choice.h"
#include "puzzle_reader.h"
#include "shard_plan.h"
#include "shard_result_file.h"

#include <map>

namespace fondix::cli {

int RunMergeCommand(const SolveOptions& options) {
    const auto start = run::Clock::now();
    // Read every file; the same shard may come twice only with the same work. Every problem
    // found is said before the merge gives up.
    std::map<int, run::ShardResult> shards;
    std::map<int, std::string> fileOf;
    run::RunIdentity reference;
    std::string referenceFile;
    std::vector<std::string> problems;
    for (const std::string& file : options.mergeFiles) {
        run::ShardResult result;
        std::string error;
        if (!run::ReadShardResult(file, result, error)) {
            problems.push_back(error);
            continue;
        }
        if (referenceFile.empty()) {
            reference = result.identity;
            referenceFile = file;
        } else {
            const std::string difference =
                run::IdentityDifference(reference, result.identity, /*ignoreShard=*/true);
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
    std::unique_ptr<run::PuzzleRun> run;
    const std::string& text = shards.begin()->second.puzzleText;
    if (run::Hex64(run::Fnv1a64(text)) != reference.puzzleHash) {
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
        if (runOptions.puzzle < 0 || runOptions.count == run::CountKind::All) {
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
            runOptions.count = run::CountKind::All;
        } else if (reference.kept == "distinct") {
            if (options.count == run::CountKind::All) {
                return Fail("the shards kept one solution of each class (--count distinct): "
                            "they cannot give every filling",
                            1);
            }
            runOptions.count = run::CountKind::Distinct;
        } else if (options.format != run::SolutionFormat::None || options.first > 0) {
            return Fail("the shards were run without --solutions: run them with --solutions "
                        "to merge or stop at solutions",
                        1);
        }
        run = run::MakePackingRun(*read.puzzle, reference.puzzleName,
                                  PackingRequest(runOptions, reference.kept != "none"), nullptr);
    }
    run->Split(reference.shards);
    run::RunIdentity here = run->Identity();
    here.shards = reference.shards;
    const std::string difference = run::IdentityDifference(here, reference, /*ignoreShard=*/true);
    if (!difference.empty()) {
        return Fail("the shards cannot be merged by this program (" + difference + ")", 1);
    }
    // Each shard must hold exactly its share of the tasks: together every task once.
    const run::ShardPlan plan = run::DealTasks(run->TaskEstimates(), reference.shards);
    std::vector<const run::TaskOutcome*> outcomes(run->Job().TaskCount(), nullptr);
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
        for (const auto& [task, outcome] : result.tasks) {
            const std::string damage = run->Job().OutcomeDamage(outcome);
            if (!damage.empty()) {
                return Fail(
                    fileOf[shard] + ": damaged: task " + std::to_string(task) + ": " + damage, 1);
            }
        }
    }

    // Every count of the run comes from the files: their sums must fit.
    run::CountTotals totals;
    totals.Add(run->BaseTrials(), 0, 0);
    for (const auto& [shard, result] : shards) {
        for (const auto& [task, outcome] : result.tasks) {
            if (!totals.Add(outcome)) {
                return Fail(fileOf[shard] +
                                ": damaged: the shards' counts add up to more than 2^64 - 1",
                            1);
            }
        }
    }

    CommandOutputs outputs;
    if (!outputs.Open(options, *run, error)) {
        return Fail(error, 1);
    }
    run::RunSettings settings;
    settings.jobs = 1;
    settings.isKnown = [&](std::size_t task, std::uint64_t& trials) {
        trials = outcomes[task]->trials;
        return true;
    };
    settings.loadKnown = [&](std::size_t task, run::TaskOutcome& outcome) {
        outcome = *outcomes[task];
        return true;
    };
    run::RunSubtrees(run->Job(), settings);
    run->Finish();
    if (!outputs.Finish(error)) {
        return Fail(error, 1);
    }
    // The time of the work: every shard's, plus this merge.
    double seconds = run::SecondsSince(start);
    for (const auto& [shard, result] : shards) {
        seconds += static_cast<double>(result.microseconds) / 1e6;
    }
    std::fputs(run->Summary(seconds, options.stats).c_str(), outputs.summary);
    return 0;
}

} // namespace fondix::cli
