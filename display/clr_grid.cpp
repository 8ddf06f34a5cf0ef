/*
 * Keeps the cell arrays in step with the grid's size and paints the cells that a repaint touches.
 * SetGridSize resizes both arrays together and fills the entries it adds; OnPaint then takes each
 * cell's place from GetCellRect, worked out afresh from the client area, and its look from
 * CellFlags and CellColors.
 */
#include "clr_grid.h"

#include "edge_painting.h"
#include "sys_colors.h"

#include <QPainter>
#include <QWidget>

namespace fondix {

using platform::CRect;
using platform::SysColor;

namespace {

// Rounds a non-negative coordinate, a half going up.
int RoundEdge(double value) {
    return static_cast<int>(value + 0.5);
}

} // namespace

CClrGrid::CClrGrid() {
    CellColors.SetSize(1);
    CellFlags.SetSize(1);
    CellColors[0] = NewCellColor;
    CellFlags[0] = NewCellFlags;
}

void CClrGrid::SetGridSize(int cols, int rows) {
    // The limit is tested by division because cols * rows could overflow; rows < 1 is ruled out
    // first, so the divisor is never zero. With 64 rows, 64 columns pass and 65 are refused.
    if ((cols == GridCols && rows == GridRows) || cols < 1 || rows < 1 ||
        cols > MaxGridCells / rows) {
        return;
    }
    const int oldCount = GridCols * GridRows;
    GridCols = cols;
    GridRows = rows;
    const int newCount = cols * rows;
    CellColors.SetSize(newCount);
    CellFlags.SetSize(newCount);
    // Runs only when the grid grows: from 6 to 12 cells it fills entries 6 to 11.
    for (int i = oldCount; i < newCount; ++i) {
        CellColors[i] = NewCellColor;
        CellFlags[i] = NewCellFlags;
    }
}

CRect CClrGrid::GetCellRect(int col, int row) const {
    const CRect client = GetClientRect();
    // A cell's right edge comes from the same product as the next cell's left edge, so no gap can
    // appear: three columns in 100 pixels have edges 0, 33, 67 and 100.
    const double w = static_cast<double>(client.Width()) / GridCols;
    const double h = static_cast<double>(client.Height()) / GridRows;
    return {RoundEdge(col * w), RoundEdge(row * h), RoundEdge((col + 1) * w),
            RoundEdge((row + 1) * h)};
}

bool CClrGrid::OnPaint(const QRect& paintRect) {
    QWidget* window = Widget();
    QPainter painter(window);
    const QPalette& palette = window->palette();
    const QColor face = platform::GetSysColor(SysColor::BtnFace, palette);
    const QColor shadow = platform::GetSysColor(SysColor::BtnShadow, palette);
    const QColor highlight = platform::GetSysColor(SysColor::BtnHighlight, palette);
    const CRect paint = CRect::FromQRect(paintRect);

    int drawn = 0;
    for (int col = 0; col < GridCols; ++col) {
        for (int row = 0; row < GridRows; ++row) {
            CRect r = GetCellRect(col, row);
            if (!r.Intersects(paint)) {
                continue;
            }
            // Hidden cells count as drawn too, since they are filled below.
            ++drawn;
            const int index = col * GridRows + row;
            const std::uint32_t flags = CellFlags[index];
            if ((flags & GridFlagVisible) == 0) {
                painter.fillRect(r.ToQRect(), face);
                continue;
            }
            const bool vacant = (flags & GridFlagVacant) != 0;
            platform::DrawEdge(painter, r,
                               vacant ? platform::EdgeKind::SunkenOuter
                                      : platform::EdgeKind::RaisedOuter,
                               palette);
            // One pixel in on each side, to keep the edge just drawn. A cell two pixels wide has
            // nothing left to fill.
            r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            if (vacant) {
                platform::FillCrossHatch(painter, r, shadow, face);
            } else if (!r.IsEmpty()) {
                painter.fillRect(r.ToQRect(), platform::ToQColor(CellColors[index]));
            }
            // Last, because the fill would cover the stroke. The light line lies one pixel right
            // of the dark one, which gives the etched look.
            if ((flags & GridFlagSlash) != 0) {
                platform::DrawLineWithoutEnd(painter, {r.right - 2, r.top}, {r.left, r.bottom - 2},
                                             shadow);
                platform::DrawLineWithoutEnd(painter, {r.right - 1, r.top},
                                             {r.left + 1, r.bottom - 2}, highlight);
            }
        }
    }
    ++Painted.paints;
    Painted.cellsDrawnLastPaint = drawn;
    return true;
}

} // namespace fondix
