#include "candidate_scan.h"
#include "engine_fixture.h"
#include "reference_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fondix {
namespace {

using testing::MakeEngine;
using testing::TestEngine;

struct RunResult {
    int solutions = 0;
    int trials = 0;
    std::vector<std::vector<std::uint8_t>> stored;
};

RunResult Collect(const CFondixEngine& engine) {
    RunResult result{engine.SolutionCount, engine.TrialCount, {}};
    for (int k = 0; k < engine.StoredSolutionCount(); ++k) {
        const std::uint8_t* s = engine.SolutionSnapshot(k);
        result.stored.emplace_back(s, s + engine.BoardSize);
    }
    return result;
}

RunResult RunToEnd(int mode, unsigned seed) {
    auto engine = MakeEngine(mode, seed);
    EXPECT_TRUE(engine->RunSearch());
    return Collect(*engine);
}

// The regression signature: what a full run of each puzzle gives with the piece order of seed 1.
// The solution counts are the known numbers of solution classes (a plain enumeration below
// checks them independently, but for the three long pentomino boards, whose counts are well
// known). The trial counts were taken from the engine itself, as a chess engine pins the node
// count of its bench: any change to the search that alters one fails here, and must then
// change the table on purpose.
constexpr unsigned SignatureSeed = 1;
constexpr struct {
    int solutions;
    int trials;
} Signature[PuzzleModeCount] = {
    {2339, 2093278}, // milk 6 x 10
    {1010, 844968},  // milk 5 x 12
    {368, 160840},   // milk 4 x 15
    {2, 5266},       // milk 3 x 20
    {65, 483482},    // milk 8 x 8
    {1, 23936},      // black 6 x 11
    {7764, 781338},  // white 5 x 8
    {95, 40251},     // white 7 x 7
};

class EveryPuzzle : public ::testing::TestWithParam<int> {};

TEST_P(EveryPuzzle, AFullRunGivesTheSignature) {
    const int mode = GetParam();
    const RunResult run = RunToEnd(mode, SignatureSeed);
    EXPECT_EQ(run.solutions, Signature[mode].solutions);
    EXPECT_EQ(run.trials, Signature[mode].trials);
}

TEST_P(EveryPuzzle, OtherPieceOrdersGiveTheSameCounts) {
    const int mode = GetParam();
    for (unsigned seed : {2u, 77u, 4242u}) {
        const RunResult run = RunToEnd(mode, seed);
        EXPECT_EQ(run.solutions, Signature[mode].solutions) << "seed " << seed;
        // Which hexomino slot is cut down to two orientations depends on the order, and with it
        // the trials.
        if (mode != PuzzleBlack6x11) {
            EXPECT_EQ(run.trials, Signature[mode].trials) << "seed " << seed;
        }
    }
}

// True when every piece lies on the board exactly once, in one of its orientations, on cells
// that are free in the puzzle's template.
bool IsValidPacking(const CFondixEngine& engine, const std::uint8_t* board) {
    for (int i = 0; i < engine.BoardSize; ++i) {
        const bool wall = engine.BoardTemplate[i] == CellWall;
        if (wall != (board[i] == CellWall) || board[i] == CellEmpty) {
            return false;
        }
    }
    const PuzzleModeInfo& info = GetPuzzleMode(engine.PuzzleMode);
    const PieceSetInfo& set = GetPieceSet(info.pieceSet);
    for (int slot = 0; slot < engine.PieceCount; ++slot) {
        PieceShape cells{};
        for (int c = 0; c < engine.Cols; ++c) {
            for (int r = 0; r < engine.Rows; ++r) {
                if (board[engine.BoardIndex(r, c)] == slot) {
                    if (cells.count == MaxPieceCells) {
                        return false;
                    }
                    cells.cells[cells.count++] = {c, r};
                }
            }
        }
        Normalise(cells);
        // Any turn (and, where allowed, mirror image) of the table piece.
        PieceShape turn = set.pieces[engine.SlotPiece[slot]];
        bool matches = false;
        for (int t = 0; t < (set.allowMirror ? 8 : 4) && !matches; ++t) {
            if (t == 4) {
                MirrorX(turn);
            }
            RotateQuarter(turn);
            Normalise(turn);
            matches = SameShape(turn, cells);
        }
        if (!matches) {
            return false;
        }
    }
    return true;
}

TEST_P(EveryPuzzle, StoredSolutionsAreValidPackingsOnePerClass) {
    const int mode = GetParam();
    auto engine = MakeEngine(mode, 5);
    ASSERT_TRUE(engine->RunSearch());
    const PuzzleModeInfo& info = GetPuzzleMode(mode);
    const bool mirrors = GetPieceSet(info.pieceSet).allowMirror;

    std::set<testing::Grid> engineClasses;
    for (int k = 0; k < engine->StoredSolutionCount(); ++k) {
        EXPECT_TRUE(IsValidPacking(*engine, engine->SolutionSnapshot(k))) << "solution " << k;
        const testing::Grid grid = testing::GridOfSnapshot(*engine, engine->SolutionSnapshot(k));
        EXPECT_TRUE(
            engineClasses.insert(testing::Canonical(grid, info.rows, info.cols, mirrors)).second)
            << "solution " << k << " is an image of an earlier one";
    }

    // The plain enumeration takes too long on the three long pentomino boards; their counts are
    // the well-known ones.
    if (mode <= 2) {
        return;
    }
    const std::set<testing::Grid> reference = testing::ReferenceSolutionClasses(mode);
    EXPECT_EQ(engineClasses.size(), reference.size());
    EXPECT_TRUE(engineClasses == reference) << "every class of the plain enumeration is found";
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryPuzzle, ::testing::Range(0, PuzzleModeCount));

// Stops at every `every`-th poll and resumes until the run is exhausted. A table build that is
// stopped starts over, so `every` must exceed the polls of one build.
RunResult RunWithStops(int mode, long long every, int* stops) {
    auto engine = MakeEngine(mode, 9, DisplaySolutionsOnly);
    engine->OnPump = [every](TestEngine& e) {
        if (e.PumpCount % every == 0) {
            e.StopRequest = 1;
        }
    };
    *stops = 0;
    while (!engine->RunSearch()) {
        EXPECT_EQ(engine->StopRequest, 1);
        engine->StopRequest = 0;
        ++*stops;
    }
    return Collect(*engine);
}

TEST(StopAndResume, GivesTheSameRunAsAnUninterruptedOne) {
    for (int mode : {3, 7, 5, 2}) {
        auto plain = MakeEngine(mode, 9, DisplaySolutionsOnly);
        ASSERT_TRUE(plain->RunSearch());
        const RunResult expected = Collect(*plain);
        for (long long every : {5'003LL, 7'919LL, 100'003LL}) {
            int stops = 0;
            const RunResult resumed = RunWithStops(mode, every, &stops);
            if (every == 5'003) {
                EXPECT_GT(stops, 0);
            }
            EXPECT_EQ(resumed.solutions, expected.solutions) << "mode " << mode;
            EXPECT_EQ(resumed.trials, expected.trials) << "mode " << mode;
            EXPECT_TRUE(resumed.stored == expected.stored) << "mode " << mode;
        }
    }
}

TEST(StopAndResume, EarlyStopsHitBothTableBuilds) {
    // Polls 1 to 40 fall into the restricted-position build and the placement-table build.
    auto plain = MakeEngine(0, 4, DisplaySolutionsOnly);
    ASSERT_TRUE(plain->RunSearch());
    for (long long every : {1LL, 3LL, 8LL}) {
        auto engine = MakeEngine(0, 4, DisplaySolutionsOnly);
        long long calls = 0;
        engine->OnPump = [&calls, every](TestEngine& e) {
            if (++calls <= 40 && calls % every == 0) {
                e.StopRequest = 1;
            }
        };
        while (!engine->RunSearch()) {
            engine->StopRequest = 0;
        }
        EXPECT_EQ(engine->SolutionCount, plain->SolutionCount);
        EXPECT_EQ(engine->TrialCount, plain->TrialCount);
    }
}

// The board where the run stopped: stopped at poll `stopAt` with display `first`, then, when
// `then` is not -1, resumed with that display and stopped again `more` polls later. A resumed
// search polls once more where it stopped.
std::vector<std::uint8_t> BoardAtStop(int mode, int first, long long stopAt, int then = -1,
                                      long long more = 0) {
    auto engine = MakeEngine(mode, 9, first);
    long long stopAtPoll = stopAt;
    engine->OnPump = [&stopAtPoll](TestEngine& e) {
        if (e.PumpCount == stopAtPoll) {
            e.StopRequest = 1;
        }
    };
    EXPECT_FALSE(engine->RunSearch());
    if (then >= 0) {
        engine->StopRequest = 0;
        engine->DisplayMode = then;
        stopAtPoll = stopAt + more;
        EXPECT_FALSE(engine->RunSearch());
    }
    EXPECT_EQ(engine->PumpCount, stopAtPoll);
    return {engine->Board, engine->Board + engine->BoardSize};
}

TEST(StopAndResume, TheBoardShowsThePiecesInPlaceAtEverySpeed) {
    // From 高速 on the board follows every step; at 解答のみ it is laid down when the search
    // stops. Both must show the same pieces, also across a change of speed while paused.
    for (int mode : {0, 5, 7}) {
        auto full = MakeEngine(mode, 9, DisplaySolutionsOnly);
        ASSERT_TRUE(full->RunSearch());
        const long long polls = full->PumpCount;
        for (long long stopAt : {polls / 3, polls / 2, polls * 4 / 5}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", poll " + std::to_string(stopAt));
            const std::vector<std::uint8_t> drawn = BoardAtStop(mode, DisplayFast, stopAt);
            const auto pieceCells = std::count_if(drawn.begin(), drawn.end(),
                                                  [](std::uint8_t code) { return code < 12; });
            EXPECT_GT(pieceCells, 0) << "the search has pieces on the board";
            EXPECT_EQ(BoardAtStop(mode, DisplaySolutionsOnly, stopAt), drawn);
            EXPECT_EQ(BoardAtStop(mode, DisplayFast, stopAt - 300, DisplaySolutionsOnly, 301),
                      drawn);
            EXPECT_EQ(BoardAtStop(mode, DisplaySolutionsOnly, stopAt - 300, DisplayFast, 301),
                      drawn);
        }
    }
}

TEST(StopAtEachSolution, ReturnsWithEverySolutionOnTheBoard) {
    for (int mode : {3, 7}) {
        auto plain = MakeEngine(mode, 2, DisplaySolutionsOnly);
        ASSERT_TRUE(plain->RunSearch());
        const RunResult expected = Collect(*plain);

        auto engine = MakeEngine(mode, 2, DisplaySolutionsOnly);
        engine->StopAtEachSolution = 1;
        int returns = 0;
        while (!engine->RunSearch()) {
            ++returns;
            ASSERT_EQ(engine->Depth, engine->PieceCount);
            ASSERT_EQ(0, std::memcmp(engine->Board, engine->SolutionSnapshot(returns - 1),
                                     engine->BoardSize))
                << "the accepted solution stays on the board";
        }
        EXPECT_EQ(returns, expected.solutions);
        EXPECT_EQ(engine->TrialCount, expected.trials);
        EXPECT_TRUE(Collect(*engine).stored == expected.stored);
    }
}

TEST(StopAtEachSolution, WorksWithoutADisplayToo) {
    auto engine = MakeEngine(3, 2, DisplayNone);
    engine->StopAtEachSolution = 1;
    EXPECT_FALSE(engine->RunSearch());
    EXPECT_EQ(engine->SolutionCount, 1);
    EXPECT_FALSE(engine->RunSearch());
    EXPECT_EQ(engine->SolutionCount, 2);
    EXPECT_TRUE(engine->RunSearch());
    EXPECT_EQ(engine->PumpCount, 0) << "no display, no pump";
}

TEST(Display, SearchRendersFollowTheDisplayMode) {
    for (int display : {DisplayNone, DisplaySolutionsOnly, DisplayFast}) {
        auto engine = MakeEngine(3, 1, display);
        ASSERT_TRUE(engine->RunSearch());
        switch (display) {
        case DisplayNone:
            EXPECT_EQ(engine->RenderCount, 0);
            EXPECT_EQ(engine->PumpCount, 0);
            break;
        case DisplaySolutionsOnly:
            EXPECT_EQ(engine->RenderCount, engine->SolutionCount); // forced solution renders
            EXPECT_GT(engine->PumpCount, engine->TrialCount);
            break;
        default: {
            // Every table-build trial is shown once; every search trial when the piece is put
            // down and again when it is taken off; every solution once more, forced.
            auto tables = MakeEngine(3, 1, DisplayNone);
            tables->BuildRestrictedPositions();
            tables->BuildPlacementTable();
            const int searchTrials = engine->TrialCount - tables->TrialCount;
            EXPECT_EQ(engine->RenderCount,
                      tables->TrialCount + 2 * searchTrials + engine->SolutionCount);
            EXPECT_EQ(engine->ForcedRenderCount, engine->SolutionCount);
        }
        }
    }
}

TEST(SolutionStore, FullStoreKeepsCountingAndNeverOverruns) {
    // Room for 100 boards of the 6 x 10 layout (84 bytes).
    const RunResult full = RunToEnd(0, 1);
    auto engine = MakeEngine(0, 1, DisplayNone, 100 * 84 + 50);
    ASSERT_EQ(engine->SolutionCapacity(), 100);
    ASSERT_TRUE(engine->RunSearch());
    EXPECT_EQ(engine->SolutionCount, full.solutions);
    EXPECT_EQ(engine->StoredSolutionCount(), 100);
    EXPECT_TRUE(engine->SolutionStoreOverflowed());
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(0, std::memcmp(engine->SolutionSnapshot(k), full.stored[k].data(), 84));
    }
}

