#include "packing_model.h"

#include "puzzle_check.h"
#include "window.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <numeric>
#include <set>

namespace fondix::packing {

namespace {

bool CellBefore(const GridCell& a, const GridCell& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

bool ShapeBefore(const FixedShape& a, const FixedShape& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), CellBefore);
}

// A kind's shapes as a set, for comparing kinds whatever order their shapes came in.
std::vector<FixedShape> SortedShapes(std::vector<FixedShape> shapes) {
    std::sort(shapes.begin(), shapes.end(), ShapeBefore);
    return shapes;
}

} // namespace

PackingModel::PackingModel(const PuzzleSpec& puzzle) : puzzle_(puzzle) {
    assert(!FindProblem(puzzle));
    LayOutGrid();
    BuildKinds();
    FindSymmetries();
    ChooseRestriction();
}

void PackingModel::LayOutGrid() {
    const BoardSpec& board = puzzle_.board;
    int bottom = -1;
    int right = -1;
    top_ = INT_MAX;
    left_ = INT_MAX;
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.cols; ++c) {
            if (board.At(r, c) == BoardCell::Fill) {
                top_ = std::min(top_, r);
                left_ = std::min(left_, c);
                bottom = std::max(bottom, r);
                right = std::max(right, c);
            }
        }
    }
    height_ = bottom - top_ + 1;
    width_ = right - left_ + 1;
    // Filling along the shorter side keeps the open edge of the search short.
    transposed_ = height_ > width_;
    rows_ = std::min(height_, width_);
    cols_ = std::max(height_, width_);
    fill_.assign(static_cast<std::size_t>(CellCount()), 0);
    for (int r = top_; r <= bottom; ++r) {
        for (int c = left_; c <= right; ++c) {
            if (board.At(r, c) == BoardCell::Fill) {
                const int row = transposed_ ? c - left_ : r - top_;
                const int col = transposed_ ? r - top_ : c - left_;
                fill_[CellIndex(row, col)] = 1;
                ++fillCount_;
            }
        }
    }
}

GridCell PackingModel::PuzzleCell(int cell) const {
    const int row = cell % rows_;
    const int col = cell / rows_;
    return transposed_ ? GridCell{col + top_, row + left_} : GridCell{row + top_, col + left_};
}

std::vector<int> PackingModel::PlacementCells(int kind, int orientation, int anchor) const {
    std::vector<int> cells;
    for (const int offset : kinds_[kind].orientations[orientation].offsets) {
        cells.push_back(anchor + offset);
    }
    return cells;
}

bool PackingModel::LiesOnBoard(int kind, int orientation, int anchor) const {
    const Orientation& placed = kinds_[kind].orientations[orientation];
    const int anchorRow = anchor % rows_;
    const int anchorCol = anchor / rows_;
    for (const GridCell& cell : placed.shape) {
        const int row = anchorRow + cell.row - placed.firstRow;
        const int col = anchorCol + cell.col;
        if (row < 0 || row >= rows_ || col >= cols_ || !IsFill(CellIndex(row, col))) {
            return false;
        }
    }
    return true;
}

