#pragma once

#include <QString>

namespace fondix::help {

// Opens target with the desktop's default handler: an address by its scheme (https:, mailto:),
// anything else as a local file path. A failure is reported with message 133, whose detail is
// its cause in the language in force with an error number ("%s (Error No. = %d)"): a file that
// is not there (string 148, number 2), or no program to open files and addresses with (146) or
// one that could not be started (147), both number 31. A local file is looked for first, since
// the desktop reports no reason for a failure. True when the target was handed over to
// xdg-open; its failure is reported when it ends, without the window waiting for it, also with
// number 31: no program for the target, such as a browser (149, its exit status 3), another
// exit status (150) or a crash (151).
bool OpenWithShell(const QString& target);

// The detail of message 133 for an error number and the text of its cause (may be empty).
QString ShellErrorDetail(int errorNumber, const QString& systemText);

} // namespace fondix::help
