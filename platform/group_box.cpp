/*
 * Paints the whole group box itself, without calling QGroupBox's own painting. The frame comes
 * first and the title's background is then laid over its top line, so that order makes the gap.
 */
#include "group_box.h"

#include "sys_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace fondix::platform {

namespace {

// A one-pixel outline just inside r.
void Outline(QPainter& painter, const CRect& r, const QColor& color) {
    painter.fillRect(r.left, r.top, r.Width(), 1, color);
    painter.fillRect(r.left, r.bottom - 1, r.Width(), 1, color);
    painter.fillRect(r.left, r.top, 1, r.Height(), color);
    painter.fillRect(r.right - 1, r.top, 1, r.Height(), color);
}

} // namespace

CRect GroupBoxFrameRect(const QWidget* box) {
    // With a line height of 16 the frame starts at y = 8, the middle of a title drawn from 0 to
    // 16.
    const int top = QFontMetrics(box->font()).height() / 2;
    return {0, top, box->width(), box->height()};
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    const CRect frame = GroupBoxFrameRect(this);
    // Each outline is one pixel smaller than the frame, so a smaller frame would leave it no width
    // or height.
    if (frame.Width() >= 2 && frame.Height() >= 2) {
        // Etched: a shadow line with a lit one a pixel to the right and below.
        Outline(painter, {frame.left, frame.top, frame.right - 1, frame.bottom - 1},
                GetSysColor(SysColor::BtnShadow, colors));
        Outline(painter, {frame.left + 1, frame.top + 1, frame.right, frame.bottom},
                GetSysColor(SysColor::BtnHighlight, colors));
    }
    if (title().isEmpty()) {
        return;
    }
    const QFontMetrics metrics(font());
    // A title 40 pixels wide gets a background of 44, from x = 8 up to 52.
    const QRect text(frame.left + TitleIndent, 0,
                     metrics.horizontalAdvance(title()) + 2 * TitlePadding, metrics.height());
    painter.fillRect(text, colors.color(QPalette::Window)); // the dialog, behind the title
    painter.setPen(
        colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title());
}

} // namespace fondix::platform
