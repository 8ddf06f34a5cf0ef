/*
 * Wraps a Qt widget in a window object with window-system style calls. The object gets its widget
 * by creating, adopting, subclassing or merely attaching it; OwnsWindow records whether it must
 * delete the widget, and Subclassed whether the widget's WindowLink was pointed back at the
 * object. Most calls do nothing, or return an empty value, while there is no widget. WindowProc
 * translates Qt events into calls of the On... handlers and returns their answer.
 */
#include "wnd.h"

#include "framework_ids.h"
#include "linked_widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace fondix::platform {

CWnd::~CWnd() {
    // An owned widget is deleted with the object; a subclassed or attached one lives on.
    if (OwnsWindow) {
        delete Window.data();
    } else {
        Unlink();
    }
}

// Overwrites Owner without asking who held it. A widget that has no WindowLink can still be used
// as the window, but Subclassed stays as it was.
void CWnd::Link(QWidget* widget) {
    Window = widget;
    if (auto* link = dynamic_cast<WindowLink*>(widget)) {
        link->Owner = this;
        Subclassed = true;
    }
}

void CWnd::Unlink() {
    if (Subclassed && Window) {
        // Owner is cleared only if it is still this object, because another CWnd may have linked
        // itself to the widget since.
        if (auto* link = dynamic_cast<WindowLink*>(Window.data()); link && link->Owner == this) {
            link->Owner = nullptr;
        }
    }
    Subclassed = false;
    Window = nullptr;
}

// Takes over a finished widget and deletes the one owned before, so it must not be given the
// widget it already owns.
void CWnd::AdoptWindow(QWidget* widget) {
    DestroyWindow();
    Link(widget);
    OwnsWindow = true;
}

QWidget* CWnd::CreateWindowWidget(QWidget* parent) {
    return new LinkedWidget<QWidget>(parent);
}

bool CWnd::Create(CWnd* parent, const CRect& rect, int id) {
    QWidget* parentWidget = parent != nullptr ? parent->Widget() : nullptr;
    // Fails if there is a window already, or if a parent is given that has none itself. A null
    // parent is allowed and makes a top-level window, which stays hidden until it is shown.
    if (Window || (parent != nullptr && parentWidget == nullptr)) {
        return false;
    }
    QWidget* widget = CreateWindowWidget(parentWidget);
    SetControlId(widget, id);
    widget->setGeometry(rect.ToQRect());
    // Linked before show(), so that Owner is already set when the widget first appears.
    Link(widget);
    OwnsWindow = true;
    if (parentWidget != nullptr) {
        widget->show(); // visible with its parent
    }
    return true;
}

// Takes over an existing child without owning it; the parent widget still deletes it. Only direct
// children with a free WindowLink qualify, so when two share an id, a first object gets one and a
// second object the other.
bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
    if (Window || parent == nullptr || parent->Widget() == nullptr) {
        return false;
    }
    for (QWidget* child : parent->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* link = dynamic_cast<WindowLink*>(child);
        if (ControlIdOf(child) == id && link != nullptr && link->Owner == nullptr) {
            Link(child);
            return true;
        }
    }
    return false;
}

// Refers to the widget without linking or owning it: its Owner is left alone, and the widget
// outlives this object.
void CWnd::Attach(QWidget* widget) {
    DestroyWindow();
    Window = widget;
}

// Lets go of the widget without deleting it; if it was owned, someone else must now see to its
// deletion.
void CWnd::Detach() {
    Unlink();
    OwnsWindow = false;
}

void CWnd::DestroyWindow() {
    // Remembered first because Unlink clears Window. Unlinking before the delete means the dying
    // widget no longer points to this object.
    QWidget* owned = OwnsWindow ? Window.data() : nullptr;
    Unlink();
    OwnsWindow = false;
    delete owned;
}

int CWnd::GetDlgCtrlID() const {
    return ControlIdOf(Window);
}

void CWnd::SetWindowText(const QString& text) {
    QWidget* w = Window;
    if (w == nullptr) {
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A drop-down list shows only its items: the text selects the item that holds it.
        const int index = combo->findText(text, Qt::MatchExactly);
        // A text that matches no item leaves the selection as it is, so GetWindowText may then
        // return something else than was set.
        if (index >= 0) {
            // Keeps the change from being signalled, as ComboSelChange stands for selections made
            // by the user.
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(index);
        }
    } else {
        w->setWindowTitle(text);
    }
}

QString CWnd::GetWindowText() const {
    const QWidget* w = Window;
    if (w == nullptr) {
        return {};
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        return group->title();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->currentText();
    }
    return w->windowTitle();
}

void CWnd::EnableWindow(bool enable) {
    if (Window) {
        Window->setEnabled(enable);
    }
}

bool CWnd::IsWindowEnabled() const {
    return Window && Window->isEnabled();
}

void CWnd::ShowWindow(bool show) {
    if (Window) {
        Window->setVisible(show);
    }
}

