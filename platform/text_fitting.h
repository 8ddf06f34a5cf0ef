#pragma once

#include "dialog_template.h"
#include "rect.h"

#include <QWidget>

#include <vector>

namespace fondix::platform {

// A control of a dialog being built, with its pixel rectangle in the dialog's client area.
struct PlacedControl {
    const ControlTemplate* control;
    QWidget* widget;
    CRect rect;
};

// The width a one-line static text or check box needs to show its whole text in its font.
int NeededTextWidth(const QWidget* widget);

// Widens each one-line static text and check box whose text is wider than the control into the
// free space on its right: up to the nearest control beside it, the edge of a group box around
// it, or the dialog's edge, whichever comes first. A template sized for one font may be too
// narrow for another (the Japanese texts in a font with full-width kana, or a translation); the
// control then grows as far as it can without covering another one.
void WidenClippedTexts(std::vector<PlacedControl>& controls, int clientWidth);

} // namespace fondix::platform
