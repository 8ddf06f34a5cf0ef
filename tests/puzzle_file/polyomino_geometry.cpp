#include "polyomino_geometry.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace fondix::puzzle_file::testing {

Cells CellsOf(const std::vector<packing::GridCell>& cells) {
    Cells pairs;
    for (const packing::GridCell& cell : cells) {
        pairs.emplace_back(cell.row, cell.col);
    }
    return pairs;
}

Cells Normalised(Cells cells) {
    int top = INT_MAX;
    int left = INT_MAX;
    for (const auto& [row, col] : cells) {
        top = std::min(top, row);
        left = std::min(left, col);
    }
    for (auto& [row, col] : cells) {
        row -= top;
        col -= left;
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::set<Cells> Orientations(const Cells& cells, packing::PieceMotion motion) {
    std::set<Cells> images{Normalised(cells)};
    if (motion == packing::PieceMotion::Fixed) {
        return images;
    }
    const int mirrors = motion == packing::PieceMotion::Free ? 2 : 1;
    Cells image = cells;
    for (int mirror = 0; mirror < mirrors; ++mirror) {
        for (int turn = 0; turn < 4; ++turn) {
            images.insert(Normalised(image));
            for (auto& [row, col] : image) {
                std::tie(row, col) = std::make_pair(col, -row);
            }
        }
        for (auto& [row, col] : image) {
            col = -col;
        }
    }
    return images;
}

Cells Canonical(const Cells& cells, packing::PieceMotion motion) {
    return *Orientations(cells, motion).begin();
}

std::set<Cells> AllFreePolyominoes(int n) {
    std::set<Cells> shapes{{{0, 0}}};
    for (int size = 2; size <= n; ++size) {
        std::set<Cells> grown;
        for (const Cells& shape : shapes) {
            for (const auto& [row, col] : shape) {
                const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& [dr, dc] : steps) {
                    const std::pair<int, int> next{row + dr, col + dc};
                    if (std::find(shape.begin(), shape.end(), next) != shape.end()) {
                        continue;
                    }
                    Cells bigger = shape;
                    bigger.push_back(next);
                    grown.insert(Canonical(bigger, packing::PieceMotion::Free));
                }
            }
        }
        shapes = std::move(grown);
    }
    return shapes;
}

std::string RowsOf(const Cells& cells) {
    const Cells normal = Normalised(cells);
    int rows = 0;
    int cols = 0;
    for (const auto& [row, col] : normal) {
        rows = std::max(rows, row + 1);
        cols = std::max(cols, col + 1);
    }
    std::string text;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) {
            text += '/';
        }
        for (int col = 0; col < cols; ++col) {
            const bool filled =
                std::find(normal.begin(), normal.end(), std::make_pair(row, col)) != normal.end();
            text += filled ? '#' : '.';
        }
    }
    return text;
}

} // namespace fondix::puzzle_file::testing
