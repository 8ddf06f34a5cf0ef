#include "language_startup.h"

#include "app.h"
#include "c_locale.h"
#include "language_pack.h"
#include "process_start.h"
#include "qt_translation.h"
#include "regular_file_bytes.h"
#include "resource_source.h"

#include <QLocale>

#include <map>

namespace fondix::language {

StartupDecision StartLanguage(const QString& executablePath, const QString& storedLanguage) {
    // Each pack is opened at most once, whether the interface language or the stored choice
    // asks for it.
    std::map<QString, std::optional<platform::CResourceSource>> opened;
    const auto openPack = [&](const QString& path) {
        auto found = opened.find(path);
        if (found == opened.end()) {
            found = opened.emplace(path, OpenLanguagePack(path)).first;
        }
        return found->second.has_value();
    };
    const StartupFacts facts{
        // A FIFO or a device where a pack or the help document should be counts as missing.
        executablePath, [](const QString& path) { return platform::IsRegularFile(path); },
        storedLanguage, QLocale::system().uiLanguages(),
        openPack,
    };
    const StartupDecision decision = DecideStartup(facts);
    if (!decision.resourcePack.isEmpty()) {
        platform::CResourceSource::SetCurrent(*opened.at(decision.resourcePack));
    }
    SetCLocale(decision.cLocaleCode);
    InstallQtTranslation(decision.qtLanguage); // without it, Qt's texts stay English
    return decision;
}

QString ReadStoredLanguage(const platform::CWinApp& app) {
    return app.GetProfileString(QLatin1String(ProfileSection), QLatin1String(ProfileEntry), {});
}

bool StoreLanguage(platform::CWinApp& app, const QString& languageCode) {
    return app.WriteProfileString(QLatin1String(ProfileSection), QLatin1String(ProfileEntry),
                                  languageCode);
}

void FinishRun(bool restartRequested, const QString& executablePath) {
    if (restartRequested) {
        platform::StartDetachedProcess(executablePath, {});
    }
}

} // namespace fondix::language
