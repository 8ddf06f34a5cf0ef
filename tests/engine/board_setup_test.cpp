/*
 * Checks the engine's board layout, run reset, piece dealing and region check against values
 * worked out by hand or by a simpler method. SetupPuzzle writes the walls and free cells into
 * BoardTemplate, and after ResetRun the working Board equals that template over BoardSize bytes.
 * RegionCheck then writes its marks into Board itself, so a test that checks a second position
 * first copies the template back. Columns lie one after another in a flat byte array, Rows + 1
 * bytes apart, and the expected indices, offsets and masks all rest on that stride.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <numeric>
#include <random>
#include <set>

namespace fondix {
namespace {

using testing::MakeEngine;
using testing::SlotOf;

TEST(SetupPuzzle, EveryModeOfTheTable) {
    struct Case {
        int mode, rows, cols, boardSize, freeCells, caption, pieces, regionUnit, restriction;
    };
    // BoardSize is (Rows + 1) * (Cols + 2): each column carries one wall byte, and a wall column
    // stands at either side. For 6 x 10 that is 7 * 12 = 84, for 7 x 7 it is 8 * 9 = 72. Free
    // cells are Rows * Cols less the blocked centre, so 8 x 8 gives 64 - 4 = 60 and 7 x 7 gives 49
    // - 9 = 40. The last two rows use modes outside the table, which must fall back to the values
    // of mode 0.
    const Case cases[] = {
        {0, 6, 10, 84, 60, 110, 12, 5, 1}, {1, 5, 12, 84, 60, 111, 12, 5, 1},
        {2, 4, 15, 85, 60, 112, 12, 5, 1}, {3, 3, 20, 88, 60, 113, 12, 5, 1},
        {4, 8, 8, 90, 60, 114, 12, 5, 1},  {5, 6, 11, 91, 66, 115, 11, 6, 0},
        {6, 5, 8, 60, 40, 130, 8, -1, 0},  {7, 7, 7, 72, 40, 132, 8, -1, 0},
        {8, 6, 10, 84, 60, 110, 12, 5, 1}, {-1, 6, 10, 84, 60, 110, 12, 5, 1},
    };
    // One engine serves all the rows, so each SetupPuzzle must also replace whatever the previous
    // mode left in the fields checked here.
    CFondixEngine engine;
    for (const Case& c : cases) {
        engine.PuzzleMode = c.mode;
        EXPECT_EQ(engine.SetupPuzzle(), c.caption) << "mode " << c.mode;
        EXPECT_EQ(engine.Rows, c.rows);
        EXPECT_EQ(engine.Cols, c.cols);
        EXPECT_EQ(engine.BoardSize, c.boardSize);
        EXPECT_EQ(engine.FreeCellCount(), c.freeCells);
        EXPECT_EQ(engine.PieceCount, c.pieces);
        EXPECT_EQ(engine.RegionUnit, c.regionUnit);
        EXPECT_EQ(engine.FirstPieceRestriction, c.restriction);
        // Walls: the side columns and the byte after every column.
        for (int i = 0; i <= engine.Rows; ++i) {
            EXPECT_EQ(engine.BoardTemplate[i], CellWall);
            EXPECT_EQ(engine.BoardTemplate[engine.BoardSize - 1 - i], CellWall);
        }
        for (int col = 0; col < engine.Cols; ++col) {
            EXPECT_EQ(engine.BoardTemplate[engine.BoardIndex(engine.Rows, col)], CellWall);
        }
    }
}

TEST(SetupPuzzle, BlockedCentresAreWallsAndCellsAreNumberedColumnByColumn) {
    CFondixEngine engine;
    engine.PuzzleMode = 4;
    engine.SetupPuzzle();
    for (auto [r, c] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}}) {
        EXPECT_EQ(engine.BoardTemplate[engine.BoardIndex(r, c)], CellWall);
    }
    engine.PuzzleMode = 7;
    engine.SetupPuzzle();
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
            EXPECT_EQ(engine.BoardTemplate[engine.BoardIndex(r, c)], centre ? CellWall : CellEmpty);
        }
    }
    // On the 6 x 10 board a column takes Rows + 1 = 7 bytes, its wall byte below it included,
    // and the first column follows the left wall column.
    engine.PuzzleMode = 0;
    engine.SetupPuzzle();
    EXPECT_EQ(engine.BoardIndex(0, 0), 7);
    EXPECT_EQ(engine.BoardIndex(1, 0), 8);
    // Column 9 starts after the left wall column and nine others, at 10 * 7 = 70, and row 5 adds
    // 5.
    EXPECT_EQ(engine.BoardIndex(5, 9), 75);
    EXPECT_EQ(engine.BoardTemplate[13], CellWall);
}

TEST(SetupPuzzle, SmallerBoardLeavesTheBytesBeyondItAlone) {
    auto engine = MakeEngine(5);
    std::uint8_t before[BoardBytes];
    std::memcpy(before, engine->BoardTemplate, BoardBytes);
    engine->PuzzleMode = 6;
    engine->SetupPuzzle();
    // Mode 5 fills 91 bytes and mode 6 only 60, so bytes 60 to 90 must still hold the larger
    // board. Code that walks the template therefore has to stop at BoardSize.
    EXPECT_EQ(0, std::memcmp(before + 60, engine->BoardTemplate + 60, 31));
}

TEST(ResetRun, ListsEveryPieceInSlotOrderAndClearsTheRun) {
    for (int mode : {0, 5, 6}) {
        auto engine = MakeEngine(mode);
        engine->TrialCount = 7;
        engine->SolutionCount = 3;
        engine->RunState = RunCompleted;
        engine->Busy = 1;
        engine->StopRequest = 1;
        engine->ResetRun();
        std::vector<int> walk;
        // The walk ends at the first node with a negative index, which marks the end of the list;
        // slot nodes count up from 0.
        for (PieceNode* node = engine->UnplacedHead.next; node->index >= 0; node = node->next) {
            EXPECT_EQ(node->next->prev, node);
            walk.push_back(node->index);
        }
        std::vector<int> expected(engine->PieceCount);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(walk, expected);
        EXPECT_EQ(engine->UnplacedTail.prev, &engine->PieceNodes[engine->PieceCount - 1]);
        EXPECT_EQ(engine->UnplacedTail.next, nullptr);
        EXPECT_EQ(engine->TrialCount, 0);
        EXPECT_EQ(engine->SolutionCount, 0);
        EXPECT_EQ(engine->RunState, RunNotStarted);
        EXPECT_EQ(engine->Busy, 0);
        EXPECT_EQ(engine->StopRequest, 0);
        EXPECT_EQ(engine->Depth, 0);
        EXPECT_EQ(engine->RestrictedPiece, -1);
        // Mode 0 restricts its first piece, so its positions are still to be built and the flag is
        // 0. Modes 5 and 6 have no restriction, and the flag starts at 1 because nothing is left
        // to build.
        EXPECT_EQ(engine->RestrictedPositionsBuilt, engine->FirstPieceRestriction ? 0 : 1);
        EXPECT_EQ(engine->PlacementTableBuilt, 0);
        EXPECT_EQ(0, std::memcmp(engine->Board, engine->BoardTemplate, engine->BoardSize));
    }
}

TEST(ShufflePieces, DealsEveryPieceOnceWithOffsetsAndMasks) {
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        auto engine = MakeEngine(mode, 12345);
        // A set drops duplicates, so a piece dealt to two slots would make it smaller than
        // PieceCount.
        std::set<int> pieces(engine->SlotPiece, engine->SlotPiece + engine->PieceCount);
        EXPECT_EQ(static_cast<int>(pieces.size()), engine->PieceCount);
        for (int slot = 0; slot < engine->PieceCount; ++slot) {
            const PieceRecord& record = engine->PieceRecords[slot];
            for (int j = 0; j < record.orientationCount; ++j) {
                const OrientationRecord& o = record.orientations[j];
                std::uint64_t mask = 0;
                for (int k = 0; k < o.shape->count; ++k) {
                    EXPECT_EQ(o.cellOffsets[k],
                              (engine->Rows + 1) * o.shape->cells[k].x + o.shape->cells[k].y);
                    // This has to stop the test before the shift below, since shifting a 64-bit
                    // value by 64 or more is undefined.
                    ASSERT_LT(o.cellOffsets[k], 64);
                    mask |= std::uint64_t{1} << o.cellOffsets[k];
                }
                EXPECT_EQ(o.mask, mask);
            }
        }
    }
    // The straight pentomino on the 6 x 10 board: lying along a row, its cells are a column
    // (Rows + 1 = 7 bytes) apart; standing in a column, they are neighbours.
    auto engine = MakeEngine(0);
    // The deal is random, so the piece is looked up by its number and not by a fixed slot.
    const PieceRecord& straight = engine->PieceRecords[SlotOf(*engine, 3)];
    EXPECT_EQ(straight.orientations[0].mask,
              (1ull << 0) | (1ull << 7) | (1ull << 14) | (1ull << 21) | (1ull << 28));
    EXPECT_EQ(straight.orientations[1].mask, 0x1Full);
}

TEST(ShufflePieces, TheSeedDecidesTheOrder) {
    auto a = MakeEngine(0, 7);
    auto b = MakeEngine(0, 7);
    EXPECT_TRUE(std::equal(a->SlotPiece, a->SlotPiece + 12, b->SlotPiece));
    // Two seeds may happen to deal the same order, so one differing seed out of 8 to 11 is enough.
    bool someOtherSeedDiffers = false;
    for (unsigned seed = 8; seed < 12 && !someOtherSeedDiffers; ++seed) {
        auto c = MakeEngine(0, seed);
        someOtherSeedDiffers = !std::equal(a->SlotPiece, a->SlotPiece + 12, c->SlotPiece);
    }
    EXPECT_TRUE(someOtherSeedDiffers);
}

TEST(ShufflePieces, OrientationLimitFallsOnTheRightSlot) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        for (int mode = 0; mode < PuzzleModeCount; ++mode) {
            auto engine = MakeEngine(mode, seed);
            int cut = -1;
            const OrientationSet* sets = mode == 5   ? engine->HexominoOrientations
                                         : mode >= 6 ? engine->MixedOrientations
                                                     : engine->PentominoOrientations;
            for (int slot = 0; slot < engine->PieceCount; ++slot) {
                // The full count comes from the orientation set of the piece dealt to this slot; a
                // smaller count in the record shows that the slot was cut.
                const int full = sets[engine->SlotPiece[slot]].count;
                if (engine->PieceRecords[slot].orientationCount != full) {
                    EXPECT_EQ(cut, -1) << "at most one slot is cut";
                    EXPECT_EQ(engine->PieceRecords[slot].orientationCount, 2);
                    cut = slot;
                }
            }
            if (mode <= 4) {
                EXPECT_EQ(cut, -1);
            } else if (mode == 5) {
                // The lowest slot with four orientations; piece 5 has only two.
                const int expected = engine->SlotPiece[0] == 5 ? 1 : 0;
                EXPECT_EQ(cut, expected) << "seed " << seed;
            } else {
                // Here the cut follows piece 7 to whichever slot it was dealt, while in mode 5 it
                // depends on the slot order.
                EXPECT_EQ(cut, SlotOf(*engine, 7));
            }
        }
    }
}

// The cells of the region that holds the first free cell, by a plain breadth-first search.
int ReferenceFirstRegion(const CFondixEngine& engine) {
    // The scan starts just past the left wall column and runs down each column in turn, so "first"
    // means lowest column, then lowest row.
    int first = engine.Rows + 1;
    while (first < engine.BoardSize && engine.Board[first] != CellEmpty) {
        ++first;
    }
    if (first >= engine.BoardSize) {
        return 0;
    }
    std::vector<bool> seen(BoardBytes);
    std::deque<int> queue{first};
    // Cells are marked when queued, not when taken out, so a cell reached from two neighbours is
    // counted once.
    seen[first] = true;
    int count = 0;
    const int stride = engine.Rows + 1;
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        ++count;
        // No bounds check is needed, because a free cell has a wall or another cell on all four
        // sides. On the 6 x 10 board the last cell, 75, looks at 76, its column's wall byte, and
        // at 82, in the right wall column.
        for (int n : {i - 1, i + 1, i - stride, i + stride}) {
            if (!seen[n] && engine.Board[n] == CellEmpty) {
                seen[n] = true;
                queue.push_back(n);
            }
        }
    }
    return count;
}

TEST(RegionCheck, EmptyBoardAndTheEnclosedCorner) {
    auto engine = MakeEngine(0);
    EXPECT_TRUE(engine->RegionCheck());
    EXPECT_EQ(std::count(engine->Board, engine->Board + engine->BoardSize, CellMarked), 60);

    // The plus-shaped piece anchored at column 0, row 1 encloses the corner cell.
    std::memcpy(engine->Board, engine->BoardTemplate, engine->BoardSize);
    for (auto [r, c] : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}) {
        engine->Board[engine->BoardIndex(r, c)] = 0;
    }
    // The first region is the corner alone, and 1 is not a multiple of the region unit 5.
    EXPECT_FALSE(engine->RegionCheck());
    EXPECT_EQ(std::count(engine->Board, engine->Board + engine->BoardSize, CellMarked), 1);

    // With a unit of zero or less the size test is off, so the same lone corner cell now passes.
    engine->RegionUnit = -1;
    std::memcpy(engine->Board, engine->BoardTemplate, engine->BoardSize);
    engine->Board[engine->BoardIndex(0, 1)] = 0;
    engine->Board[engine->BoardIndex(1, 0)] = 0;
    EXPECT_TRUE(engine->RegionCheck());
}

TEST(RegionCheck, MarksExactlyTheFirstRegionOnRandomBoards) {
    // The fixed seed gives the same boards on every run, so a reported mode and round can be
    // reproduced.
    std::mt19937 random(2024);
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        auto engine = MakeEngine(mode);
        for (int round = 0; round < 300; ++round) {
            std::memcpy(engine->Board, engine->BoardTemplate, engine->BoardSize);
            const int density = static_cast<int>(random() % 60);
            for (int i = 0; i < engine->BoardSize; ++i) {
                if (engine->Board[i] == CellEmpty && static_cast<int>(random() % 100) < density) {
                    engine->Board[i] = 3;
                }
            }
            // The reference must count first: RegionCheck turns the region's cells into
            // CellMarked, and the search would no longer find them empty.
            const int expected = ReferenceFirstRegion(*engine);
            const bool result = engine->RegionCheck();
            const auto marked =
                std::count(engine->Board, engine->Board + engine->BoardSize, CellMarked);
            ASSERT_EQ(marked, expected) << "mode " << mode << " round " << round;
            // Only the first region decides the result. With unit 5, a region of 10 cells passes
            // and one of 12 fails, whatever the later regions hold; a region of 0 cells passes
            // too.
            EXPECT_EQ(result, engine->RegionUnit <= 0 || expected % engine->RegionUnit == 0);
        }
    }
}

TEST(RegionCheck, FullBoardHasAnEmptyFirstRegion) {
    auto engine = MakeEngine(0);
    // Only free cells are filled, so the walls stay and the search for a first free cell runs to
    // the end of the board without finding one.
    for (int i = 0; i < engine->BoardSize; ++i) {
        if (engine->Board[i] == CellEmpty) {
            engine->Board[i] = 0;
        }
    }
    EXPECT_TRUE(engine->RegionCheck()); // nothing to cut off; never reads past the board
}

} // namespace
} // namespace fondix
