#include "help_commands.h"

#include "files_beside_executable.h"
#include "message_box.h"
#include "open_with_shell.h"
#include "resource_ids.h"
#include "resource_source.h"

namespace fondix::help {

using platform::AppMessageBox;
using platform::LoadResourceString;

bool ShowLocalHelp(const QString& executablePath) {
    return OpenWithShell(language::FilesBeside(executablePath).helpFile);
}

bool ShowOnlineHelp() {
    return OpenWithShell(LoadResourceString(res::StrOnlineHelpAddress));
}

void AskForHelp(bool helpFileFound, const QString& executablePath) {
    if (!helpFileFound) {
        AskForOnlineHelp();
        return;
    }
    switch (AppMessageBox(LoadResourceString(res::StrAskHelpKind),
                          platform::MB_ICONINFORMATION | platform::MB_YESNOCANCEL)) {
    case platform::IDYES:
        ShowLocalHelp(executablePath);
        break;
    case platform::IDNO:
        ShowOnlineHelp();
        break;
    default:
        break;
    }
}

void AskForOnlineHelp() {
    if (AppMessageBox(LoadResourceString(res::StrConfirmOnlineHelp),
                      platform::MB_ICONINFORMATION | platform::MB_OKCANCEL) == platform::IDOK) {
        ShowOnlineHelp();
    }
}

} // namespace fondix::help