void PackingModel::BuildKinds() {
    long long exactArea = 0;
    smallestPiece_ = INT_MAX;
    for (const PieceSpec& piece : puzzle_.pieces) {
        PieceKind kind;
        kind.name = piece.name;
        kind.size = static_cast<int>(piece.cells.size());
        kind.minCopies = piece.minCopies;
        kind.maxCopies = piece.maxCopies;
        if (piece.minCopies != piece.maxCopies) {
            countsVary_ = true;
        }
        exactArea += static_cast<long long>(kind.size) * piece.minCopies;
        if (piece.maxCopies != 0) {
            smallestPiece_ = std::min(smallestPiece_, kind.size);
        }
        for (const FixedShape& drawn : FixedShapesOf(piece.cells, piece.motion)) {
            Orientation orientation;
            orientation.shape = transposed_ ? Turned(drawn, PlaneTurn::MirrorDiagonal) : drawn;
            // The first cell in the search's order lies in column 0 of the normal form: the
            // topmost cell there.
            orientation.firstRow = INT_MAX;
            for (const GridCell& cell : orientation.shape) {
                if (cell.col == 0) {
                    orientation.firstRow = std::min(orientation.firstRow, cell.row);
                }
            }
            for (const GridCell& cell : orientation.shape) {
                orientation.offsets.push_back(cell.col * rows_ + cell.row - orientation.firstRow);
            }
            std::sort(orientation.offsets.begin(), orientation.offsets.end());
            orientation.span = orientation.offsets.back() + 1;
            kind.orientations.push_back(std::move(orientation));
        }
        kinds_.push_back(std::move(kind));
    }
    if (exactArea != fillCount_) {
        countsVary_ = true;
    }

    // Where each orientation lies wholly on the board's cells.
    const int kindCount = KindCount();
    int widestSpan = 1;
    fitting_.assign(static_cast<std::size_t>(CellCount()) * kindCount, 0);
    for (int anchor = 0; anchor < CellCount(); ++anchor) {
        if (!IsFill(anchor)) {
            continue;
        }
        for (int k = 0; k < kindCount; ++k) {
            const std::vector<Orientation>& orientations = kinds_[k].orientations;
            for (int o = 0; o < static_cast<int>(orientations.size()); ++o) {
                if (LiesOnBoard(k, o, anchor)) {
                    const Orientation& orientation = orientations[o];
                    fitting_[static_cast<std::size_t>(anchor) * kindCount + k] |= 1u << o;
                    widestSpan = std::max(widestSpan, orientation.span);
                }
            }
        }
    }
    // A placement that, alone on the board, closes off a small region that no choice of pieces
    // fills is never part of a solution: leave it out before the search.
    fillableAreas_ = CoverableAreas(puzzle_.pieces, LeastCopies::Waived);
    std::vector<int> marks(static_cast<std::size_t>(CellCount()), 0);
    int stamp = 0;
    std::vector<int> cells;
    const BoardBits board = CellCount() <= 64 ? SmallBoardBits() : BoardBits{};
    for (int anchor = 0; anchor < CellCount(); ++anchor) {
        for (int k = 0; k < kindCount; ++k) {
            std::uint32_t& bits = fitting_[static_cast<std::size_t>(anchor) * kindCount + k];
            for (int o = 0; o < MaxOrientations; ++o) {
                if ((bits >> o & 1) == 0) {
                    continue;
                }
                cells.clear();
                for (const int offset : kinds_[k].orientations[o].offsets) {
                    cells.push_back(anchor + offset);
                }
                const bool encloses = CellCount() <= 64
                                          ? EnclosesUnfillableRegionSmall(cells, board)
                                          : EnclosesUnfillableRegion(cells, marks, stamp);
                if (encloses) {
                    bits &= ~(1u << o);
                }
            }
        }
    }
    // The dead-cell tests look at the cells below and to the right of the next free cell.
    windowBits_ = std::max(widestSpan, rows_ + 2);
}

