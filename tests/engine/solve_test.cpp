#include "fondix_engine.h"

#include <gtest/gtest.h>

using namespace fondix;

TEST(Smoke, Counts) {
    for (int mode = 0; mode < 8; ++mode) {
        auto e = std::make_unique<CFondixEngine>();
        e->BuildAllOrientations();
        e->PuzzleMode = mode;
        e->DisplayMode = DisplayNone;
        e->SetShuffleSeed(1);
        e->SetupPuzzle();
        e->ResetRun();
        EXPECT_TRUE(e->RunSearch());
        printf("mode %d: %d solutions, %d trials, rejected %lld\n", mode, e->SolutionCount,
               e->TrialCount, (long long)e->RejectedSolutions);
    }
}
