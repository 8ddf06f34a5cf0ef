/*
 * Turns dialog template entries into Qt widgets and the CWnd objects that stand for them.
 * CreateControlWidget has MakeWidget choose the widget class and its look, then applies the id,
 * focus policy and mouse handling common to the kinds. CreateControlObject maps the same kinds to
 * wrapper classes, so a kind's widget and object must be chosen to match. ControlPixelRect needs
 * the finished widget, because a drop-down list's height comes from it.
 */
#include "control_factory.h"

#include "button_control.h"
#include "combo_box_control.h"
#include "dialog_window.h"
#include "group_box.h"
#include "linked_widget.h"
#include "static_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace fondix::platform {

namespace {

QLabel* MakeText(const ControlTemplate& control, QWidget* parent) {
    auto* label = new LinkedWidget<QLabel>(parent);
    label->setTextFormat(Qt::PlainText); // a text from a language pack is never markup
    const Qt::Alignment horizontal =
        (control.styles & StyleCenter) != 0 ? Qt::AlignHCenter : Qt::AlignLeft;
    // StyleVCenter also decides wrapping: with it the text is one vertically centred line, without
    // it the text starts at the top and wraps at the label's width.
    const bool singleLine = (control.styles & StyleVCenter) != 0;
    label->setAlignment(horizontal | (singleLine ? Qt::AlignVCenter : Qt::AlignTop));
    label->setWordWrap(!singleLine);
    if ((control.styles & StyleSunken) != 0) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    label->setText(control.text);
    return label;
}

// Box with Plain gives a simple one-pixel outline. With Sunken, Qt draws a dark and a light line
// side by side, which looks etched; the zero mid-line width leaves no gap between them.
QFrame* MakeFrame(int shape, int shadow, QWidget* parent) {
    auto* frame = new LinkedWidget<QFrame>(parent);
    frame->setFrameStyle(shape | shadow);
    frame->setLineWidth(1);
    frame->setMidLineWidth(0);
    return frame;
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::GroupBox: {
        auto* group = new GroupBoxWidget(parent);
        group->setTitle(control.text);
        return group;
    }
    case ControlKind::Text:
        return MakeText(control, parent);
    case ControlKind::Frame:
        return MakeFrame(QFrame::Box, QFrame::Plain, parent);
    case ControlKind::EtchedFrame:
        return MakeFrame(QFrame::Box, QFrame::Sunken, parent);
    case ControlKind::EtchedLine:
        return MakeFrame(QFrame::HLine, QFrame::Sunken, parent);
    // The label starts without a picture, and control.text is not used for this kind.
    case ControlKind::Icon: {
        auto* icon = new LinkedWidget<QLabel>(parent);
        icon->setAlignment(Qt::AlignCenter);
        return icon;
    }
    case ControlKind::ComboList: {
        auto* combo = new LinkedWidget<QComboBox>(parent);
        combo->setEditable(false);
        return combo;
    }
    case ControlKind::CheckBox:
        return new LinkedWidget<QCheckBox>(control.text, parent);
    case ControlKind::Button:
    case ControlKind::DefButton: {
        auto* button = new LinkedWidget<QPushButton>(control.text, parent);
        // Only the template makes a button the default, and only that one looks it: an
        // "auto default" button would take the look with the focus and keep it after (the
        // dialog window gives Enter to a focused button instead).
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefButton);
        // Stored apart from the button's default flag, so the template's choice can still be read
        // after a later setDefault call changes that flag.
        button->setProperty(DialogWindow::TemplateDefaultProperty,
                            control.kind == ControlKind::DefButton);
        return button;
    }
    }
    // A kind value without a case still gets a plain widget, so CreateControlWidget can use the
    // result without a null check.
    return new LinkedWidget<QWidget>(parent);
}

// A new kind that the user operates must be listed here, or it falls to the default and cannot get
// the keyboard focus.
bool TakesFocus(ControlKind kind) {
    switch (kind) {
    case ControlKind::ComboList:
    case ControlKind::CheckBox:
    case ControlKind::Button:
    case ControlKind::DefButton:
        return true;
    default:
        return false;
    }
}

} // namespace

QWidget* CreateControlWidget(const ControlTemplate& control, QWidget* parent) {
    QWidget* widget = MakeWidget(control, parent);
    SetControlId(widget, control.id);
    if (!TakesFocus(control.kind)) {
        widget->setFocusPolicy(Qt::NoFocus);
    } else {
        // StrongFocus accepts both Tab and a click. Without StyleTabStop the control is skipped by
        // Tab but still takes the focus when clicked.
        widget->setFocusPolicy((control.styles & StyleTabStop) != 0 ? Qt::StrongFocus
                                                                    : Qt::ClickFocus);
    }
    // A static control without the notify style lets the mouse through to the dialog.
    const bool isStatic = control.kind == ControlKind::Text || control.kind == ControlKind::Frame ||
                          control.kind == ControlKind::EtchedFrame ||
                          control.kind == ControlKind::EtchedLine ||
                          control.kind == ControlKind::Icon;
    // A group box is not among the static kinds, so it fails both tests and keeps the mouse
    // handling its own class gave it.
    if (isStatic && (control.styles & StyleNotify) == 0) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (isStatic) {
        // A notifying static control hears every mouse move over it, button held or not.
        widget->setMouseTracking(true);
    }
    return widget;
}

std::unique_ptr<CWnd> CreateControlObject(ControlKind kind) {
    switch (kind) {
    case ControlKind::Text:
    case ControlKind::Frame:
    case ControlKind::EtchedFrame:
    case ControlKind::EtchedLine:
    case ControlKind::Icon:
        return std::make_unique<CStatic>();
    case ControlKind::ComboList:
        return std::make_unique<CComboBox>();
    case ControlKind::CheckBox:
    case ControlKind::Button:
    case ControlKind::DefButton:
        return std::make_unique<CButton>();
    // A group box has no wrapper class of its own and shares the plain CWnd below with unlisted
    // kinds.
    case ControlKind::GroupBox:
        break;
    }
    return std::make_unique<CWnd>();
}

CRect ControlPixelRect(const ControlTemplate& control, const CRect& templatePixels,
                       const QWidget* widget) {
    CRect rect = templatePixels;
    if (control.kind == ControlKind::ComboList) {
        // Only the bottom edge moves: with top 10, bottom 110 and a size hint 24 high, bottom
        // becomes 34. The hint depends on font and style, so those should be set on the widget
        // before this is called.
        rect.bottom = rect.top + widget->sizeHint().height();
    }
    return rect;
}

} // namespace fondix::platform
