#include "packing_picture.h"

#include <algorithm>

namespace fondix::run {

SolutionPicture PackingPicture(const packing::PackingModel& model,
                               const packing::Filling& filling) {
    const packing::BoardSpec& board = model.Puzzle().board;
    SolutionPicture picture;
    picture.rows = board.rows;
    picture.cols = board.cols;
    picture.cells.resize(board.cells.size());
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        picture.cells[i] =
            board.cells[i] == packing::BoardCell::Blocked ? PictureBlocked : PictureOutside;
    }
    for (const packing::PlacedPiece& placed : filling) {
        PicturePiece piece;
        piece.name = model.Kind(placed.kind).name;
        piece.colour = placed.kind;
        piece.orientation = placed.orientation;
        for (const int cell :
             model.PlacementCells(placed.kind, placed.orientation, placed.anchor)) {
            const packing::GridCell at = model.PuzzleCell(cell);
            piece.cells.push_back({at.row, at.col});
        }
        std::sort(piece.cells.begin(), piece.cells.end());
        picture.pieces.push_back(std::move(piece));
    }
    std::stable_sort(picture.pieces.begin(), picture.pieces.end(),
                     [](const PicturePiece& a, const PicturePiece& b) {
                         return a.colour != b.colour ? a.colour < b.colour : a.cells < b.cells;
                     });
    for (std::size_t p = 0; p < picture.pieces.size(); ++p) {
        for (const auto& [row, col] : picture.pieces[p].cells) {
            picture.cells[static_cast<std::size_t>(row) * picture.cols + col] = static_cast<int>(p);
        }
    }
    return picture;
}

} // namespace fondix::run
