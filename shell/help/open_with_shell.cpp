#include "open_with_shell.h"

#include "desktop_open.h"
#include "format_text.h"
#include "message_box.h"
#include "resource_ids.h"
#include "resource_source.h"

#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace fondix::help {

namespace {

// The error number the shell gives when no program is associated with the target; the
// desktop's handler fails in the same way.
constexpr int NoAssociationError = 31;

// xdg-open's exit status when it finds no program for the target ("no method available").
constexpr int NoMethodAvailableStatus = 3;

bool IsAddress(const QString& target) {
    // A one-letter scheme would be a drive letter, not an address.
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1;
}

void ReportFailure(int errorNumber, const QString& systemText) {
    const QString format = platform::LoadResourceString(res::StrHelpError);
    platform::AppMessageBox(
        platform::FormatText(format, {ShellErrorDetail(errorNumber, systemText)}),
        platform::MB_ICONERROR | platform::MB_OK);
}

// Why xdg-open gave up, as it ended.
QString OpenerEndCause(const platform::ProcessEnd& end) {
    if (end.crashed) {
        return platform::LoadResourceString(res::StrDesktopOpenerCrashed);
    }
    if (end.exitStatus == NoMethodAvailableStatus) {
        return platform::LoadResourceString(res::StrNothingToOpenWith);
    }
    return platform::FormatText(platform::LoadResourceString(res::StrDesktopOpenerExit),
                                {end.exitStatus});
}

void ReportOpenerEnd(const platform::ProcessEnd& end) {
    ReportFailure(NoAssociationError, OpenerEndCause(end));
}

} // namespace

QString ShellErrorDetail(int errorNumber, const QString& systemText) {
    if (systemText.isEmpty()) {
        return platform::FormatText(QStringLiteral("System Error (Error No. = %d)"), {errorNumber});
    }
    return platform::FormatText(QStringLiteral("%s (Error No. = %d)"), {systemText, errorNumber});
}

bool OpenWithShell(const QString& target) {
    QUrl url;
    if (IsAddress(target)) {
        url = QUrl(target);
    } else {
        const QFileInfo file(target);
        if (target.isEmpty() || !file.exists()) {
            ReportFailure(
                ENOENT,
                platform::FormatText(platform::LoadResourceString(res::StrFileNotFound), {target}));
            return false;
        }
        url = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    if (!platform::OpenWithDesktop(url, ReportOpenerEnd)) {
        // The desktop gives no reason. The one a user can act on is a missing xdg-open: the
        // package of the program that opens files and addresses.
        const int cause = platform::DesktopOpenerPath().isEmpty() ? res::StrNoDesktopOpener
                                                                  : res::StrDesktopOpenerFailed;
        ReportFailure(NoAssociationError, platform::LoadResourceString(cause));
        return false;
    }
    return true;
}

} // namespace fondix::help
