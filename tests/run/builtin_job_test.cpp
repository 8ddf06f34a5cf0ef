#include "builtin_runs.h"
#include "engine_fixture.h"
#include "subtree_weights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>

namespace fondix::run {
namespace {

void ExpectSameRun(const CFondixEngine& parallel, const CFondixEngine& single) {
    EXPECT_EQ(parallel.SolutionCount, single.SolutionCount);
    EXPECT_EQ(parallel.TrialCount, single.TrialCount);
    EXPECT_EQ(parallel.RejectedSolutions, single.RejectedSolutions);
    ASSERT_EQ(parallel.StoredSolutionCount(), single.StoredSolutionCount());
    for (int k = 0; k < single.StoredSolutionCount(); ++k) {
        ASSERT_EQ(0, std::memcmp(parallel.SolutionSnapshot(k), single.SolutionSnapshot(k),
                                 single.BoardSize))
            << "solution " << k << " differs or is out of order";
    }
}

class EveryPuzzle : public ::testing::TestWithParam<int> {};

TEST_P(EveryPuzzle, AnyNumberOfThreadsGivesTheSingleThreadedRun) {
    const int mode = GetParam();
    auto single = fondix::testing::MakeEngine(mode, 21);
    ASSERT_TRUE(single->RunSearch());
    for (int jobs : {1, 2, 3, 7}) {
        const auto parallel = testing::RunBuiltin(mode, 21, jobs);
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        ExpectSameRun(parallel->Result(), *single);
        EXPECT_EQ(parallel->TableTrials(), static_cast<std::uint64_t>(single->TableTrialCount));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryPuzzle, ::testing::Range(0, PuzzleModeCount));

TEST(FirstSolutions, StopWhereASingleThreadStops) {
    for (int mode : {0, 2, 6, 7}) {
        for (int first : {1, 5, 40}) {
            auto single = fondix::testing::MakeEngine(mode, 8);
            single->StopAtEachSolution = 1;
            while (single->SolutionCount < first && !single->RunSearch()) {
            }
            const auto parallel = testing::RunBuiltin(mode, 8, 3, first);
            SCOPED_TRACE("mode " + std::to_string(mode) + " first " + std::to_string(first));
            EXPECT_EQ(parallel->Result().SolutionCount, first);
            ExpectSameRun(parallel->Result(), *single);
        }
    }
}

TEST(Progress, RisesToExactlyOneAndNeverFalls) {
    std::vector<double> seen;
    testing::RunBuiltin(0, 4, 2, 0, [&](double fraction, long long) { seen.push_back(fraction); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
    }
}

TEST(SubtreeWeights, ShareTheWholeAmongSiblings) {
    // Two positions of the restricted piece; the first has three children, the second one.
    std::vector<SearchPrefix> prefixes(4);
    for (SearchPrefix& p : prefixes) {
        p.depth = 2;
        p.pieces[0] = 4;
    }
    prefixes[0].pieces[1] = 1;
    prefixes[1].pieces[1] = 2;
    prefixes[2].pieces[1] = 2;
    prefixes[2].orientations[1] = 3;
    prefixes[3].anchorCursor = 1;
    prefixes[3].pieces[1] = 1;
    const SubtreeWeights weights(prefixes);
    EXPECT_DOUBLE_EQ(weights.Of(0), 1.0 / 6);
    EXPECT_DOUBLE_EQ(weights.Of(1), 1.0 / 6);
    EXPECT_DOUBLE_EQ(weights.Of(2), 1.0 / 6);
    EXPECT_DOUBLE_EQ(weights.Of(3), 1.0 / 2);
}

} // namespace
} // namespace fondix::run
