#pragma once

#include "color_ref.h"
#include "static_control.h"

#include <QColor>
#include <QCursor>
#include <QFont>

#include <optional>

namespace fondix::about {

// A static text turned into a hyperlink: blue underlined text and a hand cursor, violet while
// the pointer is over it; a click opens the text with the desktop's handler, as a mail address
// when it holds no colon. Attach it to a notifying static control with SubclassDlgItem.
//
// The colour cycle: blue until the pointer enters, then violet with the mouse captured; blue
// again when the pointer leaves with the button up, or when the button is released outside.
// While the button is held the capture and the violet stay even outside, so that releasing back
// inside still opens the link. After a click inside the capture is released and the colour
// stays violet while the pointer remains over the control.
class CLinkStatic : public platform::CStatic {
public:
    static constexpr platform::COLORREF NormalColour = platform::Rgb(0, 0, 255);
    static constexpr platform::COLORREF HoverColour = platform::Rgb(128, 0, 255);

    CLinkStatic();

    platform::COLORREF LinkColour() const { return Colour; }
    bool IsPressed() const { return Pressed; }

protected:
    // Draws the text in the link colour and the underlined font on the button face.
    bool OnPaint(const QRect& paintRect) override;
    bool OnMouseMove(const QPoint& point) override;
    bool OnLButtonDown(const QPoint& point) override;
    bool OnLButtonUp(const QPoint& point) override;

private:
    // The hand cursor and the underlined font, given to the control once.
    void EnsureLinkLook();
    void SetLinkColour(platform::COLORREF colour);
    bool IsInside(const QPoint& point) const;

    bool Pressed = false;
    std::optional<QCursor> HandCursor;
    std::optional<QFont> UnderlinedFont;
    platform::COLORREF Colour = NormalColour;
    QColor Background;
};

} // namespace fondix::about
