#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace fondix::platform {

// The kinds of control a dialog template can hold.
enum class ControlKind {
    GroupBox,    // frame with a title around other controls
    Text,        // static text
    Frame,       // static black frame, typically a place for a custom window
    EtchedFrame, // static etched rectangle
    EtchedLine,  // static etched horizontal line
    Icon,        // static icon
    ComboList,   // drop-down list combo box
    CheckBox,    // automatic check box
    Button,      // push button
    DefButton,   // default push button
};

// Style flags of a control (a set of these bits).
enum ControlStyle : unsigned {
    StyleGroup = 1u << 0,   // starts a group of the arrow-key navigation
    StyleTabStop = 1u << 1, // reached with the Tab key
    StyleVScroll = 1u << 2, // a vertical scroll bar in the list
    StyleCenter = 1u << 3,  // text centred horizontally
    StyleVCenter = 1u << 4, // text centred vertically
    StyleSunken = 1u << 5,  // sunken one-pixel edge
    StyleNotify = 1u << 6,  // a static control that takes mouse input
};

// Style flags of the dialog window.
enum DialogStyle : unsigned {
    DialogPopup = 1u << 0,
    DialogVisible = 1u << 1,
    DialogCaption = 1u << 2,    // a title bar
    DialogSysMenu = 1u << 3,    // a system menu and a close button
    DialogModalFrame = 1u << 4, // a fixed frame
    DialogShellFont = 1u << 5,  // the template's font is the system's dialog font
    DialogAppWindow = 1u << 6,  // a taskbar button of its own
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Text;
    int id = -1;
    QRect rect; // in dialog units
    unsigned styles = 0;
    QString text;
};

struct DialogTemplate {
    int id = 0;
    QString caption;
    QSize size; // client area in dialog units
    int pointSize = 8;
    QString faceName;
    unsigned styles = 0;
    std::vector<ControlTemplate> controls; // creation, z and tab order

    const ControlTemplate* FindControl(int controlId) const;
};

// Reads the text form of a dialog template (described in res/README.md). On failure gives
// nothing and, when error is given, a message naming the line.
std::optional<DialogTemplate> ParseDialogTemplate(QStringView source, QString* error = nullptr);

} // namespace fondix::platform
