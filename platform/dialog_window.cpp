#include "dialog_window.h"

#include "dialog.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVariant>

namespace fondix::platform {

DialogWindow::DialogWindow(CDialog& owner, QWidget* parent)
    : LinkedWidget<QDialog>(parent), Dialog(owner) {}

void DialogWindow::reject() {
    Dialog.DispatchCommand(IDCANCEL);
}

void DialogWindow::accept() {
    Dialog.DispatchCommand(IDOK);
}

namespace {

Qt::KeyboardModifiers HeldModifiers(const QKeyEvent* event) {
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// The Menu key or Shift+F10: the keys of the context menu, which is the system menu here.
// (Alt+Space is the desktop's, which shows its own menu of the window.)
bool OpensContextMenu(const QKeyEvent* event) {
    const Qt::KeyboardModifiers held = HeldModifiers(event);
    return (event->key() == Qt::Key_Menu && held == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && held == Qt::ShiftModifier);
}

// Alt+F4, the close command's key. A desktop takes it first where there is one.
bool ClosesWindow(const QKeyEvent* event) {
    return event->key() == Qt::Key_F4 && HeldModifiers(event) == Qt::AltModifier;
}

} // namespace

bool DialogWindow::PopUpSystemMenu(const QPoint& globalPos) {
    CMenu* menu = Dialog.GetSystemMenu();
    if (menu == nullptr || menu->Menu() == nullptr || menu->Menu()->isEmpty()) {
        return false;
    }
    if (!menu->Menu()->isVisible()) {
        menu->Menu()->popup(globalPos);
    }
    return true;
}

QPoint DialogWindow::KeyboardMenuPos() const {
    const QWidget* focus = focusWidget();
    if (focus == nullptr || focus == this) {
        return mapToGlobal(QPoint(0, 0));
    }
    return focus->mapToGlobal(QPoint(0, focus->height()));
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Before the control: a drop-down list would take these keys for itself.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (OpensContextMenu(key)) {
            return PopUpSystemMenu(KeyboardMenuPos());
        }
        if (ClosesWindow(key)) {
            Dialog.DispatchSysCommand(SC_CLOSE);
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu: {
        // A drop-down list would take the right button and show nothing.
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        return PopUpSystemMenu(menu->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPos()
                                                                             : menu->globalPos());
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = HeldModifiers(event);
    if (event->key() == Qt::Key_F1 && held == Qt::NoModifier) {
        Dialog.DispatchHelpKey();
        return;
    }
    if (OpensContextMenu(event) && PopUpSystemMenu(KeyboardMenuPos())) {
        return;
    }
    if (ClosesWindow(event)) {
        Dialog.DispatchSysCommand(SC_CLOSE);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && held == Qt::NoModifier) {
        // A focused push button takes Enter; anywhere else it is the default command.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && button->isEnabled()) {
            button->click();
        } else {
            Dialog.DispatchEnterKey();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible) {
        // Showing makes the first push button the default when none is; only the template
        // chooses the default button here.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            button->setDefault(button->property(TemplateDefaultProperty).toBool());
        }
    }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The dialog decides: its handlers end it through EndDialog, which hides the window.
    event->ignore();
    Dialog.DispatchSysCommand(SC_CLOSE);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint pos =
        event->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPos() : event->globalPos();
    if (PopUpSystemMenu(pos)) {
        event->accept();
        return;
    }
    QDialog::contextMenuEvent(event);
}

} // namespace fondix::platform
