#pragma once

#include "rect.h"

#include <QCursor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class QEvent;

namespace fondix::platform {

// A window: a C++ object that stands for one widget and, when it subclasses the widget, handles
// its events. The widget may outlive the object or the other way round; an object without a
// widget ignores every call.
class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* Widget() const { return Window.data(); }

    // Makes a new window of this class: a child of parent at rect (parent client coordinates),
    // or a top-level window at rect when parent is null. The object owns it.
    bool Create(CWnd* parent, const CRect& rect, int id);
    // Takes over the existing control id of the parent dialog: the control keeps its widget,
    // place, text and tab order, and this object handles its events from now on.
    bool SubclassDlgItem(int id, CWnd* parent);
    // Stands for a widget without handling its events.
    void Attach(QWidget* widget);
    // Lets go of the widget; it stays where it is and gets its own event processing back.
    void Detach();
    // Destroys the widget when this object owns it, otherwise lets go of it.
    virtual void DestroyWindow();

    int GetDlgCtrlID() const;

    void SetWindowText(const QString& text);
    QString GetWindowText() const;
    void EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    void ShowWindow(bool show);
    bool IsWindowVisible() const;

    // Moves and sizes the window in one step. With SWP_NOZORDER the stacking order stays as it
    // is; otherwise the window goes just below insertAfter, or to the top when that is null.
    // SWP_NOMOVE and SWP_NOSIZE keep the position or the size.
    void SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, unsigned flags);

    CRect GetClientRect() const;
    CRect GetWindowRect() const; // in screen coordinates
    void ScreenToClient(CRect& rect) const;
    void ClientToScreen(CRect& rect) const;

    // Marks the whole window for painting at the next turn of the event loop.
    void Invalidate();
    void InvalidateRect(const CRect& rect);
    // Invalidates the whole window and paints it before returning.
    void RedrawWindow();
    // Paints the given part of the window before returning.
    void RedrawRect(const CRect& rect);

    QFont GetFont() const;
    void SetFont(const QFont& font);
    void SetCursor(const QCursor& cursor);

    // Mouse capture: every mouse event goes to this window until it is released.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    static bool AnyWindowHasCapture();

    // First stop of the events of a subclassed widget; true when the event was handled and the
    // widget's own processing is to be skipped.
    virtual bool WindowProc(QEvent* event);

protected:
    // Takes a widget made for this object: it handles the widget's events and destroys it.
    void AdoptWindow(QWidget* widget);

    // The widget that Create makes for this class.
    virtual QWidget* CreateWindowWidget(QWidget* parent);

    // Event handlers of a subclassed window; each gives true when it handled the event.
    virtual bool OnPaint(const QRect& paintRect);
    virtual bool OnSize(int width, int height);
    virtual bool OnMouseMove(const QPoint& point);
    virtual bool OnLButtonDown(const QPoint& point);
    virtual bool OnLButtonUp(const QPoint& point);

private:
    void Link(QWidget* widget);
    void Unlink();

    QPointer<QWidget> Window;
    bool OwnsWindow = false;
    bool Subclassed = false;
};

} // namespace fondix::platform
