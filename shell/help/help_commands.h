#pragma once

#include <QString>

namespace fondix::help {

// The local help document beside the executable (Fondix.html), opened without a question.
bool ShowLocalHelp(const QString& executablePath);

// The online help page, whose address is string 140 of the resource source.
bool ShowOnlineHelp();

// The Help button and F1. With the help document found at start-up, message 139 asks which
// help: Yes opens the local document, No the online page, Cancel nothing. Without it, message
// 141 offers the online page: OK opens it, Cancel nothing.
void AskForHelp(bool helpFileFound, const QString& executablePath);

// The system menu's online help item: message 141, and the online page on OK.
void AskForOnlineHelp();

} // namespace fondix::help
