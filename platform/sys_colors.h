#pragma once

#include <QColor>
#include <QPalette>

namespace fondix::platform {

// The system colours of three-dimensional elements, taken from the palette of the widget style.
enum class SysColor {
    BtnFace,      // face of buttons and dialogs
    BtnShadow,    // shadowed edge
    BtnHighlight, // lit edge
    Light3D,      // outer lit edge of a raised element
    DarkShadow3D, // outer shadowed edge of a raised element
};

QColor GetSysColor(SysColor which, const QPalette& palette);

} // namespace fondix::platform
