#include "packing_picture.h"

#include <algorithm>

namespace fondix::run {

PackingPainter::PackingPainter(const packing::PackingModel& model) : model_(model) {
    const packing::BoardSpec& board = model.Puzzle().board;
    picture_.rows = board.rows;
    picture_.cols = board.cols;
    for (int kind = 0; kind < model.KindCount(); ++kind) {
        picture_.names.push_back(model.Kind(kind).name);
    }
    emptyCells_.resize(board.cells.size());
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        emptyCells_[i] =
            board.cells[i] == packing::BoardCell::Blocked ? PictureBlocked : PictureOutside;
    }
    for (int cell = 0; cell < model.CellCount(); ++cell) {
        const packing::GridCell grid = model.PuzzleCell(cell);
        pictureCell_.push_back(static_cast<std::size_t>(grid.row) * board.cols + grid.col);
    }
    shapes_.resize(static_cast<std::size_t>(model.KindCount()) * packing::MaxOrientations);
    for (int kind = 0; kind < model.KindCount(); ++kind) {
        const std::vector<packing::Orientation>& orientations = model.Kind(kind).orientations;
        for (std::size_t o = 0; o < orientations.size(); ++o) {
            shapes_[static_cast<std::size_t>(kind) * packing::MaxOrientations + o] = {
                orientations[o].offsets.data(), orientations[o].offsets.size()};
        }
    }
    // A filling never has more pieces than cells.
    rank_.assign(static_cast<std::size_t>(model.CellCount()), -1);
    firstCell_.resize(static_cast<std::size_t>(model.CellCount()));
    kindStart_.assign(static_cast<std::size_t>(model.KindCount()) + 1, 0);
}

const SolutionPicture& PackingPainter::Draw(const packing::Filling& filling) {
    // Each cell first holds the index of its piece in the filling; each piece's cells get their
    // place in pieceCells, in the filling's order.
    picture_.cells = emptyCells_;
    std::fill(kindStart_.begin(), kindStart_.end(), 0);
    std::size_t cellTotal = 0;
    int* cells = picture_.cells.data();
    for (std::size_t p = 0; p < filling.size(); ++p) {
        const packing::PlacedPiece& placed = filling[p];
        const Shape shape =
            shapes_[static_cast<std::size_t>(placed.kind) * packing::MaxOrientations +
                    static_cast<std::size_t>(placed.orientation)];
        firstCell_[p] = cellTotal;
        cellTotal += shape.size;
        ++kindStart_[static_cast<std::size_t>(placed.kind) + 1];
        for (std::size_t c = 0; c < shape.size; ++c) {
            cells[pictureCell_[static_cast<std::size_t>(placed.anchor + shape.offsets[c])]] =
                static_cast<int>(p);
        }
    }
    for (std::size_t k = 1; k < kindStart_.size(); ++k) {
        kindStart_[k] += kindStart_[k - 1];
    }
    // The pieces' order: by kind, then by first cell in reading order, which is the order in
    // which a scan of the rows meets them. The same scan lists each piece's cells in reading
    // order and puts the pieces' places in the picture on the board.
    picture_.pieces.resize(filling.size());
    picture_.pieceCells.resize(cellTotal);
    for (int row = 0; row < picture_.rows; ++row) {
        int* cell = picture_.cells.data() + static_cast<std::size_t>(row) * picture_.cols;
        for (int col = 0; col < picture_.cols; ++col) {
            const int p = cell[col];
            if (p < 0) {
                continue;
            }
            int& position = rank_[static_cast<std::size_t>(p)];
            if (position < 0) {
                const packing::PlacedPiece& placed = filling[static_cast<std::size_t>(p)];
                position = kindStart_[static_cast<std::size_t>(placed.kind)]++;
                PicturePiece& piece = picture_.pieces[static_cast<std::size_t>(position)];
                piece.name = placed.kind;
                piece.colour = placed.kind;
                piece.orientation = placed.orientation;
                piece.firstCell = firstCell_[static_cast<std::size_t>(p)];
                piece.cellCount = 0;
            }
            PicturePiece& piece = picture_.pieces[static_cast<std::size_t>(position)];
            picture_.pieceCells[piece.firstCell + piece.cellCount++] = {row, col};
            cell[col] = position;
        }
    }
    for (std::size_t p = 0; p < filling.size(); ++p) {
        rank_[p] = -1;
    }
    return picture_;
}

SolutionPicture PackingPicture(const packing::PackingModel& model,
                               const packing::Filling& filling) {
    PackingPainter painter(model);
    return painter.Draw(filling);
}

} // namespace fondix::run
