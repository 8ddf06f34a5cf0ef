/*
 * Checks what the engine works out before a search: the allowed positions of the one-orientation
 * piece, the placement table and the occupancy windows. BuildRestrictedPositions runs before
 * BuildPlacementTable, and both count their trials in TrialCount and can be stopped at a poll. The
 * seed decides which slot holds which piece, so tests look slots up with SlotOf instead of fixing
 * them. Expected values come from board geometry or from a second engine that ran undisturbed.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace fondix {
namespace {

using testing::MakeEngine;
using testing::SlotOf;
using testing::TestEngine;

// Builds the tables the way a run's first Start does.
void BuildTables(CFondixEngine& engine) {
    engine.BuildRestrictedPositions();
    // A failed ASSERT returns from this helper only, and the calling test goes on with an
    // unfinished table.
    ASSERT_TRUE(engine.BuildPlacementTable());
}

TEST(PlacementTable, StraightPentominoOnTheSixByTen) {
    auto engine = MakeEngine(0);
    BuildTables(*engine);
    const int slot = SlotOf(*engine, 3);
    // Cells are numbered down the columns with a stride of Rows + 1, after one leading column.
    // With 6 rows the stride is 7, so the top left cell is 7 and each step to the right adds 7.
    const PlacementRecord& topLeft = engine->PlacementTable[7].placements[slot][0];
    EXPECT_EQ(topLeft.cellCount, 5);
    EXPECT_EQ(std::vector<int>(topLeft.cells, topLeft.cells + 5),
              (std::vector<int>{7, 14, 21, 28, 35}));
    // Mask bits count from the anchor, so a usable placement carries the orientation's mask
    // unshifted.
    EXPECT_EQ(topLeft.mask, engine->PieceRecords[slot].orientations[0].mask);
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 6; ++r) {
            const AnchorBlock& block = engine->PlacementTable[engine->BoardIndex(r, c)];
            // Lying: fits while it stays on the board (the region check passes everywhere).
            EXPECT_EQ(block.placements[slot][0].mask == NeverFits, c >= 6) << c << "," << r;
            // Upright: rows 0 and 1 only.
            EXPECT_EQ(block.placements[slot][1].mask == NeverFits, r >= 2) << c << "," << r;
        }
    }
}

TEST(PlacementTable, PlacementThatEnclosesTheCornerIsUnusable) {
    auto engine = MakeEngine(0);
    BuildTables(*engine);
    const int slot = SlotOf(*engine, 4);
    const PieceShape& shape = *engine->PieceRecords[slot].orientations[1].shape;
    ASSERT_EQ(shape.cells[1].y, 1); // orientation 1: (0,0) (0,1) (1,-1) (1,0) (1,1)
    ASSERT_EQ(shape.cells[2].y, -1);
    // Anchored at row 1, column 0, the piece covers rows 1 and 2 of column 0 and rows 0 to 2 of
    // column 1. Every cell is on the board, but the corner at row 0 is cut off as a single cell
    // that no pentomino can fill.
    EXPECT_EQ(engine->PlacementTable[engine->BoardIndex(1, 0)].placements[slot][1].mask, NeverFits);
}

TEST(PlacementTable, TallOrientationNeverFitsTheThreeRowBoard) {
    auto engine = MakeEngine(3);
    BuildTables(*engine);
    const int slot = SlotOf(*engine, 3);
    for (int c = 0; c < 20; ++c) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(engine->PlacementTable[engine->BoardIndex(r, c)].placements[slot][1].mask,
                      NeverFits);
        }
    }
}

TEST(BaseWindows, EntryBitsMirrorTheBoard) {
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        auto engine = MakeEngine(mode);
        engine->Board[engine->BoardIndex(1, 1)] = 4; // a piece cell
        engine->Board[engine->BoardIndex(2, 1)] = CellMarked;
        // The argument picks the row of BaseWindows to fill; the checks below read the same row 3.
        engine->ComputeBaseWindows(3);
        for (int k = 0; k < engine->BoardSize; ++k) {
            for (int j = 0; j < 64; ++j) {
                // Bit j of window k stands for cell k + j. Bits that would lie past the end of the
                // board must be 0.
                const bool occupied =
                    k + j < engine->BoardSize && !IsFreeCell(engine->Board[k + j]);
                ASSERT_EQ((engine->BaseWindows[3][k] >> j) & 1, occupied ? 1u : 0u)
                    << "mode " << mode << " k " << k << " j " << j;
            }
        }
    }
}

TEST(RestrictedPositions, AllowedPositionsAndTrialsOfThePentominoBoards) {
    struct Case {
        int mode;
        std::vector<std::pair<int, int>> positions; // (column, row)
        int trials;
    };
    // Positions name the plus's leftmost cell, and trials count every place where it lies on free
    // cells: 8 x 4 = 32 centres on the 6 x 10 board. The allowed ones lie in one quarter or half
    // of the board and leave fillable regions. On 3 x 20 a centre in column c cuts off 3c - 1
    // cells to its left, a multiple of five only for c = 2 (5 cells) and c = 7 (20 cells) in the
    // left half, hence columns 1 and 6.
    const Case cases[] = {
        {0, {{0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}, 32},
        {1, {{0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}}, 30},
        {2, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, 26},
        {3, {{1, 1}, {6, 1}}, 18},
        {4, {{0, 2}, {0, 3}, {1, 1}, {1, 2}, {2, 1}}, 24},
    };
    for (const Case& c : cases) {
        // Another seed moves the plus to another slot but must not change its positions or the
        // trials.
        for (unsigned seed : {1u, 99u}) {
            auto engine = MakeEngine(c.mode, seed);
            engine->BuildRestrictedPositions();
            EXPECT_EQ(engine->RestrictedPiece, SlotOf(*engine, 1));
            std::vector<std::pair<int, int>> found;
            for (int l = 0; l < engine->AllowedAnchorCount; ++l) {
                const int a = engine->AllowedAnchors[l];
                // Undoes the board numbering: with 6 rows, anchor 9 gives column 9 / 7 - 1 = 0 and
                // row 9 % 7 = 2.
                found.emplace_back(a / (engine->Rows + 1) - 1, a % (engine->Rows + 1));
            }
            EXPECT_EQ(found, c.positions) << "mode " << c.mode;
            EXPECT_EQ(engine->TrialCount, c.trials) << "mode " << c.mode;
            EXPECT_EQ(engine->RestrictedPositionsBuilt, 1);
            // The build has to leave the board as it found it, equal to the template.
            EXPECT_EQ(0, std::memcmp(engine->Board, engine->BoardTemplate, engine->BoardSize));
        }
    }
}

TEST(RestrictedPositions, NoneWithoutAOneOrientationPiece) {
    for (int mode : {5, 6, 7}) {
        auto engine = MakeEngine(mode);
        engine->RestrictedPositionsBuilt = 0; // force a build: no piece qualifies
        engine->BuildRestrictedPositions();
        // Slot -1 with the built flag set means the build finished and there is nothing to
        // restrict, as opposed to a build that was stopped.
        EXPECT_EQ(engine->RestrictedPiece, -1);
        EXPECT_EQ(engine->RestrictedPositionsBuilt, 1);
        EXPECT_EQ(engine->TrialCount, 0);
    }
}

TEST(RestrictedPositions, BaseWindowRowsHoldThePlusAtEachPosition) {
    auto engine = MakeEngine(0);
    engine->BuildRestrictedPositions();
    const PieceRecord& plus = engine->PieceRecords[engine->RestrictedPiece];
    for (int l = 0; l < engine->AllowedAnchorCount; ++l) {
        const int anchor = engine->AllowedAnchors[l];
        std::uint8_t board[BoardBytes];
        std::memcpy(board, engine->BoardTemplate, BoardBytes);
        for (int k = 0; k < 5; ++k) {
            // Which piece code is written does not matter, since the windows only record free or
            // not free.
            board[anchor + plus.orientations[0].cellOffsets[k]] = 0;
        }
        for (int k = 0; k < engine->BoardSize; ++k) {
            std::uint64_t expected = 0;
            for (int j = 0; j < 64 && k + j < engine->BoardSize; ++j) {
                // The value is widened to 64 bits before the shift, because shifting an int by 32
                // or more is undefined.
                expected |= std::uint64_t{!IsFreeCell(board[k + j])} << j;
            }
            ASSERT_EQ(engine->BaseWindows[l][k], expected) << "position " << l << " k " << k;
        }
    }
}

// Stops the build at the n-th poll and checks the roll-back, then lets it finish.
TEST(TableBuilds, StopRollsTheTrialsBackAndTheNextStartRebuilds) {
    for (int mode : {0, 4, 6}) {
        // The reference must use the same seed as the stopped engine: the candidate masks are
        // compared byte for byte and depend on which piece sits in which slot.
        auto reference = MakeEngine(mode, 3, DisplayFast);
        reference->BuildRestrictedPositions();
        const int afterRestricted = reference->TrialCount;
        ASSERT_TRUE(reference->BuildPlacementTable());
        const int afterTable = reference->TrialCount;

        for (long long stopAt : {1LL, 2LL, 40LL, 700LL}) {
            auto engine = MakeEngine(mode, 3, DisplayFast);
            engine->OnPump = [stopAt](TestEngine& e) {
                // PumpCount keeps rising across retries, so the equality holds at one poll only
                // and the repeated build runs through.
                if (e.PumpCount == stopAt) {
                    e.StopRequest = 1;
                }
            };
            engine->BuildRestrictedPositions();
            if (!engine->RestrictedPositionsBuilt) {
                // A stop in the first build takes the count back to 0, so the retry does not count
                // its trials twice.
                EXPECT_EQ(engine->TrialCount, 0);
                engine->StopRequest = 0;
                engine->BuildRestrictedPositions();
            }
            ASSERT_EQ(engine->TrialCount, afterRestricted);
            if (!engine->BuildPlacementTable()) {
                EXPECT_EQ(engine->PlacementTableBuilt, 0);
                // Only the trials of the stopped build are taken back; those of the finished
                // restricted positions stay.
                EXPECT_EQ(engine->TrialCount, afterRestricted) << "rolled back";
                EXPECT_EQ(0, std::memcmp(engine->Board, engine->BoardTemplate, engine->BoardSize));
                engine->StopRequest = 0;
                ASSERT_TRUE(engine->BuildPlacementTable());
            }
            EXPECT_EQ(engine->TrialCount, afterTable) << "mode " << mode << " stop " << stopAt;
            EXPECT_EQ(0, std::memcmp(engine->CandidateMasks, reference->CandidateMasks,
                                     sizeof(CandidateBlock) * engine->BoardSize));
        }
    }
}

TEST(TableBuilds, StepRendersOnlyFromTheFastDisplayOn) {
    for (int display : {DisplaySolutionsOnly, DisplayFast}) {
        auto engine = MakeEngine(0, 1, display);
        engine->BuildRestrictedPositions();
        engine->BuildPlacementTable();
        if (display == DisplayFast) {
            // Each trial of either build is drawn once.
            EXPECT_EQ(engine->RenderCount, engine->TrialCount);
        } else {
            EXPECT_EQ(engine->RenderCount, 0);
            // Nothing is drawn at this setting, yet the builds still poll and so can be stopped.
            EXPECT_GT(engine->PumpCount, 0);
        }
    }
}

} // namespace
} // namespace fondix
