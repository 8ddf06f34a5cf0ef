#pragma once

#include "framework_ids.h"
#include "scoped_hook.h"

#include <QString>

#include <functional>

namespace fondix::platform {

// What a message box is asked to show.
struct MessageBoxRequest {
    QString caption; // always the application name
    QString text;
    unsigned type = MB_OK; // MB_ buttons and icon
};

// The application message box: modal, owned by the active window, captioned with the application
// name. Buttons MB_OK, MB_OKCANCEL or MB_YESNOCANCEL, optionally MB_ICONINFORMATION or
// MB_ICONERROR. Gives IDOK, IDCANCEL, IDYES or IDNO; closing the box without a button gives
// IDCANCEL, or IDOK for a box with an OK button only.
int AppMessageBox(const QString& text, unsigned type = MB_OK);

using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;

// While it lives, message boxes are answered by the hook instead of being shown, so that tests
// never block on a modal box.
class ScopedMessageBoxHook : public ScopedHook<MessageBoxHook> {
public:
    explicit ScopedMessageBoxHook(MessageBoxHook hook);
};

} // namespace fondix::platform
