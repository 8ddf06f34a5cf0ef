#pragma once

#include "bounded_array.h"
#include "color_ref.h"
#include "rect.h"
#include "wnd.h"

#include <cstdint>

namespace fondix {

// A grid of coloured cells that scales to its window. It knows nothing of puzzles: the owner
// sizes it, writes each cell's colour and flags by index (column by column: column c, row r is
// c * GridRows + r) and then repaints it.
class CClrGrid : public platform::CWnd {
public:
    static constexpr std::uint32_t GridFlagVisible = 1; // clear: painted flat in the face colour
    static constexpr std::uint32_t GridFlagVacant = 2;  // sunken and hatched instead of raised
    static constexpr std::uint32_t GridFlagSlash = 4;   // an etched diagonal stroke on top

    static constexpr platform::COLORREF NewCellColor = 0xFFFFFF;
    static constexpr std::uint32_t NewCellFlags = GridFlagVisible;
    // The cells' storage is taken once, for this many cells: painting never allocates.
    static constexpr int MaxGridCells = 4096;

    // One visible, raised, white cell.
    CClrGrid();

    // Changes the size in cells. Entries keep their values by index (not by column and row);
    // entries added at the end are new cells. Does not repaint. A side below 1, or more than
    // MaxGridCells cells, is refused and leaves the grid as it is.
    void SetGridSize(int cols, int rows);

    // The cell's rectangle in client coordinates: cell sizes in double precision from the
    // current client size, edges rounded, so neighbours share their border.
    platform::CRect GetCellRect(int col, int row) const;

    int GridCols = 1;
    int GridRows = 1;
    // By index; an index outside the grid reads as a new cell's entry and takes no writes.
    platform::CBoundedArray<platform::COLORREF> CellColors{MaxGridCells};
    platform::CBoundedArray<std::uint32_t> CellFlags{MaxGridCells};

    // Work of the painting, for those who watch it (tests): paints handled and cells drawn in
    // the last of them.
    struct PaintStats {
        int paints = 0;
        int cellsDrawnLastPaint = 0;
    };
    const PaintStats& Stats() const { return Painted; }

protected:
    bool OnPaint(const QRect& paintRect) override;

private:
    PaintStats Painted;
};

} // namespace fondix
