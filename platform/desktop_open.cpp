#include "desktop_open.h"

#include <QDesktopServices>
#include <QStandardPaths>

#include <cstdint>
#include <utility>

namespace fondix::platform {

namespace {

// How long an end of xdg-open counts as its answer. It fails as soon as it has looked for a
// program for the target, in under a second on an idle machine but in ten on a busy one; on a
// desktop without an opener of its own it runs the browser itself and ends only when the
// browser is closed, and that end says nothing about the opening.
constexpr std::int64_t OpenerWatchMilliseconds = 60'000;

DesktopOpenHook& CurrentHook() {
    static DesktopOpenHook hook;
    return hook;
}

} // namespace

bool OpenWithDesktop(const QUrl& url, ProcessFailureHandler onFailure) {
    if (const DesktopOpenHook& hook = CurrentHook()) {
        return hook(url);
    }
    if (!url.isValid()) {
        return false;
    }
    const QString opener = DesktopOpenerPath();
    if (opener.isEmpty()) {
        // Qt looks for a browser of its own ($BROWSER, some known ones) and starts it detached,
        // so nothing is learnt of how it went.
        return QDesktopServices::openUrl(url);
    }
    // A path needs no decoding on the other side, as an encoded file: address would.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    return StartWatchedProcess(opener, {target}, OpenerWatchMilliseconds, std::move(onFailure));
}

QString DesktopOpenerPath() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

ScopedDesktopOpenHook::ScopedDesktopOpenHook(DesktopOpenHook hook)
    : ScopedHook(CurrentHook(), std::move(hook)) {}

} // namespace fondix::platform
