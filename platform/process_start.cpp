#include "process_start.h"

#include "timing.h"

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

bool StartWatchedProcess(const QString& program, const QStringList& arguments,
                         std::int64_t watchMilliseconds, ProcessFailureHandler onFailure) {
    // No parent and no pipes: the process object lives as long as the process, never ends it,
    // and holds none of its output. One that outlives this program is left to run alone.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const std::int64_t started = Clock();
    QObject::connect(process, &QProcess::finished, process,
                     [process, started, watchMilliseconds,
                      onFailure = std::move(onFailure)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         const bool crashed = status == QProcess::CrashExit;
                         const ProcessEnd end{crashed, crashed ? 0 : exitCode};
                         const bool inTime = Clock() - started <= watchMilliseconds;
                         if (end != ProcessEnd{} && inTime && onFailure) {
                             onFailure(end);
                         }
                     });
    process->start();
    // Returns as soon as the program runs, or could not be run.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace fondix::platform
