// How evenly a run's work is dealt to shards: for each number of shards, the largest shard's
// work over the mean, as estimated when the shards are dealt and as the search then finds it.
//
//   build/bench/fondix_shard_balance examples/one-sided-pentominoes-5x18.fdx 8 64 512

#include "packing_job.h"
#include "puzzle_reader.h"
#include "shard_plan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <thread>

using namespace fondix;
using namespace fondix::run;

namespace {

// Every task's trials, searched on all cores.
class TrialRecorder : public run::PackingJob {
public:
    using run::PackingJob::PackingJob;
    std::vector<std::uint64_t> Trials;
    bool Merge(std::size_t task, const run::TaskOutcome& outcome) override {
        Trials[task] = outcome.trials;
        return run::PackingJob::Merge(task, outcome);
    }
};

double Spread(const std::vector<double>& load) {
    const double mean = std::accumulate(load.begin(), load.end(), 0.0) / load.size();
    return *std::max_element(load.begin(), load.end()) / mean;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PUZZLE-FILE SHARDS...\n", argv[0]);
        return 2;
    }
    const puzzle_file::ReadResult read = puzzle_file::ReadPuzzleFile(argv[1]);
    if (!read) {
        std::fprintf(stderr, "%s\n", read.error.Text().c_str());
        return 2;
    }
    const packing::PackingModel model(*read.puzzle);
    // Runs that split alike share one search.
    std::map<std::size_t, std::vector<std::uint64_t>> trialsByTarget;
    std::printf("%-8s %-8s %-10s %-20s %-20s\n", "shards", "tasks", "depth", "estimated spread",
                "actual spread");
    for (int a = 2; a < argc; ++a) {
        const int shards = std::stoi(argv[a]);
        run::PackingJobSettings settings;
        if (const char* probes = std::getenv("FONDIX_BALANCE_PROBES")) {
            settings.probes = std::atoi(probes);
        }
        TrialRecorder job(model, settings, {});
        job.SetTargetTasks(run::SplitTarget(shards), run::FineSplitTarget(shards));
        job.Split();
        const run::ShardPlan plan = run::DealTasks(job.TaskEstimates(), shards);
        std::vector<std::uint64_t>& trials = trialsByTarget[job.TaskCount()];
        if (const char* known = std::getenv("FONDIX_BALANCE_TRIALS"); known && trials.empty()) {
            // The trials of an earlier run of the same split, to try estimators quickly.
            std::FILE* file = std::fopen(
                (std::string(known) + "-" + std::to_string(job.TaskCount()) + ".csv").c_str(), "r");
            std::size_t task = 0;
            double estimate = 0;
            unsigned long long count = 0;
            if (file) {
                trials.assign(job.TaskCount(), 0);
                while (std::fscanf(file, "%zu,%lf,%llu", &task, &estimate, &count) == 3) {
                    trials[task] = count;
                }
                std::fclose(file);
            }
        }
        if (trials.empty()) {
            job.Trials.assign(job.TaskCount(), 0);
            run::RunSettings settings;
            settings.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
            run::RunSubtrees(job, settings);
            trials = job.Trials;
        }
        std::vector<double> actual;
        for (const std::vector<std::size_t>& tasks : plan.tasks) {
            double sum = 0;
            for (const std::size_t task : tasks) {
                sum += static_cast<double>(trials[task]);
            }
            actual.push_back(sum);
        }
        std::printf("%-8d %-8zu %-10d %-20.3f %-20.3f\n", shards, job.TaskCount(), job.SplitDepth(),
                    plan.Spread(), Spread(actual));
        std::fflush(stdout);
        if (const char* dump = std::getenv("FONDIX_BALANCE_DUMP")) {
            // Each task's estimate and trials, for a closer look at the estimator.
            std::FILE* file = std::fopen(
                (std::string(dump) + "-" + std::to_string(job.TaskCount()) + ".csv").c_str(), "w");
            for (std::size_t task = 0; task < job.TaskCount(); ++task) {
                std::fprintf(file, "%zu,%.6g,%llu\n", task, job.TaskEstimates()[task],
                             static_cast<unsigned long long>(trials[task]));
            }
            std::fclose(file);
        }
    }
    return 0;
}
