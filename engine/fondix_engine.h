#pragma once

#include "candidate_scan.h"
#include "cell_codes.h"
#include "display_mode.h"
#include "piece_sets.h"
#include "piece_shape.h"
#include "placement.h"
#include "puzzle_modes.h"
#include "run_state.h"
#include "solution_index.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace fondix {

// A node of the list of pieces that are not on the board; node i always stands for slot i.
struct PieceNode {
    std::int32_t index = -1; // the slot, -1 in the sentinels
    PieceNode* prev = nullptr;
    PieceNode* next = nullptr;
};

// One level of the depth-first search: the (Depth + 1)-th piece being placed.
struct SearchLevel {
    std::int32_t piece = 0;
    std::int32_t orientation = 0;
    std::int32_t anchor = 0;
    std::int32_t nextAnchor = 0;
    std::uint64_t window = 0;   // the Window at anchor before this level's piece
    std::uint64_t occupied = 0; // after placing: window | mask; after NextAnchor: the next window
    PieceNode* node = nullptr;
    // The level's candidates still to try, as CollectCandidates lays them out: every unplaced
    // slot's orientation that fits the window.
    std::uint64_t candidates[CandidateWords] = {};
};

// The first levels of the search, fixed: the root of a subtree that can be searched alone.
struct SearchPrefix {
    std::int32_t depth = 0;
    std::int32_t anchorCursor = 0; // the restricted piece's allowed position, if there is one
    std::int8_t pieces[MaxPieces] = {};
    std::int8_t orientations[MaxPieces] = {};
};

// The whole puzzle engine: board, pieces, placement tables, symmetry rules and the search.
//
// Its state is plain public members so that the main dialog, which derives from it, owns them as
// its own; headless users (tests, the command-line solver) derive from it too. The only ways out
// to a display are the four hooks below, which do nothing here.
class CFondixEngine {
public:
    explicit CFondixEngine(std::size_t solutionStoreBytes = SolutionStoreBytes);
    virtual ~CFondixEngine();
    CFondixEngine(const CFondixEngine&) = delete;
    CFondixEngine& operator=(const CFondixEngine&) = delete;

    // --- Puzzle parameters -------------------------------------------------------------------
    std::int32_t PuzzleMode = 0;
    std::int32_t Rows = 0;
    std::int32_t Cols = 0;
    std::int32_t PieceCount = 0;
    std::int32_t RegionUnit = 0;
    std::int32_t BoardSize = 0;
    std::int32_t FirstPieceRestriction = 0;

    // --- Settings read by the search and the display -----------------------------------------
    std::int32_t DisplayMode = DisplaySolutionsOnly;
    std::int32_t StopAtEachSolution = 0;

    // --- Pieces ------------------------------------------------------------------------------
    OrientationSet PentominoOrientations[PentominoCount];
    OrientationSet HexominoOrientations[HexominoCount];
    OrientationSet MixedOrientations[MixedCount];
    PieceRecord PieceRecords[MaxPieces];
    std::int32_t SlotPiece[MaxPieces] = {}; // which piece of the set holds each slot

    // --- Board -------------------------------------------------------------------------------
    std::uint8_t Board[BoardBytes] = {};
    std::uint8_t BoardTemplate[BoardBytes] = {};
    PieceNode UnplacedHead;
    PieceNode PieceNodes[MaxPieces];
    PieceNode UnplacedTail;

    // --- Restricted piece --------------------------------------------------------------------
    std::int32_t RestrictedPiece = -1;
    std::int32_t AllowedAnchors[MaxAllowedAnchors] = {};
    std::int32_t AllowedAnchorCount = 0;
    std::int32_t AllowedAnchorCursor = 0;
    std::int32_t RestrictedPositionsBuilt = 0;

