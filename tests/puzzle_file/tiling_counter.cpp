#include "tiling_counter.h"

#include "polyomino_geometry.h"

namespace fondix::puzzle_file::testing {

namespace {

struct Search {
    const packing::PuzzleSpec& puzzle;
    std::vector<std::vector<Cells>> orientations; // per piece kind, first cell the topmost-left
    std::vector<int> used;
    std::vector<char> covered; // per board cell: not to fill, or already filled
    std::int64_t found = 0;
    std::int64_t limit;

    bool Fits(const Cells& shape, int row, int col) const {
        for (const auto& [dr, dc] : shape) {
            const int r = row + dr;
            const int c = col + dc;
            if (r < 0 || r >= puzzle.board.rows || c < 0 || c >= puzzle.board.cols ||
                covered[r * puzzle.board.cols + c]) {
                return false;
            }
        }
        return true;
    }

    void Mark(const Cells& shape, int row, int col, char value) {
        for (const auto& [dr, dc] : shape) {
            covered[(row + dr) * puzzle.board.cols + col + dc] = value;
        }
    }

    void Run(int from) {
        const int size = static_cast<int>(covered.size());
        while (from < size && covered[from]) {
            ++from;
        }
        if (from == size) {
            for (std::size_t p = 0; p < used.size(); ++p) {
                if (used[p] < puzzle.pieces[p].minCopies) {
                    return;
                }
            }
            ++found;
            return;
        }
        const int row = from / puzzle.board.cols;
        const int col = from % puzzle.board.cols;
        for (std::size_t p = 0; p < orientations.size() && found < limit; ++p) {
            const int most = puzzle.pieces[p].maxCopies;
            if (most != packing::UnlimitedCopies && used[p] >= most) {
                continue;
            }
            for (const Cells& shape : orientations[p]) {
                // The shape's first cell, the topmost-left, goes on the first empty cell.
                const int top = row - shape.front().first;
                const int left = col - shape.front().second;
                if (!Fits(shape, top, left)) {
                    continue;
                }
                Mark(shape, top, left, 1);
                ++used[p];
                Run(from + 1);
                --used[p];
                Mark(shape, top, left, 0);
            }
        }
    }
};

// The puzzle mirrored in its main diagonal, board and pieces alike: the same number of tilings.
packing::PuzzleSpec Transposed(const packing::PuzzleSpec& puzzle) {
    packing::PuzzleSpec turned = puzzle;
    turned.board.rows = puzzle.board.cols;
    turned.board.cols = puzzle.board.rows;
    for (int row = 0; row < puzzle.board.rows; ++row) {
        for (int col = 0; col < puzzle.board.cols; ++col) {
            turned.board.cells[col * puzzle.board.rows + row] = puzzle.board.At(row, col);
        }
    }
    for (packing::PieceSpec& piece : turned.pieces) {
        for (packing::GridCell& cell : piece.cells) {
            std::swap(cell.row, cell.col);
        }
    }
    return turned;
}

} // namespace

std::int64_t CountTilings(const packing::PuzzleSpec& puzzle, std::int64_t limit) {
    // Filling along the short side first finds dead ends sooner.
    if (puzzle.board.rows < puzzle.board.cols) {
        return CountTilings(Transposed(puzzle), limit);
    }
    Search search{puzzle, {}, std::vector<int>(puzzle.pieces.size(), 0), {}, 0, limit};
    for (const packing::PieceSpec& piece : puzzle.pieces) {
        const std::set<Cells> images = Orientations(CellsOf(piece.cells), piece.motion);
        search.orientations.emplace_back(images.begin(), images.end());
    }
    for (packing::BoardCell cell : puzzle.board.cells) {
        search.covered.push_back(cell == packing::BoardCell::Fill ? 0 : 1);
    }
    search.Run(0);
    return search.found;
}

} // namespace fondix::puzzle_file::testing
