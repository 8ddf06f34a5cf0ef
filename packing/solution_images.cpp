#include "solution_images.h"

#include <algorithm>

namespace fondix::packing {

namespace {

bool ByFirstCell(const PlacedPiece& a, const PlacedPiece& b) {
    return a.anchor < b.anchor;
}

bool SameFilling(const Filling& a, const Filling& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const PlacedPiece& x, const PlacedPiece& y) {
            return x.kind == y.kind && x.orientation == y.orientation && x.anchor == y.anchor;
        });
}

// The piece of a kind that covers exactly these cells (ascending): its first cell is the anchor.
PlacedPiece PieceOn(const PackingModel& model, int kind, const std::vector<int>& cells) {
    const int anchor = cells.front();
    const int orientations = static_cast<int>(model.Kind(kind).orientations.size());
    for (int o = 0; o < orientations; ++o) {
        if (model.LiesOnBoard(kind, o, anchor) && model.PlacementCells(kind, o, anchor) == cells) {
            return {kind, o, anchor};
        }
    }
    return {kind, -1, anchor}; // not an image of a piece of this puzzle
}

} // namespace

std::vector<Filling> ClassOf(const PackingModel& model, const Filling& solution) {
    std::vector<Filling> images{solution};
    Filling sortedOwn = solution;
    std::sort(sortedOwn.begin(), sortedOwn.end(), ByFirstCell);
    std::vector<Filling> seen{sortedOwn};
    for (std::size_t g = 1; g < model.Group().size(); ++g) {
        const Symmetry& symmetry = model.Group()[g];
        Filling image;
        for (const PlacedPiece& piece : solution) {
            std::vector<int> cells;
            for (const int cell :
                 model.PlacementCells(piece.kind, piece.orientation, piece.anchor)) {
                cells.push_back(symmetry.cellMap[cell]);
            }
            std::sort(cells.begin(), cells.end());
            image.push_back(PieceOn(model, symmetry.kindMap[piece.kind], cells));
        }
        std::sort(image.begin(), image.end(), ByFirstCell);
        const bool known = std::any_of(seen.begin(), seen.end(), [&](const Filling& other) {
            return SameFilling(other, image);
        });
        if (!known) {
            seen.push_back(image);
            images.push_back(image);
        }
    }
    return images;
}

} // namespace fondix::packing
