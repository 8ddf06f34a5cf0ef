#include "brute_force_tilings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace fondix::packing::testing {

namespace {

using Cell = std::pair<int, int>; // row, column
using Cells = std::vector<Cell>;
using Solution = std::vector<std::pair<int, Cells>>; // (kind, cells), sorted

// The eight symmetries of the square as matrices acting on (row, column).
constexpr std::array<std::array<int, 4>, 8> Matrices = {{
    {1, 0, 0, 1},
    {0, 1, -1, 0},
    {-1, 0, 0, -1},
    {0, -1, 1, 0},
    {-1, 0, 0, 1},
    {1, 0, 0, -1},
    {0, 1, 1, 0},
    {0, -1, -1, 0},
}};

Cell Transform(int t, Cell cell) {
    const auto& m = Matrices[t];
    return {m[0] * cell.first + m[1] * cell.second, m[2] * cell.first + m[3] * cell.second};
}

Cells Normalised(Cells cells) {
    int minRow = INT_MAX;
    int minCol = INT_MAX;
    for (const Cell& cell : cells) {
        minRow = std::min(minRow, cell.first);
        minCol = std::min(minCol, cell.second);
    }
    for (Cell& cell : cells) {
        cell.first -= minRow;
        cell.second -= minCol;
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::set<Cells> ShapesOf(const PieceSpec& piece) {
    Cells drawn;
    for (const GridCell& cell : piece.cells) {
        drawn.push_back({cell.row, cell.col});
    }
    std::set<Cells> shapes;
    for (int t = 0; t < 8; ++t) {
        const bool reflection = t >= 4;
        if (piece.motion == PieceMotion::Fixed && t != 0) {
            continue;
        }
        if (piece.motion == PieceMotion::OneSided && reflection) {
            continue;
        }
        Cells turned;
        for (const Cell& cell : drawn) {
            turned.push_back(Transform(t, cell));
        }
        shapes.insert(Normalised(turned));
    }
    return shapes;
}

class Enumerator {
public:
    explicit Enumerator(const PuzzleSpec& puzzle) : puzzle_(puzzle) {
        for (int r = 0; r < puzzle.board.rows; ++r) {
            for (int c = 0; c < puzzle.board.cols; ++c) {
                if (puzzle.board.At(r, c) == BoardCell::Fill) {
                    free_.insert({r, c});
                }
            }
        }
        for (const PieceSpec& piece : puzzle.pieces) {
            shapes_.push_back(ShapesOf(piece));
            left_.push_back(piece.maxCopies == UnlimitedCopies ? INT_MAX : piece.maxCopies);
            used_.push_back(0);
        }
    }

    std::vector<Solution> All() {
        Recurse();
        return solutions_;
    }

private:
    void Recurse() {
        if (free_.empty()) {
            for (std::size_t k = 0; k < used_.size(); ++k) {
                if (used_[k] < puzzle_.pieces[k].minCopies) {
                    return;
                }
            }
            Solution solution = current_;
            std::sort(solution.begin(), solution.end());
            solutions_.push_back(solution);
            return;
        }
        // The first free cell in reading order is the first cell of the piece covering it.
        const Cell target = *free_.begin();
        for (std::size_t k = 0; k < shapes_.size(); ++k) {
            if (left_[k] == 0) {
                continue;
            }
            for (const Cells& shape : shapes_[k]) {
                Cells placed;
                bool fits = true;
                for (const Cell& cell : shape) {
                    const Cell at{target.first + cell.first - shape[0].first,
                                  target.second + cell.second - shape[0].second};
                    if (free_.count(at) == 0) {
                        fits = false;
                        break;
                    }
                    placed.push_back(at);
                }
                if (!fits) {
                    continue;
                }
                for (const Cell& cell : placed) {
                    free_.erase(cell);
                }
                --left_[k];
                ++used_[k];
                current_.push_back({static_cast<int>(k), placed});
                Recurse();
                current_.pop_back();
                ++left_[k];
                --used_[k];
                for (const Cell& cell : placed) {
                    free_.insert(cell);
                }
            }
        }
    }

    const PuzzleSpec& puzzle_;
    std::set<Cell> free_;
    std::vector<std::set<Cells>> shapes_;
    std::vector<int> left_;
    std::vector<int> used_;
    Solution current_;
    std::vector<Solution> solutions_;
};

// A symmetry of the puzzle: a transform of the board's bounding box and what it does to kinds.
struct BoardMove {
    int transform;
    std::vector<int> kindImage;
};

std::vector<BoardMove> PuzzleMoves(const PuzzleSpec& puzzle, Cell& origin, Cell& extent) {
    Cells fill;
    for (int r = 0; r < puzzle.board.rows; ++r) {
        for (int c = 0; c < puzzle.board.cols; ++c) {
            if (puzzle.board.At(r, c) == BoardCell::Fill) {
                fill.push_back({r, c});
            }
        }
    }
    origin = {INT_MAX, INT_MAX};
    extent = {0, 0};
    for (const Cell& cell : fill) {
        origin.first = std::min(origin.first, cell.first);
        origin.second = std::min(origin.second, cell.second);
    }
    for (const Cell& cell : fill) {
        extent.first = std::max(extent.first, cell.first - origin.first);
        extent.second = std::max(extent.second, cell.second - origin.second);
    }
    const Cells board = Normalised(fill);
    std::vector<std::set<Cells>> kindShapes;
    for (const PieceSpec& piece : puzzle.pieces) {
        kindShapes.push_back(ShapesOf(piece));
    }
    std::vector<BoardMove> moves;
    for (int t = 0; t < 8; ++t) {
        Cells turned;
        for (const Cell& cell : board) {
            turned.push_back(Transform(t, cell));
        }
        if (Normalised(turned) != board) {
            continue;
        }
        BoardMove move{t, {}};
        std::vector<bool> taken(puzzle.pieces.size(), false);
        bool ok = true;
        for (std::size_t k = 0; k < puzzle.pieces.size() && ok; ++k) {
            std::set<Cells> images;
            for (const Cells& shape : kindShapes[k]) {
                Cells image;
                for (const Cell& cell : shape) {
                    image.push_back(Transform(t, cell));
                }
                images.insert(Normalised(image));
            }
            int chosen = -1;
            for (std::size_t j = 0; j <= puzzle.pieces.size() && chosen < 0; ++j) {
                // Itself first, then the others in order.
                const std::size_t other = j == 0 ? k : j - 1;
                if (other >= puzzle.pieces.size() || taken[other]) {
                    continue;
                }
                if (kindShapes[other] == images &&
                    puzzle.pieces[other].minCopies == puzzle.pieces[k].minCopies &&
                    puzzle.pieces[other].maxCopies == puzzle.pieces[k].maxCopies) {
                    chosen = static_cast<int>(other);
                }
            }
            if (chosen < 0) {
                ok = false;
            } else {
                taken[chosen] = true;
                move.kindImage.push_back(chosen);
            }
        }
        if (ok) {
            moves.push_back(move);
        }
    }
    return moves;
}

Solution Image(const Solution& solution, const BoardMove& move, Cell origin, Cell extent) {
    // The transform of the bounding box, moved back onto the box.
    int shiftRow = INT_MAX;
    int shiftCol = INT_MAX;
    for (const Cell& corner : {Cell{0, 0}, Cell{extent.first, 0}, Cell{0, extent.second},
                               Cell{extent.first, extent.second}}) {
        const Cell image = Transform(move.transform, corner);
        shiftRow = std::min(shiftRow, image.first);
        shiftCol = std::min(shiftCol, image.second);
    }
    Solution image;
    for (const auto& [kind, cells] : solution) {
        Cells moved;
        for (const Cell& cell : cells) {
            const Cell turned =
                Transform(move.transform, {cell.first - origin.first, cell.second - origin.second});
            moved.push_back(
                {turned.first - shiftRow + origin.first, turned.second - shiftCol + origin.second});
        }
        std::sort(moved.begin(), moved.end());
        image.push_back({move.kindImage[kind], moved});
    }
    std::sort(image.begin(), image.end());
    return image;
}

} // namespace

BruteForceCounts CountByBruteForce(const PuzzleSpec& puzzle) {
    const std::vector<Solution> solutions = Enumerator(puzzle).All();
    Cell origin;
    Cell extent;
    const std::vector<BoardMove> moves = PuzzleMoves(puzzle, origin, extent);
    std::set<Solution> classes;
    std::uint64_t ownImages = 0;
    for (const Solution& solution : solutions) {
        Solution least = solution;
        bool kept = false;
        for (const BoardMove& move : moves) {
            const Solution image = Image(solution, move, origin, extent);
            least = std::min(least, image);
            kept = kept || (move.transform != 0 && image == solution);
        }
        classes.insert(least);
        ownImages += kept;
    }
    return {solutions.size(), classes.size(), ownImages};
}

} // namespace fondix::packing::testing
