#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fondix::packing {

// The largest board the general engine takes: a grid of at most MaxBoardSide rows and columns
// with at most MaxBoardCells cells to fill. Larger boards are refused when read.
inline constexpr int MaxBoardSide = 64;
inline constexpr int MaxBoardCells = 1024;
// More piece kinds than cells can never be used; the readers refuse more.
inline constexpr int MaxPieceKinds = MaxBoardCells;
// A copy count that stands for "as many as fit".
inline constexpr int UnlimitedCopies = -1;

// What a cell of the board's grid is.
enum class BoardCell : std::uint8_t {
    Outside, // not part of the board
    Fill,    // a cell the pieces must cover
    Blocked, // part of the board's frame, never covered (drawn, unlike Outside)
};

// How a piece may be moved onto the board, beyond sliding it.
enum class PieceMotion : std::uint8_t {
    Free,     // turned in the plane and turned over
    OneSided, // turned in the plane only
    Fixed,    // neither: placed exactly as drawn
};

struct GridCell {
    int row = 0;
    int col = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// One kind of piece: a polyomino with a name, a number of copies and the moves it allows.
struct PieceSpec {
    std::string name;
    std::vector<GridCell> cells; // as drawn, any position
    int minCopies = 1;
    int maxCopies = 1; // UnlimitedCopies for no limit
    PieceMotion motion = PieceMotion::Free;
    friend bool operator==(const PieceSpec&, const PieceSpec&) = default;
};

// The board's grid, row by row.
struct BoardSpec {
    int rows = 0;
    int cols = 0;
    std::vector<BoardCell> cells; // rows * cols, row-major

    BoardCell At(int row, int col) const {
        return cells[static_cast<std::size_t>(row) * cols + col];
    }
    friend bool operator==(const BoardSpec&, const BoardSpec&) = default;
};

// A packing puzzle as the user describes it: a board and the pieces to fill it with.
struct PuzzleSpec {
    std::string title;
    BoardSpec board;
    std::vector<PieceSpec> pieces;
    friend bool operator==(const PuzzleSpec&, const PuzzleSpec&) = default;
};

} // namespace fondix::packing
