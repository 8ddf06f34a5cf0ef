#pragma once

#include "process_start.h"
#include "scoped_hook.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace fondix::platform {

// Opens a local file or an address with the desktop's default handler for its kind: the browser
// for a web page, the mail program for a mailto: address, the matching viewer for a file. The
// file's path or the address goes whole, as the one argument of xdg-open; nothing is run through
// a shell or a command line made from it. Without xdg-open, Qt's own search for a browser is
// tried. False when nothing could be started. xdg-open's failure is known only when it ends,
// which the window does not wait for: onFailure gets it from the event loop, as
// StartWatchedProcess reports it, when it comes within a minute (exit status 3: no program for
// the target).
bool OpenWithDesktop(const QUrl& url, ProcessFailureHandler onFailure = {});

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
