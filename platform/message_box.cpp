/*
 * Shows a modal message box, or lets an installed hook answer in its place. AppMessageBox packs
 * the request and asks the hook first; otherwise ShowMessageBox translates the MB_ flags into Qt
 * buttons and the clicked button back into an ID.
 */
#include "message_box.h"

#include "application_name.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace fondix::platform {

namespace {

MessageBoxHook& CurrentHook() {
    // Returned by reference, so that ScopedMessageBoxHook works on the same slot that
    // AppMessageBox reads.
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(IconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Otherwise Qt would guess the format, and a text that looks like markup would be rendered as
    // such.
    box.setTextFormat(Qt::PlainText);
    // Buttons and icon are separate digits of type: 0x13 gives button type 3 (MB_YESNOCANCEL) and
    // icon 0x10 (MB_ICONERROR).
    switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    // Cancel has no case of its own and lands here, as IDCANCEL.
    default:
        return (request.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
}

} // namespace

int AppMessageBox(const QString& text, unsigned type) {
    const MessageBoxRequest request{ApplicationName(), text, type};
    // An empty hook tests false, and the real box is shown.
    if (const MessageBoxHook& hook = CurrentHook()) {
        return hook(request);
    }
    return ShowMessageBox(request);
}

ScopedMessageBoxHook::ScopedMessageBoxHook(MessageBoxHook hook)
    : ScopedHook(CurrentHook(), std::move(hook)) {}

} // namespace fondix::platform
