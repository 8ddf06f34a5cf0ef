#pragma once

#include "scoped_hook.h"

#include <QString>
#include <QStringList>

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

} // namespace fondix::platform