bool CWnd::IsWindowVisible() const {
    return Window && Window->isVisible();
}

void CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height,
                        unsigned flags) {
    QWidget* w = Window;
    if (w == nullptr) {
        return;
    }
    const QPoint pos = (flags & SWP_NOMOVE) != 0 ? w->pos() : QPoint(x, y);
    const QSize size = (flags & SWP_NOSIZE) != 0 ? w->size() : QSize(width, height);
    w->setGeometry(QRect(pos, size));
    // Unless SWP_NOZORDER is given, the widget goes directly below insertAfter, or on top when
    // that is null or has no widget. stackUnder needs both to have the same parent.
    if ((flags & SWP_NOZORDER) == 0) {
        if (insertAfter != nullptr && insertAfter->Widget() != nullptr) {
            w->stackUnder(insertAfter->Widget());
        } else {
            w->raise();
        }
    }
}

CRect CWnd::GetClientRect() const {
    return Window ? CRect{0, 0, Window->width(), Window->height()} : CRect{};
}

CRect CWnd::GetWindowRect() const {
    if (!Window) {
        return {};
    }
    // A top-level window is measured with its frame and title bar; a child has none, so its own
    // area is moved to screen coordinates.
    if (Window->isWindow()) {
        return CRect::FromQRect(Window->frameGeometry());
    }
    return CRect::FromQRect(QRect(Window->mapToGlobal(QPoint(0, 0)), Window->size()));
}

// Shifts all four edges by the client area's screen origin, keeping the size: with the origin at
// (100, 50), a rectangle 120, 80, 180, 100 becomes 20, 30, 80, 50.
void CWnd::ScreenToClient(CRect& rect) const {
    if (Window) {
        const QPoint origin = Window->mapToGlobal(QPoint(0, 0));
        rect = {rect.left - origin.x(), rect.top - origin.y(), rect.right - origin.x(),
                rect.bottom - origin.y()};
    }
}

void CWnd::ClientToScreen(CRect& rect) const {
    if (Window) {
        const QPoint origin = Window->mapToGlobal(QPoint(0, 0));
        rect = {rect.left + origin.x(), rect.top + origin.y(), rect.right + origin.x(),
                rect.bottom + origin.y()};
    }
}

// Only schedules painting: Qt merges several requests and paints from the event loop. RedrawWindow
// and RedrawRect paint before they return, for changes that must show while no events are handled.
void CWnd::Invalidate() {
    if (Window) {
        Window->update();
    }
}

void CWnd::InvalidateRect(const CRect& rect) {
    if (Window) {
        Window->update(rect.ToQRect());
    }
}

void CWnd::RedrawWindow() {
    if (Window) {
        Window->repaint();
    }
}

void CWnd::RedrawRect(const CRect& rect) {
    if (Window) {
        Window->repaint(rect.ToQRect());
    }
}

QFont CWnd::GetFont() const {
    return Window ? Window->font() : QFont();
}

void CWnd::SetFont(const QFont& font) {
    if (Window) {
        Window->setFont(font);
    }
}

void CWnd::SetCursor(const QCursor& cursor) {
    if (Window) {
        Window->setCursor(cursor);
    }
}

void CWnd::SetCapture() {
    if (Window) {
        Window->grabMouse();
    }
}

void CWnd::ReleaseCapture() {
    // Releases only its own grab, so a capture that another window has taken meanwhile is kept.
    if (Window && QWidget::mouseGrabber() == Window) {
        Window->releaseMouse();
    }
}

bool CWnd::HasCapture() const {
    return Window && QWidget::mouseGrabber() == Window;
}

// Also true when the grabbing widget belongs to no CWnd.
bool CWnd::AnyWindowHasCapture() {
    return QWidget::mouseGrabber() != nullptr;
}

bool CWnd::WindowProc(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        return OnPaint(static_cast<QPaintEvent*>(event)->rect());
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        return OnSize(size.width(), size.height());
    }
    case QEvent::MouseMove:
        // Qt sends moves without a pressed button only to widgets with mouse tracking on.
        // Positions are in the widget's coordinates, rounded to whole pixels.
        return OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // For other buttons the handler is not called and the event counts as not handled.
        return mouse->button() == Qt::LeftButton && OnLButtonDown(mouse->position().toPoint());
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && OnLButtonUp(mouse->position().toPoint());
    }
    default:
        return false;
    }
}

// The default handlers decline, giving the same false as WindowProc does for events it does not
// translate.
bool CWnd::OnPaint(const QRect&) {
    return false;
}
bool CWnd::OnSize(int, int) {
    return false;
}
bool CWnd::OnMouseMove(const QPoint&) {
    return false;
}
bool CWnd::OnLButtonDown(const QPoint&) {
    return false;
}
bool CWnd::OnLButtonUp(const QPoint&) {
    return false;
}

} // namespace fondix::platform
