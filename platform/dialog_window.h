#pragma once

#include "linked_widget.h"

#include <QDialog>

namespace fondix::platform {

class CDialog;

// The window of a CDialog. It turns the keyboard and the window frame into the dialog's
// commands: F1 into the Help command, Enter into a click of the focused push button or else into
// IDOK, Escape into IDCANCEL, the close button and Alt+F4 into SC_CLOSE. The context menu of the
// dialog or of any of its controls (the right button, the Menu key, Shift+F10) opens the system
// menu.
class DialogWindow : public LinkedWidget<QDialog> {
public:
    DialogWindow(CDialog& owner, QWidget* parent);

    void reject() override;
    void accept() override;
    void setVisible(bool visible) override;

    // Set on the push button that the template makes the default one.
    static constexpr const char* TemplateDefaultProperty = "fondixTemplateDefault";

    // The dialog's controls pass their events here first (CDialog installs this filter).
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Shows the system menu at a point of the screen; false when the dialog has none.
    bool PopUpSystemMenu(const QPoint& globalPos);
    // Where the menu opens from the keyboard: below the top left corner of the focused control.
    QPoint KeyboardMenuPos() const;

    CDialog& Dialog;
};

} // namespace fondix::platform
