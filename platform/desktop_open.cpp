#include "desktop_open.h"

#include <QDesktopServices>
#include <QStandardPaths>

#include <utility>

namespace fondix::platform {

namespace {

DesktopOpenHook& CurrentHook() {
    static DesktopOpenHook hook;
    return hook;
}

} // namespace

bool OpenWithDesktop(const QUrl& url) {
    if (const DesktopOpenHook& hook = CurrentHook()) {
        return hook(url);
    }
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString DesktopOpenerPath() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

ScopedDesktopOpenHook::ScopedDesktopOpenHook(DesktopOpenHook hook)
    : ScopedHook(CurrentHook(), std::move(hook)) {}

} // namespace fondix::platform