TEST(SolutionStore, DuplicateCheckUsesTheStoredSolutionsWhenFull) {
    // The 7 x 7 puzzle compares with stored solutions; with room for 10 the images of later
    // solutions cannot all be caught, but nothing is written past the store.
    auto engine = MakeEngine(7, 1, DisplayNone, 10 * 72);
    ASSERT_TRUE(engine->RunSearch());
    EXPECT_EQ(engine->StoredSolutionCount(), 10);
    EXPECT_GE(engine->SolutionCount, 95);
    EXPECT_EQ(engine->SolutionCount + engine->RejectedSolutions, 95 + 285);
}

TEST(Restriction, NoAllowedPositionEndsTheRunAtOnce) {
    auto engine = MakeEngine(0);
    engine->BuildRestrictedPositions();
    engine->RestrictedPiece = -1; // as if no position had passed
    engine->AllowedAnchorCount = 0;
    EXPECT_TRUE(engine->RunSearch());
    EXPECT_EQ(engine->SolutionCount, 0);
    EXPECT_TRUE(engine->RunSearch()) << "stays exhausted";
}

TEST(Acceptance, BoardsEqualToTheirOwnImageAreRejected) {
    // On the 8 x 8 board every solution comes with its diagonal image and exactly one of each
    // pair is kept, so as many boards are rejected as accepted.
    auto engine = MakeEngine(4);
    ASSERT_TRUE(engine->RunSearch());
    EXPECT_EQ(engine->RejectedSolutions, engine->SolutionCount);

    // Mode 0 and 5 accept every complete board.
    for (int mode : {0, 5}) {
        auto e = MakeEngine(mode);
        ASSERT_TRUE(e->RunSearch());
        EXPECT_EQ(e->RejectedSolutions, 0);
    }
}