    // --- Placement tables --------------------------------------------------------------------
    std::uint64_t BaseWindows[MaxAllowedAnchors][BoardBytes] = {};
    AnchorBlock* PlacementTable = nullptr; // BoardBytes blocks, owned
    std::int32_t PlacementTableBuilt = 0;
    // The masks of the placement table again, packed per anchor and slot into one cache line,
    // NeverFits past the slot's orientations: the search tests a slot's orientations at once.
    CandidateBlock* CandidateMasks = nullptr; // BoardBytes blocks, owned

    // --- Search ------------------------------------------------------------------------------
    SearchLevel SearchLevels[MaxPieces];
    std::int32_t Depth = 0;
    std::int32_t TrialCount = 0;

    // --- Run state ---------------------------------------------------------------------------
    std::int32_t Busy = 0;
    std::int32_t StopRequest = 0;
    std::int32_t RunState = RunNotStarted;
    std::int32_t SolutionCount = 0;
    std::int32_t ReplayCursor = 0;
    std::uint8_t* SolutionStore = nullptr; // owned
    std::int64_t StartClock = 0;

    // --- Operations --------------------------------------------------------------------------
    // Gets the engine ready for a fresh run of puzzle mode, shown at display: the orientations,
    // SetupPuzzle, and ResetRun with a piece order dealt from seed. The one set-up of every
    // headless user; the main dialog takes these steps one by one, between its own.
    void PrepareRun(int mode, unsigned seed, int display = DisplayNone);
    // Fills the three orientation arrays; run once before the first SetupPuzzle.
    void BuildAllOrientations();
    // Applies PuzzleMode; returns the string id of the puzzle's caption.
    int SetupPuzzle();
    // Empties the board, deals a fresh piece order and clears the run.
    void ResetRun();
    // True when the first free region's size is a multiple of RegionUnit. Leaves marks.
    bool RegionCheck();
    // Deals a random order of the current set's pieces into PieceRecords.
    void ShufflePieces(const OrientationSet* sets);

    bool BuildPlacementTable();
    void ComputeBaseWindows(int row);
    void LoadBaseWindows();
    void BuildRestrictedPositions();
    bool AcceptSolution();

    // Starts or resumes the run: true when the search space is exhausted, false after a stop
    // or a stop at a solution.
    bool RunSearch();

    // --- Splitting a run into subtrees (the command-line solver's threads) ------------------
    // With SplitDepth above 0 the search goes no deeper than SplitDepth pieces: at each node
    // there it calls OnSplitPoint (CurrentPrefix names the node) and moves on. Every trial above
    // that depth is counted; the subtrees are left to RunSubtree, which counts the rest.
    std::int32_t SplitDepth = 0;
    SearchPrefix CurrentPrefix() const;
    // Builds both tables for the current piece order; false when a stop request cut it short.
    bool BuildTables();
    // Searches with the tables that source has built, for the same puzzle and piece order,
    // instead of building its own: source must outlive the searches and not change meanwhile,
    // and this engine never writes them. ResetRun goes back to the engine's own tables.
    void ShareTables(CFondixEngine& source);
    // Searches the whole subtree below prefix, a node that a split of the same puzzle and piece
    // order reached (tables built, no display); complete boards go to OnCompleteBoard. Leaves
    // the board empty again.
    void RunSubtree(const SearchPrefix& prefix);
    // Records the complete board on Board as AcceptSolution judges it: a new solution is stored
    // and counted in SolutionCount, a duplicate in RejectedSolutions. True for a new solution.
    bool RecordCompleteBoard();

    // Seeds ShufflePieces with this value instead of the time, for reproducible runs.
    void SetShuffleSeed(std::optional<unsigned> seed) { ShuffleSeed = seed; }

    // Solutions that fit the store; the run goes on counting past it.
    int SolutionCapacity() const { return static_cast<int>(SolutionStoreSize / BoardSize); }
    int StoredSolutionCount() const;
    // More solutions were found than the store holds: the later ones were counted, not kept.
    bool SolutionStoreOverflowed() const { return SolutionCount > SolutionCapacity(); }
    const std::uint8_t* SolutionSnapshot(int k) const { return SolutionStore + k * BoardSize; }

