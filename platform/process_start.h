#pragma once

#include "scoped_hook.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace fondix::platform {

// Starts program as a process of its own that outlives this one, with exactly the arguments
// given: no shell and no command line is involved, so no text can change what is run. False when
// the process could not be started.
bool StartDetachedProcess(const QString& program, const QStringList& arguments = {});

using ProcessStartHook = std::function<bool(const QString& program, const QStringList& arguments)>;

// While it lives, StartDetachedProcess calls the hook instead of starting anything, so that tests
// can record what would be started.
class ScopedProcessStartHook : public ScopedHook<ProcessStartHook> {
public:
    explicit ScopedProcessStartHook(ProcessStartHook hook);
};

// How a watched process ended: killed by a signal, or with its exit status.
struct ProcessEnd {
    bool crashed = false;
    int exitStatus = 0; // 0 when crashed
    bool operator==(const ProcessEnd&) const = default;
};

using ProcessFailureHandler = std::function<void(const ProcessEnd& end)>;

// Starts program as StartDetachedProcess does, on this process's standard output and error and
// with nothing on its input, and watches it without waiting: when it fails (a crash or an exit
// status other than 0) within watchMilliseconds of Clock(), onFailure learns how, from the event
// loop. A later end is not reported, and a process still running when this one exits goes on
// alone. False when it could not be started.
bool StartWatchedProcess(const QString& program, const QStringList& arguments,
                         std::int64_t watchMilliseconds, ProcessFailureHandler onFailure);

} // namespace fondix::platform
