#pragma once

#include <QEvent>
#include <QWidget>

namespace fondix::platform {

class CWnd;

// The part of every widget made by this layer that lets a CWnd subclass it: while Owner is set,
// the widget's events go to the owner's WindowProc first, and only the events it leaves
// unhandled get the widget's own processing.
class WindowLink {
public:
    virtual ~WindowLink() = default;
    CWnd* Owner = nullptr;

protected:
    static bool DeliverToOwner(CWnd* owner, QEvent* event);
};

template <class Base>
class LinkedWidget : public Base, public WindowLink {
public:
    using Base::Base;

protected:
    bool event(QEvent* event) override {
        if (Owner != nullptr && DeliverToOwner(Owner, event)) {
            return true;
        }
        return Base::event(event);
    }
};

// The control id of a widget made by this layer, -1 for none.
int ControlIdOf(const QWidget* widget);
void SetControlId(QWidget* widget, int id);
// True for a widget that was given a control id (-1 included), as every template control is.
bool IsDialogControl(const QWidget* widget);

} // namespace fondix::platform