TEST(CandidateScan, WideAndPortableScansAgree) {
    if (!WideScanAvailable()) {
        GTEST_SKIP() << "no AVX2 on this processor";
    }
    // Sparse random masks, some never fitting, against windows of every density, over random
    // sets of unplaced slots.
    std::mt19937_64 random(7);
    CandidateBlock block;
    PieceNode head;
    PieceNode nodes[MaxPieces];
    PieceNode tail;
    for (int round = 0; round < 2000; ++round) {
        for (auto& slot : block.masks) {
            for (std::uint64_t& mask : slot) {
                mask = random() % 5 == 0 ? NeverFits : (random() & random() & random()) | 1;
            }
        }
        PieceNode* last = &head;
        for (int slot = 0; slot < MaxPieces; ++slot) {
            if (random() % 2 == 0) {
                nodes[slot].index = slot;
                last->next = &nodes[slot];
                last = &nodes[slot];
            }
        }
        last->next = &tail;
        std::uint64_t window = random();
        for (int k = 0; k < round % 4; ++k) {
            window &= random();
        }
        window &= ~std::uint64_t{1}; // the anchor is free

        std::uint64_t wide[CandidateWords] = {};
        std::uint64_t portable[CandidateWords] = {};
        CollectCandidates(block, window, head.next, wide);
        UseWideScan(false);
        CollectCandidates(block, window, head.next, portable);
        UseWideScan(true);
        ASSERT_EQ(wide[0], portable[0]) << "round " << round;
        ASSERT_EQ(wide[1], portable[1]) << "round " << round;
    }
}

