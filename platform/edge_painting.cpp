/*
 * Paints edges, a hatch and thin lines as filled rectangles, so the painter's pen has no effect on
 * them. The three functions share no state. CRect's right and bottom lie one past the last pixel,
 * hence the "- 1" at the far sides.
 */
#include "edge_painting.h"

#include "sys_colors.h"

#include <QBrush>
#include <QPainter>

#include <cstdlib>

namespace fondix::platform {

void DrawEdge(QPainter& painter, const CRect& r, EdgeKind kind, const QPalette& palette) {
    if (r.Width() <= 0 || r.Height() <= 0) {
        return;
    }
    const bool raised = kind == EdgeKind::RaisedOuter;
    const QColor topLeft = GetSysColor(raised ? SysColor::Light3D : SysColor::BtnShadow, palette);
    const QColor bottomRight =
        GetSysColor(raised ? SysColor::DarkShadow3D : SysColor::BtnHighlight, palette);
    // top and left
    painter.fillRect(r.left, r.top, r.Width() - 1, 1, topLeft);
    painter.fillRect(r.left, r.top, 1, r.Height() - 1, topLeft);
    // bottom and right, corners included
    painter.fillRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
    painter.fillRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
}

void FillCrossHatch(QPainter& painter, const CRect& rect, const QColor& line,
                    const QColor& background) {
    if (rect.IsEmpty()) {
        return;
    }
    painter.save();
    painter.setBrushOrigin(0, 0);
    // Without opaque mode a pattern brush leaves the gaps between its lines unpainted.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(background);
    painter.fillRect(rect.ToQRect(), QBrush(line, Qt::DiagCrossPattern));
    painter.restore();
}

void DrawLineWithoutEnd(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
    // Bresenham's walk; the last point is left out, as a pen's line to a point does.
    int x = from.x(), y = from.y();
    // dy is kept negative, so error weighs both axes in one number. From (0,0) to (3,1): dx 3, dy
    // -1, error 2; the pixels painted are (0,0), (1,0) and (2,1). Equal end points paint nothing.
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        painter.fillRect(x, y, 1, 1, color);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace fondix::platform
