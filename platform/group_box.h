#pragma once

#include "linked_widget.h"
#include "rect.h"

#include <QGroupBox>

namespace fondix::platform {

// A group box drawn as the dialog layouts expect it: an etched frame, two pixels wide, whose top
// line runs through the middle of the title, and the title near the left on the face colour.
// (Qt's styles draw the title above the frame, which lowers the frame by a whole line.) Nothing
// is filled inside: the dialog shows through.
class GroupBoxWidget : public LinkedWidget<QGroupBox> {
public:
    using LinkedWidget<QGroupBox>::LinkedWidget;

    // Pixels from the frame's left edge to the title's background.
    static constexpr int TitleIndent = 8;
    // Face colour on each side of the title, between it and the interrupted line.
    static constexpr int TitlePadding = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The outer edges of the frame that GroupBoxWidget draws, in the box's own coordinates: the
// whole box less the upper half of the title's line height. The frame's two lines lie just
// inside it.
CRect GroupBoxFrameRect(const QWidget* box);

} // namespace fondix::platform
