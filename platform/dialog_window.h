#pragma once

#include "linked_widget.h"

#include <QDialog>

namespace fondix::platform {

class CDialog;

// The window of a CDialog. It turns the keyboard and the window frame into the dialog's
// commands: F1 into the Help command, Enter into a click of the focused push button or else into
// IDOK, Escape into IDCANCEL, the close button into SC_CLOSE, and the context menu into the
// system menu.
class DialogWindow : public LinkedWidget<QDialog> {
public:
    DialogWindow(CDialog& owner, QWidget* parent);

    void reject() override;
    void accept() override;
    void setVisible(bool visible) override;

    // Set on the push button that the template makes the default one.
    static constexpr const char* TemplateDefaultProperty = "fondixTemplateDefault";

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDialog& Dialog;
};

} // namespace fondix::platform
