/*
 * Brings the engine from a puzzle mode to a board ready to search, and judges whether a free
 * region can still be filled. SetupPuzzle takes the sizes and draws the empty board template;
 * ResetRun shuffles the pieces into slots, copies the template and relinks the list of unplaced
 * pieces. Boards are stored column by column with a stride of Rows + 1, so a piece's cells become
 * fixed index offsets and bits of one 64-bit mask.
 */
#include "fondix_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace fondix {

namespace {

// The smallest layout over all modes gives the largest number of boards that a store can hold,
// which sizes StoredIndex once for every mode.
std::size_t SmallestBoardSize() {
    std::size_t smallest = BoardBytes;
    for (const PuzzleModeInfo& m : PuzzleModeTable) {
        smallest = std::min<std::size_t>(smallest, (m.cols + 2) * (m.rows + 1));
    }
    return smallest;
}

} // namespace

CFondixEngine::CFondixEngine(std::size_t solutionStoreBytes)
    // Left uninitialised: every entry is written before it is read, and untouched pages of
    // the large blocks then cost nothing.
    : PlacementTableBlock(std::make_unique_for_overwrite<AnchorBlock[]>(BoardBytes)),
      CandidateMaskBlock(std::make_unique_for_overwrite<CandidateBlock[]>(BoardBytes)),
      SolutionStoreBlock(std::make_unique_for_overwrite<std::uint8_t[]>(solutionStoreBytes)),
      SolutionStoreSize(solutionStoreBytes) {
    PlacementTable = PlacementTableBlock.get();
    CandidateMasks = CandidateMaskBlock.get();
    SolutionStore = SolutionStoreBlock.get();
    StoredIndex.Allocate(solutionStoreBytes / SmallestBoardSize());
}

CFondixEngine::~CFondixEngine() = default;

// The orientation sets come first because the piece records keep pointers into them. Mode, seed
// and sizes must be in place before ResetRun, which shuffles with them.
void CFondixEngine::PrepareRun(int mode, unsigned seed, int display) {
    BuildAllOrientations();
    PuzzleMode = mode;
    DisplayMode = display;
    SetShuffleSeed(seed);
    SetupPuzzle();
    ResetRun();
}

void CFondixEngine::BuildAllOrientations() {
    for (PieceSetId id : {PieceSetId::Pentomino, PieceSetId::Hexomino, PieceSetId::Mixed}) {
        const PieceSetInfo& set = GetPieceSet(id);
        OrientationSet* destination = id == PieceSetId::Pentomino  ? PentominoOrientations
                                      : id == PieceSetId::Hexomino ? HexominoOrientations
                                                                   : MixedOrientations;
        BuildOrientations(set.pieces, set.count, destination, set.allowMirror);
    }
}

int CFondixEngine::SetupPuzzle() {
    const PuzzleModeInfo& mode = GetPuzzleMode(PuzzleMode);
    Rows = mode.rows;
    Cols = mode.cols;
    PieceCount = mode.pieceCount;
    RegionUnit = mode.regionUnit;
    FirstPieceRestriction = mode.firstPieceRestriction;
    // Adds a wall column on either side and one wall cell per column: 12 columns of 5 rows take 14
    // * 6 = 84 bytes, within BoardBytes.
    BoardSize = (Cols + 2) * (Rows + 1);

    std::memset(BoardTemplate, CellWall, BoardSize);
    for (int c = 0; c < Cols; ++c) {
        for (int r = 0; r < Rows; ++r) {
            BoardTemplate[BoardIndex(r, c)] = CellEmpty;
        }
    }
    // Both bounds are inclusive, so a last row smaller than the first blocks nothing.
    for (int r = mode.blocked.firstRow; r <= mode.blocked.lastRow; ++r) {
        for (int c = mode.blocked.firstCol; c <= mode.blocked.lastCol; ++c) {
            BoardTemplate[BoardIndex(r, c)] = CellWall;
        }
    }
    return mode.captionId;
}

const OrientationSet* CFondixEngine::CurrentOrientationSets() const {
    switch (GetPuzzleMode(PuzzleMode).pieceSet) {
    case PieceSetId::Hexomino:
        return HexominoOrientations;
    case PieceSetId::Mixed:
        return MixedOrientations;
    case PieceSetId::Pentomino:
        break;
    }
    return PentominoOrientations;
}

void CFondixEngine::ResetRun() {
    ShufflePieces(CurrentOrientationSets());
    std::memcpy(Board, BoardTemplate, BoardSize);

    // Links the slots in ascending order between two sentinels of index -1, the value at which
    // CollectCandidates stops.
    UnplacedHead = {-1, nullptr, &PieceNodes[0]};
    for (int i = 0; i < PieceCount; ++i) {
        PieceNodes[i].index = i;
        PieceNodes[i].prev = i == 0 ? &UnplacedHead : &PieceNodes[i - 1];
        PieceNodes[i].next = i == PieceCount - 1 ? &UnplacedTail : &PieceNodes[i + 1];
    }
    UnplacedTail = {-1, &PieceNodes[PieceCount - 1], nullptr};

    RestrictedPiece = -1;
    AllowedAnchorCount = 0;
    // Without a restriction there are no positions to build, so the step counts as done.
    RestrictedPositionsBuilt = FirstPieceRestriction == 0 ? 1 : 0;
    PlacementTableBuilt = 0;
    // A new piece order needs tables of its own.
    PlacementTable = PlacementTableBlock.get();
    CandidateMasks = CandidateMaskBlock.get();
    OwnsTables = true;

    Busy = 0;
    StopRequest = 0;
    RunState = RunNotStarted;
    SolutionCount = 0;
    TrialCount = 0;
    Depth = 0;
    RejectedSolutions = 0;
    SearchExhausted = 0;
    SearchStarted = 0;
    TableTrialCount = 0;
    // Emptied together with SolutionCount, since AcceptAgainstStored compares the index's count
    // with the number of stored solutions.
    StoredIndex.Clear();
}

