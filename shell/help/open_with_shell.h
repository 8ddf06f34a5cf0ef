#pragma once

#include <QString>

namespace fondix::help {

// Opens target with the desktop's default handler: an address by its scheme (https:, mailto:),
// anything else as a local file path. A failure is reported with message 133, whose detail is
// the system's text with its error number ("%s (Error No. = %d)"), or the number alone when the
// system gives no text. A local file is looked for first, since the desktop reports no reason
// for a failure. True when the target was handed over.
bool OpenWithShell(const QString& target);

// The detail of message 133 for an error number and the system's text for it (may be empty).
QString ShellErrorDetail(int errorNumber, const QString& systemText);

} // namespace fondix::help