void PackingModel::FindSymmetries() {
    std::vector<GridCell> fillCells;
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (IsFill(cell)) {
            fillCells.push_back(PuzzleCell(cell));
        }
    }
    const FixedShape boardShape = NormalForm(fillCells);

    // Every kind's shapes in the puzzle's own grid, as a set.
    std::vector<std::vector<FixedShape>> kindShapes;
    for (const PieceKind& kind : kinds_) {
        std::vector<FixedShape> shapes;
        for (const Orientation& orientation : kind.orientations) {
            shapes.push_back(transposed_ ? Turned(orientation.shape, PlaneTurn::MirrorDiagonal)
                                         : orientation.shape);
        }
        kindShapes.push_back(SortedShapes(std::move(shapes)));
    }

    for (int t = 0; t < PlaneTurnCount; ++t) {
        const auto turn = static_cast<PlaneTurn>(t);
        if (Turned(boardShape, turn) != boardShape) {
            continue;
        }
        // Each kind must turn into a kind with the same copies: itself where it can.
        Symmetry symmetry;
        symmetry.turn = turn;
        std::vector<bool> taken(kinds_.size(), false);
        bool mapsPieces = true;
        for (int k = 0; k < KindCount() && mapsPieces; ++k) {
            std::vector<FixedShape> images;
            for (const FixedShape& shape : kindShapes[k]) {
                images.push_back(Turned(shape, turn));
            }
            images = SortedShapes(std::move(images));
            const auto matches = [&](int other) {
                return !taken[other] && kindShapes[other] == images &&
                       kinds_[other].minCopies == kinds_[k].minCopies &&
                       kinds_[other].maxCopies == kinds_[k].maxCopies;
            };
            int image = matches(k) ? k : -1;
            for (int other = 0; other < KindCount() && image < 0; ++other) {
                if (matches(other)) {
                    image = other;
                }
            }
            if (image < 0) {
                mapsPieces = false;
            } else {
                taken[image] = true;
                symmetry.kindMap.push_back(image);
            }
        }
        if (!mapsPieces) {
            continue;
        }
        // The turn as a map of cell indices, inside the board's bounding box.
        const GridCell corners[] = {
            {0, 0}, {height_ - 1, 0}, {0, width_ - 1}, {height_ - 1, width_ - 1}};
        int shiftRow = INT_MAX;
        int shiftCol = INT_MAX;
        for (const GridCell& corner : corners) {
            const GridCell image = Apply(turn, corner);
            shiftRow = std::min(shiftRow, image.row);
            shiftCol = std::min(shiftCol, image.col);
        }
        symmetry.cellMap.assign(static_cast<std::size_t>(CellCount()), NoCell);
        for (int cell = 0; cell < CellCount(); ++cell) {
            if (!IsFill(cell)) {
                continue;
            }
            const GridCell own = PuzzleCell(cell);
            const GridCell image = Apply(turn, {own.row - top_, own.col - left_});
            const int row = image.row - shiftRow;
            const int col = image.col - shiftCol;
            symmetry.cellMap[cell] = transposed_ ? CellIndex(col, row) : CellIndex(row, col);
            assert(IsFill(symmetry.cellMap[cell]));
        }
        group_.push_back(std::move(symmetry));
    }
}

PackingModel::BoardBits PackingModel::SmallBoardBits() const {
    assert(CellCount() <= 64);
    BoardBits bits;
    for (int cell = 0; cell < CellCount(); ++cell) {
        const std::uint64_t bit = std::uint64_t{1} << cell;
        bits.fill |= IsFill(cell) ? bit : 0;
        bits.notTop |= cell % rows_ != 0 ? bit : 0;
        bits.notBottom |= cell % rows_ != rows_ - 1 ? bit : 0;
    }
    return bits;
}

bool PackingModel::EnclosesUnfillableRegionSmall(const std::vector<int>& cells,
                                                 const BoardBits& board) const {
    // Every region of such a board is within the limit.
    static_assert(SmallRegionLimit >= 64);
    const auto grow = [&](std::uint64_t region) {
        return region | (region & board.notBottom) << 1 | (region & board.notTop) >> 1 |
               region << rows_ | region >> rows_;
    };
    std::uint64_t piece = 0;
    for (const int cell : cells) {
        piece |= std::uint64_t{1} << cell;
    }
    const std::uint64_t free = board.fill & ~piece;
    std::uint64_t touching = grow(piece) & free; // the cells the regions grow from
    while (touching != 0) {
        std::uint64_t region = touching & (~touching + 1); // its lowest cell
        for (;;) {
            const std::uint64_t grown = grow(region) & free;
            if (grown == region) {
                break;
            }
            region = grown;
        }
        if (!fillableAreas_[CountBits(region)]) {
            return true;
        }
        touching &= ~region;
    }
    return false;
}

bool PackingModel::EnclosesUnfillableRegion(const std::vector<int>& cells, std::vector<int>& marks,
                                            int& stamp) const {
    // Look only as far as SmallRegionLimit cells from the piece: larger regions pass. A cell is
    // taken when its mark holds the current stamp, so nothing is cleared between placements.
    const int pieceStamp = ++stamp;
    for (const int cell : cells) {
        marks[cell] = pieceStamp;
    }
    const auto neighbours = [&](int cell) {
        const int row = cell % rows_;
        return std::array<int, 4>{row > 0 ? cell - 1 : -1, row + 1 < rows_ ? cell + 1 : -1,
                                  cell - rows_, cell + rows_};
    };
    int stack[SmallRegionLimit + 4];
    for (const int cell : cells) {
        for (const int start : neighbours(cell)) {
            if (start < 0 || start >= CellCount() || !IsFill(start) || marks[start] >= pieceStamp) {
                continue;
            }
            const int regionStamp = ++stamp;
            marks[start] = regionStamp;
            int size = 1;
            int top = 0;
            bool joined = false; // reached a region looked at from another side of the piece
            stack[top++] = start;
            while (top > 0 && size <= SmallRegionLimit && !joined) {
                const int at = stack[--top];
                for (const int next : neighbours(at)) {
                    if (next < 0 || next >= CellCount() || !IsFill(next) ||
                        marks[next] == pieceStamp || marks[next] == regionStamp) {
                        continue;
                    }
                    if (marks[next] > pieceStamp) {
                        joined = true;
                        break;
                    }
                    marks[next] = regionStamp;
                    ++size;
                    stack[top++] = next;
                }
            }
            if (!joined && top == 0 && !fillableAreas_[size]) {
                return true;
            }
        }
    }
    return false;
}

