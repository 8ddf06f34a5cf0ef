/*
 * Runs a keyboard move as an event filter on the application. Start creates the object,
 * eventFilter turns arrow keys into window moves, and Finish or the destructor takes the filter
 * and the override cursor away again. Current marks the one move in progress and guards that
 * cleanup, so it happens once.
 */
#include "keyboard_move.h"

#include <QApplication>
#include <QKeyEvent>

namespace fondix::platform {

namespace {

KeyboardMove* Current = nullptr;

} // namespace

KeyboardMove::KeyboardMove(QWidget* window) : QObject(window), Window(window) {
    Origin = window->pos();
    Current = this;
    // The filter sits on the application: keys sent to a control go through it too.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::SizeAllCursor);
}

KeyboardMove::~KeyboardMove() {
    // Still current only when the window is destroyed in mid-move and takes this child with it;
    // after Finish there is nothing left to undo.
    if (Current == this) {
        Current = nullptr;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

bool KeyboardMove::Start(QWidget* window) {
    if (window == nullptr || Current != nullptr || !window->isWindow()) {
        return false;
    }
    new KeyboardMove(window); // owned by the window; it ends itself
    return true;
}

KeyboardMove* KeyboardMove::Active() {
    return Current;
}

bool KeyboardMove::Concerns(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Comparing top-level windows covers the window and the controls in it; events of other
    // windows pass untouched.
    return widget != nullptr && Window != nullptr && widget->window() == Window;
}

void KeyboardMove::Finish(bool keep) {
    if (Current != this) {
        return;
    }
    if (!keep && Window != nullptr) {
        Window->move(Origin);
    }
    Current = nullptr;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    // Deferred, because eventFilter of this same object is still running when it calls Finish.
    deleteLater();
}

bool KeyboardMove::eventFilter(QObject* watched, QEvent* event) {
    if (Window == nullptr) {
        Finish(true);
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!Concerns(watched)) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        QPoint by;
        switch (key->key()) {
        case Qt::Key_Left:
            by = {-Step, 0};
            break;
        case Qt::Key_Right:
            by = {Step, 0};
            break;
        case Qt::Key_Up:
            by = {0, -Step};
            break;
        case Qt::Key_Down:
            by = {0, Step};
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finish(true);
            return true;
        case Qt::Key_Escape:
            Finish(false);
            return true;
        default:
            return true; // no other key reaches the controls meanwhile
        }
        // Counts from the current position: two Left presses from x = 100 give 84.
        Window->move(Window->pos() + by);
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return Concerns(watched);
    case QEvent::MouseButtonPress:
        if (Concerns(watched)) {
            Finish(true);
            // The click that ends the move is swallowed, so it does not also press a control.
            return true;
        }
        return false;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Controls send Hide events too; only the window's own end the move.
        if (watched == Window) {
            Finish(true);
        }
        return false;
    default:
        return false;
    }
}

} // namespace fondix::platform
