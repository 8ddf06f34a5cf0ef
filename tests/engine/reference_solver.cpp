/*
 * Enumerates the tilings of a puzzle by plain backtracking and keeps one representative of each
 * symmetry class. ReferenceSolutionClasses prepares a Solver with the blocked cells and each
 * piece's orientations, and Solve fills the grid cell by cell, dropping branches whose free
 * regions cannot be filled. A full grid goes through Images and Canonical before it is stored.
 * GridOfSnapshot brings an engine snapshot into the same row-major form, so that both sides can be
 * compared.
 */
#include "reference_solver.h"

#include <algorithm>

namespace fondix::testing {

namespace {

// The first cell is (0, 0) and the others follow it in row-major order, so a row offset is never
// negative but a column offset can be. Solve depends on this.
struct Orientation {
    std::vector<std::pair<int, int>>
        cells; // (row, col) offsets from the first cell in row-major order
};

// All orientations of a piece by brute force over the eight (or four) transforms.
std::vector<Orientation> AllOrientations(const PieceShape& piece, bool mirrors) {
    std::set<std::vector<std::pair<int, int>>> seen;
    std::vector<Orientation> result;
    // t % 4 is the number of quarter turns, and t of 4 or more mirrors first: t = 6 is the mirror
    // image turned twice.
    for (int t = 0; t < (mirrors ? 8 : 4); ++t) {
        std::vector<std::pair<int, int>> cells;
        for (int k = 0; k < piece.count; ++k) {
            int x = piece.cells[k].x;
            int y = piece.cells[k].y;
            if (t >= 4) {
                x = -x;
            }
            for (int q = 0; q < t % 4; ++q) {
                // Kept in a temporary because y is overwritten before x takes its new value.
                const int nx = -y;
                y = x;
                x = nx;
            }
            cells.emplace_back(y, x); // (row, col)
        }
        std::sort(cells.begin(), cells.end());
        // This has to be a copy. The loop turns cells[0] into (0, 0) first, and a reference would
        // then subtract nothing from the remaining cells.
        const auto first = cells[0];
        for (auto& c : cells) {
            c.first -= first.first;
            c.second -= first.second;
        }
        // Equal orientations have equal sorted lists by now, so a symmetric piece is listed once
        // per distinct shape and its tilings are not searched repeatedly.
        if (seen.insert(cells).second) {
            result.push_back({cells});
        }
    }
    return result;
}

// Backtracking state: a grid entry is free, -1 for blocked or a piece number, and used marks the
// pieces now on the grid. ReferenceSolutionClasses initialises the members by position, so their
// order matters.
struct Solver {
    int rows, cols;
    bool mirrors;
    int unit; // every free region must be a multiple of this size (0: at least minPiece cells)
    int minPiece;
    Grid grid;
    std::vector<std::vector<Orientation>> pieces;
    std::vector<bool> used;
    std::set<Grid> classes;

    // Prunes fillings that leave a free region no set of the remaining pieces can fill.
    bool RegionsFillable() const {
        std::vector<bool> seen(grid.size());
        std::vector<int> stack;
        for (std::size_t start = 0; start < grid.size(); ++start) {
            if (seen[start] || grid[start] != CellFreeMarker) {
                continue;
            }
            int size = 0;
            stack.assign(1, static_cast<int>(start));
            seen[start] = true;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                ++size;
                const int r = i / cols;
                const int c = i % cols;
                const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (auto [nr, nc] : next) {
                    const int n = nr * cols + nc;
                    // n may be out of range or wrap into the next row, so the row and column tests
                    // must come before seen and grid are indexed.
                    if (nr >= 0 && nr < rows && nc >= 0 && nc < cols && !seen[n] &&
                        grid[n] == CellFreeMarker) {
                        // Marking a cell when it is pushed, not when it is popped, keeps it from
                        // being pushed and counted twice.
                        seen[n] = true;
                        stack.push_back(n);
                    }
                }
            }
            // With five-cell pieces a region of 10 passes and one of 12 fails. The test is
            // necessary but not sufficient: it may keep a hopeless branch but never drops one that
            // leads to a tiling.
            if (unit > 0 ? size % unit != 0 : size < minPiece) {
                return false;
            }
        }
        return true;
    }