TEST(CandidateScan, PortableScanGivesTheSameRuns) {
    for (int mode : {4, 6}) {
        const RunResult wide = RunToEnd(mode, 3);
        UseWideScan(false);
        const RunResult portable = RunToEnd(mode, 3);
        UseWideScan(true);
        EXPECT_EQ(portable.trials, wide.trials) << "mode " << mode;
        EXPECT_TRUE(portable.stored == wide.stored) << "mode " << mode;
    }
}

TEST(SharedTables, AnotherEngineSearchesWithThemAndLeavesThemUnchanged) {
    // The 8 x 8 puzzle moves its restricted piece through the allowed positions, each with its
    // own base windows: the engine that shares the tables must not write them into the owner's.
    for (int mode : {0, 4}) {
        const RunResult alone = RunToEnd(mode, 5);
        auto owner = MakeEngine(mode, 5);
        ASSERT_TRUE(owner->BuildTables());
        const int tableTrials = owner->TrialCount;
        const std::vector<std::uint8_t> table(
            reinterpret_cast<const std::uint8_t*>(owner->PlacementTable),
            reinterpret_cast<const std::uint8_t*>(owner->PlacementTable) + PlacementTableBytes);

        auto sharer = MakeEngine(mode, 99); // another piece order, replaced by the owner's
        sharer->ShareTables(*owner);
        ASSERT_TRUE(sharer->RunSearch());
        EXPECT_EQ(sharer->TrialCount, alone.trials - tableTrials) << "mode " << mode;
        EXPECT_TRUE(Collect(*sharer).stored == alone.stored) << "mode " << mode;
        EXPECT_EQ(0, std::memcmp(owner->PlacementTable, table.data(), table.size()))
            << "mode " << mode;

        // A new deal goes back to the engine's own tables.
        sharer->ResetRun();
        EXPECT_NE(sharer->PlacementTable, owner->PlacementTable);
        ASSERT_TRUE(sharer->RunSearch());
        EXPECT_EQ(sharer->SolutionCount, alone.solutions);
    }
}

} // namespace
} // namespace fondix
