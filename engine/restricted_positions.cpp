#include "fondix_engine.h"
#include "piece_on_board.h"

#include <cstring>

namespace fondix {

void CFondixEngine::BuildRestrictedPositions() {
    if (RestrictedPositionsBuilt) {
        return;
    }
    RestrictedPiece = -1;
    for (int slot = 0; slot < PieceCount; ++slot) {
        if (PieceRecords[slot].orientationCount == 1) {
            RestrictedPiece = slot;
            break;
        }
    }
    if (RestrictedPiece < 0) {
        RestrictedPositionsBuilt = 1;
        return;
    }

    const OrientationRecord& orientation = PieceRecords[RestrictedPiece].orientations[0];
    const PieceShape& shape = *orientation.shape;
    const int minY = ShapeMinY(shape);
    const int maxY = ShapeMaxY(shape);
    const int maxX = ShapeMaxX(shape);
    const bool shown = DisplayMode != DisplayNone;

    struct Position {
        int c, r;
    };
    Position accepted[MaxAllowedAnchors];
    AllowedAnchorCount = 0;
    PlacementRecord placement{};

    for (int c = 0; c <= Cols - maxX - 1; ++c) {
        for (int r = -minY; r <= Rows - maxY - 1; ++r) {
            if (AllowedAnchorCount == MaxAllowedAnchors) {
                break; // no room for another position
            }
            // Put the piece on the board.
            SetPlacementCells(placement, orientation, BoardIndex(r, c));
            if (!CellsAreEmpty(Board, placement)) {
                continue;
            }
            PutPieceOnBoard(Board, placement, RestrictedPiece);

            // A trial.
            AddTrial();
            if (shown) {
                RenderBoard(false);
                ShowTrialCount();
            }

            // One position of each group under the two mirrors and the half turn. The piece is
            // symmetric under both mirrors, with its first cell on its middle row.
            const int mirrorC = Cols - 1 - maxX - c;
            const int mirrorR = Rows - 1 - r;
            bool imageAccepted = false;
            for (int l = 0; l < AllowedAnchorCount; ++l) {
                const Position p = accepted[l];
                if ((p.c == mirrorC && p.r == r) || (p.c == c && p.r == mirrorR) ||
                    (p.c == mirrorC && p.r == mirrorR)) {
                    imageAccepted = true;
                    break;
                }
            }
            if (imageAccepted) {
                std::memcpy(Board, BoardTemplate, BoardSize);
                continue;
            }

            // At an edge the piece must not cut off an odd region.
            const bool atEdge = c == 0 || c == Cols - maxX - 1 || r == 0 || r == Rows - maxY - 1;
            if (atEdge && !RegionCheck()) {
                std::memcpy(Board, BoardTemplate, BoardSize);
                continue;
            }

            // Accept.
            ComputeBaseWindows(AllowedAnchorCount);
            std::memcpy(Board, BoardTemplate, BoardSize);
            accepted[AllowedAnchorCount++] = {c, r};
            if (shown) {
                PumpMessages();
                if (StopRequest) {
                    TrialCount = 0;
                    return;
                }
            }
        }
    }

    if (AllowedAnchorCount == 0) {
        RestrictedPiece = -1;
    }
    for (int l = 0; l < AllowedAnchorCount; ++l) {
        AllowedAnchors[l] = BoardIndex(accepted[l].r, accepted[l].c);
    }
    AllowedAnchorCursor = 0;
    RestrictedPositionsBuilt = 1;
}

} // namespace fondix
