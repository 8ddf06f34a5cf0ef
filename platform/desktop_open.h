#pragma once

#include "scoped_hook.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace fondix::platform {

// Opens a local file or an address with the desktop's default handler for its kind: the browser
// for a web page, the mail program for a mailto: address, the matching viewer for a file. The
// address is handed over whole; nothing is run through a shell or a command line made from it.
// False when the desktop has no handler or the handler could not be started.
bool OpenWithDesktop(const QUrl& url);

// The program through which the desktop opens files and addresses (xdg-open), as found in the
// PATH; empty when there is none, the usual reason why OpenWithDesktop fails.
QString DesktopOpenerPath();

using DesktopOpenHook = std::function<bool(const QUrl& url)>;

// While it lives, OpenWithDesktop calls the hook instead of the desktop, so that tests can
// record what would be opened and answer success or failure.
class ScopedDesktopOpenHook : public ScopedHook<DesktopOpenHook> {
public:
    explicit ScopedDesktopOpenHook(DesktopOpenHook hook);
};

} // namespace fondix::platform