bool PackingModel::LeavesFillableRegions(const std::vector<int>& cells, int kindPlaced) const {
    int divisor = 0;
    int smallest = INT_MAX;
    for (int k = 0; k < KindCount(); ++k) {
        if (k != kindPlaced && kinds_[k].maxCopies != 0) {
            divisor = std::gcd(divisor, kinds_[k].size);
            smallest = std::min(smallest, kinds_[k].size);
        }
    }
    std::vector<std::uint8_t> free(fill_);
    for (const int cell : cells) {
        free[cell] = 0;
    }
    std::vector<int> stack;
    for (int start = 0; start < CellCount(); ++start) {
        if (!free[start]) {
            continue;
        }
        int size = 0;
        free[start] = 0;
        stack.push_back(start);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            ++size;
            const int row = cell % rows_;
            const int neighbours[] = {row > 0 ? cell - 1 : -1, row + 1 < rows_ ? cell + 1 : -1,
                                      cell - rows_, cell + rows_};
            for (const int next : neighbours) {
                if (next >= 0 && next < CellCount() && free[next]) {
                    free[next] = 0;
                    stack.push_back(next);
                }
            }
        }
        if (divisor == 0 || size % divisor != 0 || size < smallest) {
            return false;
        }
    }
    return true;
}

std::vector<RestrictedPlacement> PackingModel::ClassRepresentatives(int kind) const {
    std::vector<RestrictedPlacement> representatives;
    std::set<std::vector<int>> seen;
    const int orientationCount = static_cast<int>(kinds_[kind].orientations.size());
    for (int anchor = 0; anchor < CellCount(); ++anchor) {
        for (int o = 0; o < orientationCount; ++o) {
            if ((FittingOrientations(anchor, kind) >> o & 1) == 0) {
                continue;
            }
            std::vector<int> cells = PlacementCells(kind, o, anchor);
            if (seen.count(cells) != 0) {
                continue;
            }
            RestrictedPlacement placement{o, anchor, cells, {}};
            for (int g = 0; g < static_cast<int>(group_.size()); ++g) {
                std::vector<int> image;
                for (const int cell : cells) {
                    image.push_back(group_[g].cellMap[cell]);
                }
                std::sort(image.begin(), image.end());
                if (image == cells) {
                    placement.keepers.push_back(g);
                }
                seen.insert(std::move(image));
            }
            if (LeavesFillableRegions(cells, kind)) {
                representatives.push_back(std::move(placement));
            }
        }
    }
    return representatives;
}

void PackingModel::ChooseRestriction() {
    if (group_.size() < 2) {
        return; // nothing to break
    }
    // A kind that is on the board exactly once in every solution and that every symmetry keeps:
    // the fewer classes of positions it has, the fewer searches the run makes.
    for (int k = 0; k < KindCount(); ++k) {
        const PieceKind& kind = kinds_[k];
        if (kind.minCopies != 1 || kind.maxCopies != 1) {
            continue;
        }
        const bool kept = std::all_of(group_.begin(), group_.end(),
                                      [k](const Symmetry& g) { return g.kindMap[k] == k; });
        if (!kept) {
            continue;
        }
        std::vector<RestrictedPlacement> representatives = ClassRepresentatives(k);
        if (restrictedKind_ < 0 || representatives.size() < restricted_.size()) {
            restrictedKind_ = k;
            restricted_ = std::move(representatives);
        }
    }
}

} // namespace fondix::packing
