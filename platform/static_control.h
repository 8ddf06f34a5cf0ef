#pragma once

#include "wnd.h"

#include <QIcon>

namespace fondix::platform {

// A static control: a text, frame or picture. Derive from it to give a static control of a
// dialog its own behaviour, and attach the object with SubclassDlgItem.
class CStatic : public CWnd {
public:
    // Shows the icon's image at the control's size; a null icon clears the picture.
    void SetIcon(const QIcon& icon);

protected:
    QWidget* CreateWindowWidget(QWidget* parent) override;
};

} // namespace fondix::platform
