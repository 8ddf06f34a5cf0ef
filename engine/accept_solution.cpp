#include "fondix_engine.h"

#include <cstring>
#include <span>

namespace fondix {

namespace {

// Compares cell pairs in scan order; true when the first differing pair has the smaller value
// first, false when every pair is equal (the board equals its image) or the larger comes first.
template <typename Pairs>
bool FirstDifferenceIsSmaller(const std::uint8_t* board, Pairs&& pairs) {
    bool smaller = false;
    pairs([&](int a, int b) {
        const auto x = static_cast<std::int8_t>(board[a]);
        const auto y = static_cast<std::int8_t>(board[b]);
        if (x == y) {
            return false;
        }
        smaller = x < y;
        return true;
    });
    return smaller;
}

// The images of a board under which a solution's class is closed.
enum class BoardImage {
    TopBottomMirror,
    LeftRightMirror,
    QuarterTurn,
    QuarterTurnBack,
    SecondDiagonalMirror,
    MainDiagonalMirror,
};

constexpr BoardImage RectangleImages[] = {BoardImage::TopBottomMirror, BoardImage::LeftRightMirror};
constexpr BoardImage SquareImages[] = {
    BoardImage::TopBottomMirror, BoardImage::LeftRightMirror,      BoardImage::QuarterTurn,
    BoardImage::QuarterTurnBack, BoardImage::SecondDiagonalMirror, BoardImage::MainDiagonalMirror,
};

struct Cell {
    int c, r;
};

// The cell whose piece the image puts on cell (c, r) of a board of cols x rows; the turns and
// the diagonals only on a square. Walls stay where they are: every board's walls are symmetric.
Cell SourceCell(BoardImage image, int c, int r, int cols, int rows) {
    const int n = rows; // the side of a square board
    switch (image) {
    case BoardImage::TopBottomMirror:
        return {c, rows - 1 - r};
    case BoardImage::LeftRightMirror:
        return {cols - 1 - c, r};
    case BoardImage::QuarterTurn:
        return {n - 1 - r, c};
    case BoardImage::QuarterTurnBack:
        return {r, n - 1 - c};
    case BoardImage::SecondDiagonalMirror:
        return {n - 1 - r, n - 1 - c};
    case BoardImage::MainDiagonalMirror:
        break;
    }
    return {r, c};
}

} // namespace

bool CFondixEngine::AcceptSolution() {
    // The plus pentomino, the restricted piece, has its first cell on its middle row and its
    // middle column one to the right.
    const int plusAnchor = AllowedAnchors[AllowedAnchorCursor];
    switch (PuzzleMode) {
    case PuzzleMilk5x12:
    case PuzzleMilk3x20: {
        if (RowOf(plusAnchor) != Rows / 2) {
            return true;
        }
        // The plus lies on the middle row: keep the smaller of the board and its top-bottom
        // mirror image.
        return FirstDifferenceIsSmaller(Board, [this](auto&& differs) {
            for (int k = 0; k < Cols; ++k) {
                for (int j = 0; j < Rows / 2; ++j) {
                    if (differs(BoardIndex(j, k), BoardIndex(Rows - 1 - j, k))) {
                        return;
                    }
                }
            }
        });
    }
    case PuzzleMilk4x15: {
        if (ColumnOf(plusAnchor) + 1 != Cols / 2) {
            return true;
        }
        // The plus lies on the middle column: keep the smaller of the board and its left-right
        // mirror image.
        return FirstDifferenceIsSmaller(Board, [this](auto&& differs) {
            for (int k = 0; k < Cols / 2; ++k) {
                for (int y = 0; y < Rows; ++y) {
                    if (differs(BoardIndex(y, k), BoardIndex(y, Cols - 1 - k))) {
                        return;
                    }
                }
            }
        });
    }
    case PuzzleMilk8x8:
        return FirstDifferenceIsSmaller(Board, [this](auto&& differs) {
            for (int x = 0; x < Cols; ++x) {
                for (int y = 0; y < Rows; ++y) {
                    if (differs(BoardIndex(y, x), BoardIndex(x, y))) {
                        return;
                    }
                }
            }
        });
    case PuzzleWhite5x8:
    case PuzzleWhite7x7:
        return AcceptAgainstStored();
    default:
        return true;
    }
}

bool CFondixEngine::AcceptAgainstStored() {
    const int stored = StoredSolutionCount();
    if (StoredIndex.Count() != stored) {
        // The store changed behind the index's back (a fresh run of another size): rebuild.
        StoredIndex.Clear();
        for (int k = 0; k < stored; ++k) {
            StoredIndex.Insert(SolutionStore, BoardSize, k);
        }
    }
    if (stored == 0) {
        return true;
    }

    // The half turn never shows up (one slot keeps only two orientations): a rectangle's other
    // images are its two mirrors, a square's also its two quarter turns and two diagonals.
    using Images = std::span<const BoardImage>;
    const Images images =
        PuzzleMode == PuzzleWhite7x7 ? Images(SquareImages) : Images(RectangleImages);
    std::uint8_t image[BoardBytes];
    for (const BoardImage kind : images) {
        std::memcpy(image, Board, BoardSize);
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                const auto [sc, sr] = SourceCell(kind, c, r, Cols, Rows);
                image[BoardIndex(r, c)] = Board[BoardIndex(sr, sc)];
            }
        }
        if (StoredIndex.Contains(image, SolutionStore, BoardSize)) {
            return false;
        }
    }
    return true;
}

} // namespace fondix
