#include "bits.h"
#include "fondix_engine.h"

#include <cstring>

namespace fondix {

bool CFondixEngine::RunSearch() {
    if (SearchExhausted) {
        return true;
    }
    // Step 1: the tables; on a fresh run set up level 0, on a resumed run both return at once.
    BuildRestrictedPositions();
    if (RestrictedPositionsBuilt) {
        if (BuildPlacementTable()) {
            Depth = 0;
            if (!PushLevel()) {
                SearchExhausted = 1; // nothing can be placed at all
                return true;
            }
        }
    }
    if (!RestrictedPositionsBuilt || !PlacementTableBuilt) {
        return Stopped(); // a table build saw the stop request
    }

    // Step 2: resume after a stop at a solution with the next candidate of the last level.
    if (Depth == PieceCount) {
        --Depth;
        SearchLevel& level = SearchLevels[Depth];
        if (DisplayMode == DisplayNone) {
            RemovePiece<false>(level);
        } else {
            RemovePiece<true>(level);
        }
        if (!AdvanceLevel(level) && !Backtrack()) {
            SearchExhausted = 1;
            return true;
        }
    }

    // Step 3: the loop. Without a display it neither pumps nor renders.
    const bool exhausted = DisplayMode == DisplayNone ? SearchLoop<false>() : SearchLoop<true>();
    if (exhausted) {
        SearchExhausted = 1;
        return true;
    }
    return Stopped();
}

bool CFondixEngine::Stopped() {
    RenderBoard(true);
    ShowSolutionCount();
    return false;
}

template <bool Shown>
bool CFondixEngine::SearchLoop() {
    for (;;) {
        if constexpr (Shown) {
            PumpMessages();
            if (StopRequest) {
                return false;
            }
        }
        SearchLevel& level = SearchLevels[Depth];
        const PlacementRecord& placement =
            level.anchorBlock->placements[level.piece][level.orientation];
        if ((placement.mask & level.window) == 0) {
            // Place the piece.
            level.occupied = level.window | placement.mask;
            for (int k = 0; k < placement.cellCount; ++k) {
                Board[placement.cells[k]] = static_cast<std::uint8_t>(level.piece);
            }
            if constexpr (Shown) {
                RenderBoard(false);
            }
            level.node->prev->next = level.node->next;
            level.node->next->prev = level.node->prev;
            ++Depth;
            AddTrial();

            if (Depth == PieceCount) {
                if (AcceptSolution()) {
                    StoreSolution();
                    if (SolutionCount != INT32_MAX) {
                        ++SolutionCount;
                    }
                    if constexpr (Shown) {
                        RenderBoard(true);
                        ShowTrialCount();
                        ShowSolutionCount();
                    }
                    if (StopAtEachSolution) {
                        return false; // the solution stays on the board
                    }
                } else {
                    ++RejectedSolutions;
                }
            } else if (NextAnchor(level) && PushLevel()) {
                continue;
            }
            --Depth;
            RemovePiece<Shown>(level);
        }
        if (AdvanceLevel(level) || Backtrack<Shown>()) {
            continue;
        }
        return true;
    }
}

bool CFondixEngine::PushLevel() {
    SearchLevel& level = SearchLevels[Depth];
    if (Depth == 0) {
        if (FirstPieceRestriction) {
            if (RestrictedPiece < 0) {
                return false;
            }
            AllowedAnchorCursor = 0;
            level.anchor = AllowedAnchors[0];
        } else {
            level.anchor = Rows + 1;
        }
        LoadBaseWindows();
        level.anchorBlock = &PlacementTable[level.anchor];
        level.window = level.anchorBlock->baseWindow;
        if (FirstPieceRestriction) {
            PieceNode* node = UnplacedHead.next;
            while (node->index != RestrictedPiece) {
                node = node->next;
            }
            level.node = node;
            level.piece = RestrictedPiece;
            level.orientation = 0;
            return true;
        }
    } else {
        const SearchLevel& previous = SearchLevels[Depth - 1];
        level.anchor = previous.nextAnchor;
        level.window = previous.occupied;
        level.anchorBlock = &PlacementTable[level.anchor];
    }
    return SelectCandidate(level, UnplacedHead.next);
}

bool CFondixEngine::SelectCandidate(SearchLevel& level, PieceNode* node) {
    const std::uint8_t* usable = UsableOrientations[level.anchor];
    for (; node->index >= 0; node = node->next) {
        const unsigned orientations = usable[node->index];
        if (orientations != 0) {
            level.node = node;
            level.piece = node->index;
            level.orientation = LowestBit(orientations);
            return true;
        }
    }
    return false;
}

bool CFondixEngine::AdvanceLevel(SearchLevel& level) {
    if (FirstPieceRestriction && level.piece == RestrictedPiece) {
        // The restricted piece moves on to its next allowed position.
        if (++AllowedAnchorCursor >= AllowedAnchorCount) {
            return false;
        }
        level.anchor = AllowedAnchors[AllowedAnchorCursor];
        level.anchorBlock = &PlacementTable[level.anchor];
        LoadBaseWindows();
        level.window = level.anchorBlock->baseWindow;
        return true;
    }
    // Orientations whose record can never fit are skipped; they never count as trials.
    const unsigned later =
        BitsAbove(UsableOrientations[level.anchor][level.piece], level.orientation);
    if (later != 0) {
        level.orientation = LowestBit(later);
        return true;
    }
    return SelectCandidate(level, level.node->next);
}

bool CFondixEngine::NextAnchor(SearchLevel& level) {
    int anchor;
    std::uint64_t window;
    if (FirstPieceRestriction && Depth == 1) {
        // The restricted piece need not cover the first free cell: scan for it.
        anchor = Rows + 1;
        while (Board[anchor] != CellEmpty) {
            ++anchor;
        }
        window = PlacementTable[anchor].baseWindow;
    } else {
        window = level.occupied;
        const int skip = LeadingOccupied(window);
        anchor = level.anchor + skip;
        window >>= skip;
        window |= PlacementTable[anchor].baseWindow; // walls in the bits the shift emptied
    }
    if (IsDeadAnchor(anchor)) {
        return false;
    }
    level.nextAnchor = anchor;
    level.occupied = window;
    return true;
}

bool CFondixEngine::IsDeadAnchor(int anchor) const {
    const int right = anchor + Rows + 1;
    if (Board[right] == CellEmpty) {
        return false;
    }
    // An enclosed single cell, or an enclosed vertical pair: no piece is that small.
    return Board[anchor + 1] != CellEmpty ||
           (Board[anchor + 2] != CellEmpty && Board[right + 1] != CellEmpty);
}

template <bool Shown>
void CFondixEngine::RemovePiece(SearchLevel& level) {
    const PlacementRecord& placement =
        level.anchorBlock->placements[level.piece][level.orientation];
    for (int k = 0; k < placement.cellCount; ++k) {
        Board[placement.cells[k]] = CellEmpty;
    }
    if constexpr (Shown) {
        RenderBoard(false);
    }
    level.node->prev->next = level.node;
    level.node->next->prev = level.node;
}

template <bool Shown>
bool CFondixEngine::Backtrack() {
    while (Depth > 0) {
        --Depth;
        SearchLevel& level = SearchLevels[Depth];
        RemovePiece<Shown>(level);
        if (AdvanceLevel(level)) {
            return true;
        }
    }
    return false;
}

bool CFondixEngine::Backtrack() {
    return DisplayMode == DisplayNone ? Backtrack<false>() : Backtrack<true>();
}

void CFondixEngine::StoreSolution() {
    if (SolutionCount < SolutionCapacity()) {
        std::memcpy(SolutionStore + static_cast<std::size_t>(SolutionCount) * BoardSize, Board,
                    BoardSize);
        StoredIndex.Insert(SolutionStore, BoardSize, SolutionCount);
    }
}

} // namespace fondix