void CFondixEngine::ShufflePieces(const OrientationSet* sets) {
    bool taken[MaxPieces] = {};
    // Without a set seed the clock counts in seconds, so two resets within one second give the
    // same order.
    std::srand(ShuffleSeed ? *ShuffleSeed : static_cast<unsigned>(std::time(nullptr)));

    for (int i = 0; i < PieceCount; ++i) {
        int slot;
        // Draws again until a free slot turns up; one is always left, as there are as many slots
        // as pieces.
        do {
            slot = std::rand() % PieceCount;
        } while (taken[slot]);
        taken[slot] = true;
        SlotPiece[slot] = i;

        const OrientationSet& set = sets[i];
        PieceRecord& record = PieceRecords[slot];
        record.orientationCount = set.count;
        for (int j = 0; j < set.count; ++j) {
            OrientationRecord& o = record.orientations[j];
            o.shape = &set.shapes[j];
            o.mask = 0;
            for (int k = 0; k < MaxPieceCells; ++k) {
                o.cellOffsets[k] = 0;
            }
            for (int k = 0; k < o.shape->count; ++k) {
                // With 5 rows the cell x = 2, y = 1 has offset 6 * 2 + 1 = 13 and sets bit 13 of
                // the mask. Offsets must stay from 0 to 63, as the shift is undefined beyond that.
                o.cellOffsets[k] = (Rows + 1) * o.shape->cells[k].x + o.shape->cells[k].y;
                o.mask |= std::uint64_t{1} << o.cellOffsets[k];
            }
        }
    }

    // One slot keeps only its first two orientations, a quarter turn apart: the other two are
    // their half turns, so no solution is found again as its half-turn image. The slot is the
    // first whose piece has exactly four orientations, in these sets always the four turns of
    // one shape; in the mixed set it is the three-cell piece's.
    if (FirstPieceRestriction == 0) {
        constexpr int FourTurns = 4;
        constexpr int TurnsKept = 2;
        constexpr int SmallestMixedPieceCells = 3;
        const bool mixed = GetPuzzleMode(PuzzleMode).pieceSet == PieceSetId::Mixed;
        for (int slot = 0; slot < PieceCount; ++slot) {
            const PieceRecord& record = PieceRecords[slot];
            if (record.orientationCount == FourTurns &&
                (!mixed || record.orientations[0].shape->count == SmallestMixedPieceCells)) {
                // Just the count shrinks; the next shuffle sets it again from the orientation set.
                PieceRecords[slot].orientationCount = TurnsKept;
                break;
            }
        }
    }
}

// Counts the free region holding the first empty cell and returns whether its size is a multiple
// of RegionUnit: with a unit of 5, 7 cells fail and 10 pass. It fills whole runs within a column
// and queues the runs beside them. The counted cells stay CellMarked on return, and a board with
// no empty cell counts 0 and passes.
bool CFondixEngine::RegionCheck() {
    int first = Rows + 1;
    while (first < BoardSize && Board[first] != CellEmpty) {
        ++first;
    }

    constexpr int PendingCapacity = 128;
    int pending[PendingCapacity];
    int pendingCount = 0;
    int read = 0;
    int count = 0;
    bool overflow = false;
    auto append = [&](int index) {
        if (pendingCount < PendingCapacity) {
            pending[pendingCount++] = index;
        } else {
            overflow = true;
        }
    };

    if (first < BoardSize) {
        append(first);
    }
    const int stride = Rows + 1;
    while (read < pendingCount) {
        int j = pending[read++];
        // An earlier run may have marked this queued cell already; counting it again would spoil
        // the total.
        if (Board[j] != CellEmpty) {
            continue;
        }
        while (Board[j - 1] == CellEmpty) {
            --j;
        }
        // True means that the next empty neighbour on that side starts a new run. Just that cell
        // is queued: neighbours empty, empty, wall, empty queue the first and the fourth.
        bool left = true;
        bool right = true;
        for (int k = j;; ++k) {
            Board[k] = CellMarked;
            // The wall columns at both ends keep k - stride and k + stride inside the board.
            if (Board[k - stride] != CellEmpty) {
                left = true;
            } else if (left) {
                append(k - stride);
                left = false;
            }
            if (Board[k + stride] != CellEmpty) {
                right = true;
            } else if (right) {
                append(k + stride);
                right = false;
            }
            ++count;
            if (Board[k + 1] != CellEmpty) {
                break;
            }
        }
    }
    // A region too large to follow is not judged: keeping the placement is always safe.
    if (RegionUnit <= 0 || overflow) {
        return true;
    }
    return count % RegionUnit == 0;
}

// Counted on the template, so pieces and marks on Board make no difference.
int CFondixEngine::FreeCellCount() const {
    return static_cast<int>(std::count(BoardTemplate, BoardTemplate + BoardSize, CellEmpty));
}

// If SolutionCount passes what the store holds, loops over stored boards need this smaller number.
int CFondixEngine::StoredSolutionCount() const {
    return std::min(SolutionCount, SolutionCapacity());
}

} // namespace fondix