    void Solve() {
        // All cells before the first free one are taken, so the piece that covers it must do so
        // with its own first cell. Trying each orientation with that cell here therefore reaches
        // every tiling, and none twice.
        const auto free = std::find(grid.begin(), grid.end(), CellFreeMarker);
        if (free == grid.end()) {
            classes.insert(Canonical(grid, rows, cols, mirrors));
            return;
        }
        const int at = static_cast<int>(free - grid.begin());
        const int r0 = at / cols;
        const int c0 = at % cols;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (used[p]) {
                continue;
            }
            for (const Orientation& o : pieces[p]) {
                bool fits = true;
                for (auto [dr, dc] : o.cells) {
                    const int r = r0 + dr;
                    const int c = c0 + dc;
                    // Column offsets can be negative, so both ends are checked before the grid is
                    // read.
                    if (r < 0 || r >= rows || c < 0 || c >= cols ||
                        grid[r * cols + c] != CellFreeMarker) {
                        fits = false;
                        break;
                    }
                }
                if (!fits) {
                    continue;
                }
                for (auto [dr, dc] : o.cells) {
                    grid[(r0 + dr) * cols + c0 + dc] = static_cast<int>(p);
                }
                used[p] = true;
                if (RegionsFillable()) {
                    Solve();
                }
                // Takes the piece back whether or not the branch was searched, so the next
                // orientation starts from the state this call was given.
                used[p] = false;
                for (auto [dr, dc] : o.cells) {
                    grid[(r0 + dr) * cols + c0 + dc] = CellFreeMarker;
                }
            }
        }
    }
    static constexpr int CellFreeMarker = -2;
};

} // namespace

std::vector<Grid> Images(const Grid& grid, int rows, int cols, bool mirrors) {
    std::vector<Grid> images;
    // source names the cell of the old grid whose value lands at (r, c), so every cell of the
    // image is written exactly once.
    auto make = [&](auto source) {
        Grid image(grid.size());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                auto [sr, sc] = source(r, c);
                image[r * cols + c] = grid[sr * cols + sc];
            }
        }
        images.push_back(image);
    };
    make([](int r, int c) { return std::pair{r, c}; });
    make([&](int r, int c) { return std::pair{rows - 1 - r, cols - 1 - c}; }); // half turn
    // Reflections turn the pieces over, so they map solutions to solutions only where mirror
    // images are allowed.
    if (mirrors) {
        make([&](int r, int c) { return std::pair{rows - 1 - r, c}; });
        make([&](int r, int c) { return std::pair{r, cols - 1 - c}; });
    }
    // A quarter turn swaps rows and columns and fits only a square board. A rectangle has 2 or 4
    // images, a square 4 or 8.
    if (rows == cols) {
        make([&](int r, int c) { return std::pair{cols - 1 - c, r}; }); // quarter turns
        make([&](int r, int c) { return std::pair{c, rows - 1 - r}; });
        if (mirrors) {
            make([&](int r, int c) { return std::pair{c, r}; }); // diagonals
            make([&](int r, int c) { return std::pair{rows - 1 - c, cols - 1 - r}; });
        }
    }
    return images;
}

Grid Canonical(const Grid& grid, int rows, int cols, bool mirrors) {
    const std::vector<Grid> images = Images(grid, rows, cols, mirrors);
    // The list always holds the grid itself, so there is a minimum. Grids that are images of each
    // other have the same set of images and hence the same smallest one.
    return *std::min_element(images.begin(), images.end());
}

std::set<Grid> ReferenceSolutionClasses(int mode) {
    const PuzzleModeInfo& info = GetPuzzleMode(mode);
    const PieceSetInfo& set = GetPieceSet(info.pieceSet);
    int minPiece = MaxPieceCells;
    bool sameSize = true;
    for (int p = 0; p < set.count; ++p) {
        minPiece = std::min(minPiece, set.pieces[p].count);
        sameSize = sameSize && set.pieces[p].count == set.pieces[0].count;
    }
    // Pieces of one size allow the stricter multiple-of-size test; mixed sizes pass 0 and fall
    // back to the smallest piece.
    Solver solver{info.rows, info.cols, set.allowMirror, sameSize ? minPiece : 0, minPiece, {}, {},
                  {},        {}};
    solver.grid.assign(info.rows * info.cols, Solver::CellFreeMarker);
    // Both bounds are inclusive, so an area is skipped only when its last row or column lies
    // before its first.
    for (int r = info.blocked.firstRow; r <= info.blocked.lastRow; ++r) {
        for (int c = info.blocked.firstCol; c <= info.blocked.lastCol; ++c) {
            solver.grid[r * info.cols + c] = -1;
        }
    }
    for (int p = 0; p < set.count; ++p) {
        solver.pieces.push_back(AllOrientations(set.pieces[p], set.allowMirror));
    }
    solver.used.assign(set.count, false);
    solver.Solve();
    return solver.classes;
}

Grid GridOfSnapshot(const CFondixEngine& engine, const std::uint8_t* snapshot) {
    Grid grid(engine.Rows * engine.Cols);
    for (int r = 0; r < engine.Rows; ++r) {
        for (int c = 0; c < engine.Cols; ++c) {
            const std::uint8_t code = snapshot[engine.BoardIndex(r, c)];
            // Codes below MaxPieces are slots, whose order depends on the seed. Mapping them to
            // piece numbers makes runs with different seeds comparable, and any other code becomes
            // -1.
            grid[r * engine.Cols + c] = code < MaxPieces ? engine.SlotPiece[code] : -1;
        }
    }
    return grid;
}

} // namespace fondix::testing
