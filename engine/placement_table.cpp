/*
 * Works out where each slot's piece can lie in each orientation and keeps the answer as bit masks
 * for the search to test against windows of occupied cells. BuildPlacementTable tries the
 * placements on Board and packs their masks into CandidateMasks. The window methods supply the
 * other side, with bit b standing for the cell b places after the anchor in both. ShareTables lets
 * another engine use finished tables.
 */
#include "fondix_engine.h"
#include "piece_on_board.h"

#include <algorithm>
#include <cstring>

namespace fondix {

// True only when this call completed the table; false means it was already built or a stop request
// came. Board must equal BoardTemplate on entry, since placements are tested against Board and the
// template is copied back after a trial.
bool CFondixEngine::BuildPlacementTable() {
    if (PlacementTableBuilt) {
        return false;
    }
    const std::int32_t trialsBefore = TrialCount;
    const bool shown = DisplayMode != DisplayNone;
    const auto isAllowedAnchor = [this](int anchor) {
        return std::find(AllowedAnchors, AllowedAnchors + AllowedAnchorCount, anchor) !=
               AllowedAnchors + AllowedAnchorCount;
    };

    for (int i = 0; i < PieceCount; ++i) {
        const PieceRecord& piece = PieceRecords[i];
        for (int j = 0; j < piece.orientationCount; ++j) {
            const OrientationRecord& orientation = piece.orientations[j];
            const PieceShape& shape = *orientation.shape;
            // With minY -1 and maxY 1 on 5 rows, the anchor row may run from 1 to 3. Columns need
            // only an upper limit, as no x of a normal form is below 0.
            const int minY = ShapeMinY(shape);
            const int maxY = ShapeMaxY(shape);
            const int maxX = ShapeMaxX(shape);
            for (int c = 0; c < Cols; ++c) {
                for (int r = 0; r < Rows; ++r) {
                    const int anchor = BoardIndex(r, c);
                    PlacementRecord& record = PlacementTable[anchor].placements[i][j];
                    record.cellCount = shape.count;
                    // Stands unless a branch below finds the placement usable.
                    record.mask = NeverFits;

                    if (i == RestrictedPiece) {
                        // The restricted piece lies only at its allowed anchors, where
                        // its cells are part of the base window.
                        if (isAllowedAnchor(anchor)) {
                            SetPlacementCells(record, orientation, anchor);
                            // Mask 0 overlaps no window, so the piece does not collide with its
                            // own cells there.
                            record.mask = 0;
                            AddTrial();
                            if (shown) {
                                PutPieceOnBoard(Board, record, i);
                                RenderBoard(false);
                                ShowTrialCount();
                                std::memcpy(Board, BoardTemplate, BoardSize);
                            }
                        }
                    } else if (-minY <= r && r < Rows - maxY && c < Cols - maxX) {
                        // Every cell must be free on the empty board.
                        SetPlacementCells(record, orientation, anchor);
                        if (CellsAreEmpty(Board, record)) {
                            PutPieceOnBoard(Board, record, i);
                            // A trial; keep it only if it cuts off no odd region.
                            AddTrial();
                            if (shown) {
                                RenderBoard(false);
                                ShowTrialCount();
                            }
                            const bool regionOk = RegionCheck();
                            // RegionCheck leaves marks, so the whole board is restored, not just
                            // the piece's cells, before the next placement is tested.
                            std::memcpy(Board, BoardTemplate, BoardSize);
                            if (regionOk) {
                                record.mask = orientation.mask;
                            }
                        }
                    }

                    // Poll.
                    if (shown) {
                        PumpMessages();
                        if (StopRequest) {
                            // PlacementTableBuilt is still 0, so the next call starts from the
                            // beginning and counts these trials again.
                            TrialCount = trialsBefore;
                            return false;
                        }
                    }
                }
            }
        }
    }

    for (int anchor = 0; anchor < BoardSize; ++anchor) {
        // Anchors that are not empty get NeverFits without a look at their records, which the
        // loops above do not write outside the rows and columns.
        const bool free = BoardTemplate[anchor] == CellEmpty;
        for (int i = 0; i < MaxPieces; ++i) {
            const int count = i < PieceCount ? PieceRecords[i].orientationCount : 0;
            for (int j = 0; j < MaxOrientations; ++j) {
                CandidateMasks[anchor].masks[i][j] =
                    free && j < count ? PlacementTable[anchor].placements[i][j].mask : NeverFits;
            }
        }
    }

    PlacementTableBuilt = 1;
    return true;
}

void CFondixEngine::ComputeBaseWindows(int row) {
    const int n = BoardSize;
    constexpr int WindowBits = 64; // a window covers its cell and the next 63
    const auto occupiedBit = [this](int k) {
        return IsFreeCell(Board[k]) ? std::uint64_t{0} : std::uint64_t{1};
    };
    std::uint64_t value = 0;
    for (int k = 0; k < std::min(n, WindowBits); ++k) {
        value |= occupiedBit(k) << k;
    }
    int k = 0;
    // Slides the window one cell at a time. With n = 100 this loop stores windows 0 to 35, and the
    // last shift brings in cell 99; the next loop stores 36 to 99 and shifts in zeros for cells
    // past the end.
    for (; k + WindowBits < n; ++k) {
        BaseWindows[row][k] = value;
        value = (value >> 1) | (occupiedBit(k + WindowBits) << (WindowBits - 1));
    }
    for (; k < n; ++k) {
        BaseWindows[row][k] = value;
        value >>= 1;
    }
}

// With a restriction, the row at AllowedAnchorCursor must already be filled. Otherwise row 0 is
// computed from Board as it stands, so no searched piece may lie on it.
void CFondixEngine::LoadBaseWindows() {
    int row = 0;
    if (FirstPieceRestriction) {
        row = AllowedAnchorCursor;
    } else {
        ComputeBaseWindows(0);
    }
    SearchBaseWindows = BaseWindows[row];
    // Shared blocks belong to another engine, so only SearchBaseWindows, which points into this
    // engine's own array, changes then.
    if (OwnsTables) {
        for (int k = 0; k < BoardSize; ++k) {
            PlacementTable[k].baseWindow = BaseWindows[row][k];
        }
    }
}

void CFondixEngine::ShareTables(CFondixEngine& source) {
    std::copy(std::begin(source.PieceRecords), std::end(source.PieceRecords), PieceRecords);
    std::copy(std::begin(source.SlotPiece), std::end(source.SlotPiece), SlotPiece);
    RestrictedPiece = source.RestrictedPiece;
    AllowedAnchorCount = source.AllowedAnchorCount;
    std::copy(source.AllowedAnchors, source.AllowedAnchors + AllowedAnchorCount, AllowedAnchors);
    // Copies one row per allowed anchor. With none, nothing is copied and LoadBaseWindows computes
    // row 0 itself.
    std::memcpy(BaseWindows, source.BaseWindows, sizeof(BaseWindows[0]) * AllowedAnchorCount);
    AllowedAnchorCursor = 0;
    RestrictedPositionsBuilt = source.RestrictedPositionsBuilt;
    // Only the pointers change hands; this engine's own blocks stay with their unique_ptr members.
    PlacementTable = source.PlacementTable;
    CandidateMasks = source.CandidateMasks;
    PlacementTableBuilt = source.PlacementTableBuilt;
    OwnsTables = false;
}

} // namespace fondix
