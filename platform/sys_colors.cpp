/*
 * Maps each system colour to a role of the given palette, so the result follows the widget style.
 */
#include "sys_colors.h"

namespace fondix::platform {

QColor GetSysColor(SysColor which, const QPalette& palette) {
    switch (which) {
    case SysColor::BtnFace:
        return palette.color(QPalette::Button);
    case SysColor::BtnShadow:
        return palette.color(QPalette::Dark);
    case SysColor::BtnHighlight:
        return palette.color(QPalette::Light);
    case SysColor::Light3D:
        return palette.color(QPalette::Midlight);
    case SysColor::DarkShadow3D:
        return palette.color(QPalette::Shadow);
    }
    // Reached only with a value outside the enumeration, for example one made by a cast.
    return palette.color(QPalette::Button);
}

} // namespace fondix::platform
