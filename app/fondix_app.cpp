#include "fondix_app.h"

#include "fondix_dlg.h"
#include "language_startup.h"

#include <QCoreApplication>

namespace fondix {

bool CFondixApp::InitInstance() {
    // The profile lives under the company key and the application's name.
    SetRegistryKey(QLatin1String(language::ProfileCompany));

    // The files beside the executable, the stored choice and the resource source.
    if (ExecutablePath.isEmpty()) {
        ExecutablePath = QCoreApplication::applicationFilePath();
    }
    const language::StartupDecision decision =
        language::StartLanguage(ExecutablePath, language::ReadStoredLanguage(*this));
    HelpFileFound = decision.helpFileFound;
    EnuPackFound = decision.englishPackFound;
    ChsPackFound = decision.chinesePackFound;
    LanguageCode = decision.languageCode;
    RestartRequested = false;

    // The program's life is the modal run of the main dialog.
    {
        CFondixDlg dialog(*this);
        MainWnd = &dialog;
        dialog.DoModal();
        MainWnd = nullptr;
    }

    // A confirmed language switch, its choice stored: start again.
    language::FinishRun(RestartRequested, ExecutablePath);
    return false;
}

} // namespace fondix
