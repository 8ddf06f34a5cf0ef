/*
 * Keeps control ids as a dynamic property of the widgets and passes widget events to the owner's
 * WindowProc.
 */
#include "linked_widget.h"

#include "wnd.h"

#include <QVariant>

namespace fondix::platform {

namespace {

constexpr const char* ControlIdProperty = "fondixControlId";

} // namespace

bool WindowLink::DeliverToOwner(CWnd* owner, QEvent* event) {
    return owner->WindowProc(event);
}

int ControlIdOf(const QWidget* widget) {
    const QVariant id = widget != nullptr ? widget->property(ControlIdProperty) : QVariant();
    // A stored -1 reads the same as no id; IsDialogControl tells the two apart.
    return id.isValid() ? id.toInt() : -1;
}

void SetControlId(QWidget* widget, int id) {
    widget->setProperty(ControlIdProperty, id);
}

bool IsDialogControl(const QWidget* widget) {
    return widget != nullptr && widget->property(ControlIdProperty).isValid();
}

} // namespace fondix::platform
