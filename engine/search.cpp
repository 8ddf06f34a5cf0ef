#include "bits.h"
#include "candidate_scan.h"
#include "fondix_engine.h"
#include "piece_on_board.h"

#include <cassert>
#include <cstring>

namespace fondix {

bool CFondixEngine::RunSearch() {
    if (SearchExhausted) {
        return true;
    }
    // The tables; on a fresh run set up level 0, on a resumed run both return at once.
    if (!BuildTables()) {
        return Stopped(); // a table build saw the stop request
    }
    if (!SearchStarted) {
        SearchStarted = 1;
        TableTrialCount = TrialCount;
        Depth = 0;
        if (!PushLevel()) {
            return Exhausted(); // nothing can be placed at all
        }
    }

    // Resume after a stop at a solution with the next candidate of the last level.
    if (Depth == PieceCount) {
        --Depth;
        SearchLevel& level = SearchLevels[Depth];
        if (DisplayMode >= DisplayFast) {
            RemovePiece<true>(level);
        } else {
            RemovePiece<false>(level);
        }
        if (!AdvanceLevel(level) && !Backtrack()) {
            return Exhausted();
        }
    }

    // The loop. Without a display it neither polls nor renders; with 解答のみ it polls and shows
    // the solutions; from 高速 on it draws every step on the board too.
    bool exhausted;
    if (DisplayMode == DisplayNone) {
        exhausted = SearchLoop<false, false>();
    } else if (DisplayMode == DisplaySolutionsOnly) {
        exhausted = SearchLoop<true, false>();
    } else {
        exhausted = SearchLoop<true, true>();
    }
    return exhausted ? Exhausted() : Stopped();
}

bool CFondixEngine::Exhausted() {
    // Every piece is off the board again; without a display the board was not kept up to date.
    std::memcpy(Board, BoardTemplate, BoardSize);
    SearchExhausted = 1;
    return true;
}

bool CFondixEngine::Stopped() {
    // Below 高速 the loop leaves the board as the last complete filling wrote it: lay the
    // pieces of the levels down, so that the board shows where the search stopped.
    if (SearchStarted && DisplayMode < DisplayFast) {
        WriteBoardFromLevels();
    }
    RenderBoard(true);
    ShowSolutionCount();
    return false;
}

template <bool Polls, bool StepsShown>
bool CFondixEngine::SearchLoop() {
    for (;;) {
        if constexpr (Polls) {
            PumpMessages();
            if (StopRequest) {
                return false;
            }
        }
        SearchLevel& level = SearchLevels[Depth];
        const std::uint64_t mask =
            CandidateMasks[level.anchor].masks[level.piece][level.orientation];
        // Every candidate fits its window: the scan took only those, and the restricted
        // piece's record is empty. Place the piece. Unless the steps are drawn the board is only
        // written out for a complete filling: the windows alone guide the search.
        assert((mask & level.window) == 0);
        level.occupied = level.window | mask;
        if constexpr (StepsShown) {
            PutPieceOnBoard(Board, PlacementOf(level), level.piece);
            RenderBoard(false);
        }
        level.node->prev->next = level.node->next;
        level.node->next->prev = level.node->prev;
        ++Depth;
        AddTrial();

        if (Depth == PieceCount) {
            if constexpr (!StepsShown) {
                WriteBoardFromLevels();
            }
            if (OnCompleteBoard()) {
                if constexpr (Polls) {
                    RenderBoard(true);
                    ShowTrialCount();
                    ShowSolutionCount();
                }
                if (StopAtEachSolution) {
                    return false; // the solution stays on the board
                }
            }
        } else if (NextAnchor(level) && PushLevel()) {
            if (Depth != SplitDepth) {
                continue;
            }
            OnSplitPoint(); // the subtree below is searched elsewhere
        }
        --Depth;
        RemovePiece<StepsShown>(level);
        if (AdvanceLevel(level) || TakeBackToNextCandidate<StepsShown>()) {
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
            // A fresh run starts at position 0; a subtree at the position it belongs to.
            level.anchor = AllowedAnchors[AllowedAnchorCursor];
        } else {
            level.anchor = Rows + 1;
        }
        LoadBaseWindows();
        level.window = SearchBaseWindows[level.anchor];
        if (FirstPieceRestriction) {
            PieceNode* node = UnplacedHead.next;
            while (node->index != RestrictedPiece) {
                node = node->next;
            }
            level.node = node;
            level.piece = RestrictedPiece;
            level.orientation = 0;
            level.candidates[0] = level.candidates[1] = 0;
            return true;
        }
    } else {
        const SearchLevel& previous = SearchLevels[Depth - 1];
        level.anchor = previous.nextAnchor;
        level.window = previous.occupied;
    }
    // Every candidate of the level at once: the slots' tests are then independent of each
    // other instead of a hard-to-predict branch each.
    level.candidates[0] = level.candidates[1] = 0;
    CollectCandidates(CandidateMasks[level.anchor], level.window, UnplacedHead.next,
                      level.candidates);
    return NextCandidate(level);
}

bool CFondixEngine::NextCandidate(SearchLevel& level) {
    // The slots are in the list in ascending order, so the lowest bit is the next in list order.
    static_assert(CandidateWords == 2);
    int word = 0;
    if (level.candidates[0] == 0) {
        if (level.candidates[1] == 0) {
            return false;
        }
        word = 1;
    }
    std::uint64_t& bits = level.candidates[word];
    const int bit = std::countr_zero(bits);
    bits &= bits - 1;
    level.piece = word * SlotsPerCandidateWord + bit / MaxOrientations;
    level.orientation = bit % MaxOrientations;
    level.node = &PieceNodes[level.piece];
    return true;
}

bool CFondixEngine::AdvanceLevel(SearchLevel& level) {
    if (FirstPieceRestriction && level.piece == RestrictedPiece) {
        // The restricted piece moves on to its next allowed position.
        if (++AllowedAnchorCursor >= AllowedAnchorCount) {
            return false;
        }
        level.anchor = AllowedAnchors[AllowedAnchorCursor];
        LoadBaseWindows();
        level.window = SearchBaseWindows[level.anchor];
        return true;
    }
    // Candidates that do not fit are passed over here: they are never counted anyway.
    return NextCandidate(level);
}

bool CFondixEngine::NextAnchor(SearchLevel& level) {
    int anchor;
    std::uint64_t window;
    if (FirstPieceRestriction && Depth == 1) {
        // The restricted piece need not cover the first free cell: look for it. The base
        // windows hold the walls and that piece, the only one on the board.
        anchor = Rows + 1;
        while (SearchBaseWindows[anchor] & 1) {
            ++anchor;
        }
        window = SearchBaseWindows[anchor];
    } else {
        window = level.occupied;
        const int skip = LeadingOccupied(window);
        anchor = level.anchor + skip;
        window >>= skip;
        window |= SearchBaseWindows[anchor]; // walls in the bits the shift emptied
    }
    if (IsDeadAnchor(window)) {
        return false;
    }
    level.nextAnchor = anchor;
    level.occupied = window;
    return true;
}

bool CFondixEngine::IsDeadAnchor(std::uint64_t window) const {
    // The window at the first free cell i holds the cells below it (bits 1, 2) and to its right
    // (bits Rows + 1, Rows + 2). An enclosed single cell or an enclosed vertical pair can never
    // be filled: every piece has at least three cells.
    const std::uint64_t right = std::uint64_t{1} << (Rows + 1);
    const std::uint64_t single = right | 0b10;
    const std::uint64_t pair = right | 0b100 | (right << 1);
    return (window & single) == single || (window & pair) == pair;
}

template <bool Shown>
void CFondixEngine::RemovePiece(SearchLevel& level) {
    if constexpr (Shown) {
        TakePieceOffBoard(Board, PlacementOf(level));
        RenderBoard(false);
    }
    level.node->prev->next = level.node;
    level.node->next->prev = level.node;
}

template <bool Shown>
bool CFondixEngine::TakeBackToNextCandidate() {
    while (Depth > SearchFloor) {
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
    return DisplayMode >= DisplayFast ? TakeBackToNextCandidate<true>()
                                      : TakeBackToNextCandidate<false>();
}

void CFondixEngine::WriteBoardFromLevels() {
    std::memcpy(Board, BoardTemplate, BoardSize);
    for (int d = 0; d < Depth; ++d) {
        PutPieceOnBoard(Board, PlacementOf(SearchLevels[d]), SearchLevels[d].piece);
    }
}

bool CFondixEngine::RecordCompleteBoard() {
    if (!AcceptSolution()) {
        ++RejectedSolutions;
        return false;
    }
    StoreSolution();
    if (SolutionCount != INT32_MAX) {
        ++SolutionCount;
    }
    return true;
}

bool CFondixEngine::BuildTables() {
    BuildRestrictedPositions();
    if (!RestrictedPositionsBuilt) {
        return false;
    }
    BuildPlacementTable();
    return PlacementTableBuilt != 0;
}

SearchPrefix CFondixEngine::CurrentPrefix() const {
    SearchPrefix prefix;
    prefix.depth = Depth;
    prefix.anchorCursor = AllowedAnchorCursor;
    for (int d = 0; d < Depth; ++d) {
        prefix.pieces[d] = static_cast<std::int8_t>(SearchLevels[d].piece);
        prefix.orientations[d] = static_cast<std::int8_t>(SearchLevels[d].orientation);
    }
    return prefix;
}

void CFondixEngine::RunSubtree(const SearchPrefix& prefix) {
    // Lay the prefix's pieces down as the search would have, without counting them again. The
    // split reached this node by the same steps, so each of them succeeds here too.
    Depth = 0;
    AllowedAnchorCursor = prefix.anchorCursor;
    for (int d = 0; d < prefix.depth; ++d) {
        [[maybe_unused]] const bool pushed = PushLevel();
        assert(pushed);
        SearchLevel& level = SearchLevels[d];
        level.piece = prefix.pieces[d];
        level.orientation = prefix.orientations[d];
        level.node = &PieceNodes[level.piece];
        level.candidates[0] = level.candidates[1] = 0;
        const std::uint64_t mask =
            CandidateMasks[level.anchor].masks[level.piece][level.orientation];
        assert((mask & level.window) == 0);
        level.occupied = level.window | mask;
        level.node->prev->next = level.node->next;
        level.node->next->prev = level.node->prev;
        ++Depth;
        [[maybe_unused]] const bool anchored = NextAnchor(level);
        assert(anchored);
    }
    [[maybe_unused]] const bool pushed = PushLevel();
    assert(pushed);
    // Search below the prefix only: backtracking ends at the first free level.
    SearchFloor = prefix.depth;
    const std::int32_t split = SplitDepth;
    SplitDepth = 0;
    SearchLoop<false, false>();
    SplitDepth = split;
    SearchFloor = 0;
    // Put the prefix's pieces back into the list for the next subtree.
    for (int d = prefix.depth - 1; d >= 0; --d) {
        SearchLevels[d].node->prev->next = SearchLevels[d].node;
        SearchLevels[d].node->next->prev = SearchLevels[d].node;
    }
    Depth = 0;
    std::memcpy(Board, BoardTemplate, BoardSize);
}

void CFondixEngine::StoreSolution() {
    if (SolutionCount < SolutionCapacity()) {
        std::memcpy(SolutionStore + static_cast<std::size_t>(SolutionCount) * BoardSize, Board,
                    BoardSize);
        if (ComparesWithStoredSolutions()) {
            StoredIndex.Insert(SolutionStore, BoardSize, SolutionCount);
        }
    }
}

} // namespace fondix