    // Free cells of the current puzzle's board template.
    int FreeCellCount() const;
    // Index of the cell in row r and column c, and back.
    int BoardIndex(int r, int c) const { return (c + 1) * (Rows + 1) + r; }
    int RowOf(int index) const { return index % (Rows + 1); }
    int ColumnOf(int index) const { return index / (Rows + 1) - 1; }

    // Rejected complete boards: duplicates found by AcceptSolution (not part of the display).
    std::int64_t RejectedSolutions = 0;
    // The part of TrialCount that the two table builds counted.
    std::int32_t TableTrialCount = 0;

protected:
    // --- Display hooks -----------------------------------------------------------------------
    // A step render (force false) below DisplayFast costs one compare and nothing else.
    void RenderBoard(bool force) {
        if (!force && DisplayMode < DisplayFast) {
            return;
        }
        RenderBoardNow(force);
    }
    virtual void RenderBoardNow(bool force) { (void)force; }
    virtual void ShowTrialCount() {}
    virtual void ShowSolutionCount() {}
    virtual void PumpMessages() {}

    // A complete board is on Board; true when it was accepted as a new solution.
    virtual bool OnCompleteBoard() { return RecordCompleteBoard(); }
    // The search reached SplitDepth pieces; the subtree below is not searched here.
    virtual void OnSplitPoint() {}

private:
    // Polls: the loop calls PumpMessages and returns at a stop request. StepsShown: it keeps
    // the board up to date step by step and renders every step.
    template <bool Polls, bool StepsShown>
    bool SearchLoop();
    bool Stopped();
    bool Exhausted();
    void WriteBoardFromLevels();
    // The placement table's record of the level's piece, orientation and anchor.
    const PlacementRecord& PlacementOf(const SearchLevel& level) const {
        return PlacementTable[level.anchor].placements[level.piece][level.orientation];
    }
    bool PushLevel();
    bool NextCandidate(SearchLevel& level);
    bool AdvanceLevel(SearchLevel& level);
    bool NextAnchor(SearchLevel& level);
    bool IsDeadAnchor(std::uint64_t window) const;
    template <bool Shown>
    void RemovePiece(SearchLevel& level);
    // Takes the pieces off, level by level, until a level has another candidate; false when no
    // level above SearchFloor has. Shown keeps the board up to date for the display of the
    // steps; Backtrack chooses by DisplayMode.
    template <bool Shown>
    bool TakeBackToNextCandidate();
    bool Backtrack();
    void StoreSolution();
    void AddTrial() {
        if (TrialCount != INT32_MAX) {
            ++TrialCount;
        }
    }
    const OrientationSet* CurrentOrientationSets() const;
    bool AcceptAgainstStored();
    // The puzzles whose new solutions are compared with the stored ones.
    bool ComparesWithStoredSolutions() const {
        return PuzzleMode == PuzzleWhite5x8 || PuzzleMode == PuzzleWhite7x7;
    }

    std::unique_ptr<AnchorBlock[]> PlacementTableBlock;
    std::unique_ptr<CandidateBlock[]> CandidateMaskBlock;
    std::unique_ptr<std::uint8_t[]> SolutionStoreBlock;
    std::size_t SolutionStoreSize = 0;
    SolutionIndex StoredIndex;
    std::optional<unsigned> ShuffleSeed;
    std::int32_t SearchExhausted = 0;
    std::int32_t SearchStarted = 0; // level 0 is set up
    std::int32_t SearchFloor = 0;   // backtracking never takes off the pieces below this depth
    // The row of BaseWindows in use: the search reads the windows here, in one small array,
    // rather than from the placement table's blocks.
    const std::uint64_t* SearchBaseWindows = BaseWindows[0];
    bool OwnsTables = true; // false while the tables are another engine's (ShareTables)
};

} // namespace fondix
