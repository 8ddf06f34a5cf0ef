#include "filling_check.h"

namespace fondix::packing {

std::string FillingProblem(const PackingModel& model, const Filling& filling) {
    std::vector<int> copies(static_cast<std::size_t>(model.KindCount()), 0);
    std::vector<bool> covered(static_cast<std::size_t>(model.CellCount()), false);
    for (const PlacedPiece& piece : filling) {
        if (piece.kind < 0 || piece.kind >= model.KindCount() || piece.anchor < 0 ||
            piece.anchor >= model.CellCount() || piece.orientation < 0 ||
            piece.orientation >= static_cast<int>(model.Kind(piece.kind).orientations.size()) ||
            !model.LiesOnBoard(piece.kind, piece.orientation, piece.anchor)) {
            return "a piece lies off the board";
        }
        ++copies[static_cast<std::size_t>(piece.kind)];
        for (const int cell : model.PlacementCells(piece.kind, piece.orientation, piece.anchor)) {
            if (covered[static_cast<std::size_t>(cell)]) {
                return "two pieces cover one cell";
            }
            covered[static_cast<std::size_t>(cell)] = true;
        }
    }
    for (int cell = 0; cell < model.CellCount(); ++cell) {
        if (model.IsFill(cell) && !covered[static_cast<std::size_t>(cell)]) {
            return "a cell is left empty";
        }
    }
    for (int kind = 0; kind < model.KindCount(); ++kind) {
        const PieceKind& piece = model.Kind(kind);
        const int used = copies[static_cast<std::size_t>(kind)];
        if (used < piece.minCopies ||
            (piece.maxCopies != UnlimitedCopies && used > piece.maxCopies)) {
            return "piece '" + piece.name + "' is used " + std::to_string(used) + " times";
        }
    }
    return {};
}

} // namespace fondix::packing
