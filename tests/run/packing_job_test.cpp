// The general engine's split run: threads, progress and the deal of its tasks to shards.

#include "collecting_job.h"
#include "example_puzzle.h"
#include "packing_job.h"
#include "shard_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <tuple>

namespace fondix::run {
namespace {

using testing::Example;

struct Ran {
    packing::SearchCounts counts;
    std::vector<packing::Filling> fillings;
    std::vector<double> fractions;
};

Ran RunJob(const packing::PackingModel& model, int jobs, KeptSolutions kept, bool progress) {
    Ran ran;
    PackingJobSettings settings;
    settings.kept = kept;
    settings.emit = kept != KeptSolutions::None;
    testing::CollectingJob collecting(model, settings);
    RunSettings run;
    run.jobs = jobs;
    if (progress) {
        run.progress = [&](double fraction, std::uint64_t) { ran.fractions.push_back(fraction); };
    }
    RunSubtrees(collecting.job, run);
    ran.counts = collecting.job.Counts();
    ran.fillings = std::move(collecting.fillings);
    return ran;
}

TEST(PackingJob, EveryNumberOfThreadsGivesTheWholeSearchInItsOrder) {
    for (const char* name : {"white-7x7.fdx", "tetrominoes-4x6.fdx", "pentominoes-two-5x6.fdx"}) {
        SCOPED_TRACE(name);
        const packing::PackingModel model(Example(name));
        auto whole = packing::PackingSearch::Create(model);
        std::vector<packing::Filling> expected;
        whole->SearchAll([&](const packing::FoundSolution& found) {
            if (found.representative) {
                expected.emplace_back(found.pieces, found.pieces + found.pieceCount);
            }
            return true;
        });
        for (int jobs : {1, 2, 3}) {
            const Ran ran = RunJob(model, jobs, KeptSolutions::Distinct, false);
            EXPECT_EQ(ran.counts.trials, whole->Counts().trials) << jobs;
            EXPECT_EQ(ran.counts.all, whole->Counts().all);
            EXPECT_EQ(ran.counts.distinct, whole->Counts().distinct);
            EXPECT_TRUE(testing::SameFillings(ran.fillings, expected)) << jobs;
        }
    }
}

// Every filling once, also where the restricted piece lies on an axis of the board, so that a
// symmetry keeps its position and the search meets the class's other members itself.
TEST(PackingJob, KeepingEveryFillingGivesEachOnce) {
    for (const char* name : {"one-sided-pentominoes-3x30.fdx", "pentominoes-8x8-corners.fdx",
                             "white-7x7.fdx", "tetrominoes-4x6.fdx"}) {
        SCOPED_TRACE(name);
        const packing::PackingModel model(Example(name));
        const Ran ran = RunJob(model, 2, KeptSolutions::All, false);
        EXPECT_EQ(ran.fillings.size(), ran.counts.all);
        std::set<std::vector<std::tuple<int, int, int>>> different;
        for (const packing::Filling& filling : ran.fillings) {
            std::vector<std::tuple<int, int, int>> pieces;
            for (const packing::PlacedPiece& piece : filling) {
                pieces.emplace_back(piece.anchor, piece.kind, piece.orientation);
            }
            std::sort(pieces.begin(), pieces.end());
            different.insert(pieces);
        }
        EXPECT_EQ(different.size(), ran.fillings.size());
    }
}

TEST(PackingJob, ProgressRisesToExactlyOneAndNeverFalls) {
    const packing::PackingModel model(Example("pentominoes-8x8-corners.fdx"));
    const Ran ran = RunJob(model, 2, KeptSolutions::None, true);
    ASSERT_GE(ran.fractions.size(), 2u);
    EXPECT_EQ(ran.fractions.back(), 1.0);
    for (std::size_t i = 1; i < ran.fractions.size(); ++i) {
        EXPECT_GE(ran.fractions[i], ran.fractions[i - 1]);
        if (i + 1 < ran.fractions.size()) {
            EXPECT_LT(ran.fractions[i], 1.0) << "the whole is shown only at the end";
        }
    }
}

TEST(PackingJob, AnInterruptStopsTheTaskEstimates) {
    const packing::PackingModel model(Example("pentominoes-6x10.fdx"));
    std::atomic<bool> interrupt{false};
    PackingJobSettings settings;
    settings.interrupt = &interrupt;
    PackingJob estimated(model, settings, nullptr);
    estimated.Split();
    const std::vector<double> full = estimated.TaskEstimates();
    ASSERT_TRUE(std::any_of(full.begin(), full.end(), [](double e) { return e > 1; }));

    // Raised before they begin: no descent is made, every task keeps the least weight.
    interrupt = true;
    PackingJob interrupted(model, settings, nullptr);
    interrupted.Split();
    EXPECT_EQ(interrupted.TaskEstimates(), std::vector<double>(full.size(), 1.0));
}

TEST(ShardPlan, DealsEveryTaskOnceAndEvenly) {
    std::mt19937 random(5);
    std::lognormal_distribution<double> size(0, 1.5); // a few large tasks among many small
    std::vector<double> estimates(4000);
    for (double& estimate : estimates) {
        estimate = size(random);
    }
    for (int shards : {1, 2, 8, 64}) {
        SCOPED_TRACE(shards);
        const ShardPlan plan = DealTasks(estimates, shards);
        ASSERT_EQ(plan.tasks.size(), static_cast<std::size_t>(shards));
        std::vector<int> dealt(estimates.size(), 0);
        for (const std::vector<std::size_t>& tasks : plan.tasks) {
            EXPECT_TRUE(std::is_sorted(tasks.begin(), tasks.end()));
            for (const std::size_t task : tasks) {
                ++dealt[task];
            }
        }
        EXPECT_TRUE(std::all_of(dealt.begin(), dealt.end(), [](int n) { return n == 1; }));
        // No shard gets more than the mean and one task (a large task can exceed the mean).
        const double mean = std::accumulate(estimates.begin(), estimates.end(), 0.0) / shards;
        const double largest = *std::max_element(estimates.begin(), estimates.end());
        EXPECT_LE(*std::max_element(plan.load.begin(), plan.load.end()),
                  std::max(mean * 1.01, largest) + 1e-9);
        if (largest < mean / 10) {
            EXPECT_LT(plan.Spread(), 1.01);
        }
        // Every process of a run must compute the same deal.
        EXPECT_EQ(DealTasks(estimates, shards).tasks, plan.tasks);
    }
    // More shards than tasks: the extra shards are empty.
    const ShardPlan sparse = DealTasks({3.0, 1.0}, 4);
    EXPECT_EQ(sparse.tasks[0], std::vector<std::size_t>{0});
    EXPECT_EQ(sparse.tasks[1], std::vector<std::size_t>{1});
    EXPECT_TRUE(sparse.tasks[2].empty() && sparse.tasks[3].empty());
}

} // namespace
} // namespace fondix::run
