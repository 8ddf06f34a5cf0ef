#pragma once

#include "dialog_template.h"
#include "rect.h"
#include "wnd.h"

#include <QWidget>

#include <memory>

namespace fondix::platform {

// Makes the widget of a template control, with its text, alignment, frame and keyboard focus
// behaviour. Its geometry is set by the caller.
QWidget* CreateControlWidget(const ControlTemplate& control, QWidget* parent);

// The object that stands for a control of this kind in its dialog.
std::unique_ptr<CWnd> CreateControlObject(ControlKind kind);

// The pixel rectangle of a control: the template's rectangle in pixels, except for a drop-down
// list, whose template height is that of the open list and whose window is as high as its
// closed field.
CRect ControlPixelRect(const ControlTemplate& control, const CRect& templatePixels,
                       const QWidget* widget);

} // namespace fondix::platform
