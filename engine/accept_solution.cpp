#include "fondix_engine.h"

#include <cstring>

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

} // namespace

bool CFondixEngine::AcceptSolution() {
    const int plus = AllowedAnchors[AllowedAnchorCursor];
    switch (PuzzleMode) {
    case 1:
    case 3: {
        if (plus % (Rows + 1) != Rows / 2) {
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
    case 2: {
        if (plus / (Rows + 1) - 1 != Cols / 2 - 1) {
            return true;
        }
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
    case 4:
        return FirstDifferenceIsSmaller(Board, [this](auto&& differs) {
            for (int x = 0; x < Cols; ++x) {
                for (int y = 0; y < Rows; ++y) {
                    if (differs(BoardIndex(y, x), BoardIndex(x, y))) {
                        return;
                    }
                }
            }
        });
    case 6:
    case 7:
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

    const int n = Rows; // the square board's side; only used in mode 7
    // Each image takes cell (c, r) from another cell; walls stay where they are.
    auto sourceOf = [&](int image, int c, int r, int& sc, int& sr) {
        switch (image) {
        case 0:
            sc = c, sr = Rows - 1 - r;
            break; // top-bottom mirror
        case 1:
            sc = Cols - 1 - c, sr = r;
            break; // left-right mirror
        case 2:
            sc = n - 1 - r, sr = c;
            break; // quarter turn
        case 3:
            sc = r, sr = n - 1 - c;
            break; // quarter turn the other way
        case 4:
            sc = n - 1 - r, sr = n - 1 - c;
            break; // second diagonal
        default:
            sc = r, sr = c;
            break; // main diagonal
        }
    };
    const int imageCount = PuzzleMode == 7 ? 6 : 2;
    std::uint8_t image[BoardBytes];
    for (int m = 0; m < imageCount; ++m) {
        std::memcpy(image, Board, BoardSize);
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                int sc = 0;
                int sr = 0;
                sourceOf(m, c, r, sc, sr);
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
