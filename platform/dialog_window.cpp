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

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F1 && held == Qt::NoModifier) {
        Dialog.DispatchHelpKey();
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
    CMenu* menu = Dialog.GetSystemMenu();
    if (menu != nullptr && menu->Menu() != nullptr && !menu->Menu()->isEmpty()) {
        menu->Menu()->popup(event->globalPos());
        event->accept();
        return;
    }
    QDialog::contextMenuEvent(event);
}

} // namespace fondix::platform
