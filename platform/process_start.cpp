#include "process_start.h"

#include <QProcess>

#include <utility>

namespace fondix::platform {

namespace {

ProcessStartHook& CurrentHook() {
    static ProcessStartHook hook;
    return hook;
}

} // namespace

bool StartDetachedProcess(const QString& program, const QStringList& arguments) {
    if (const ProcessStartHook& hook = CurrentHook()) {
        return hook(program, arguments);
    }
    return QProcess::startDetached(program, arguments);
}

ScopedProcessStartHook::ScopedProcessStartHook(ProcessStartHook hook)
    : ScopedHook(CurrentHook(), std::move(hook)) {}

} // namespace fondix::platform
