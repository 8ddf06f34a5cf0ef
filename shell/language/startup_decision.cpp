/*
 * Turns the start-up facts into one decision, reaching files and packs only through the callbacks
 * it is given. It first records which files exist, then lets the interface language propose a
 * pack, and last lets a stored choice that opens override the proposal.
 */
#include "startup_decision.h"

#include "files_beside_executable.h"
#include "interface_language.h"

namespace fondix::language {

StartupDecision DecideStartup(const StartupFacts& facts) {
    StartupDecision decision;
    const FilesBesideExecutable files = FilesBeside(facts.executablePath);
    decision.helpFileFound = facts.fileExists(files.helpFile);
    decision.englishPackFound = facts.fileExists(files.englishPack);
    decision.chinesePackFound = facts.fileExists(files.chinesePack);

    // Opens the pack of code when it was found; its path, or empty.
    const auto openIfFound = [&](const QString& code) -> QString {
        // The tests run left to right, so openPack is not called for a pack that was not found.
        if (IsLanguageCode(code, EnglishCode) && decision.englishPackFound &&
            facts.openPack(files.englishPack)) {
            return files.englishPack;
        }
        if (IsLanguageCode(code, ChineseCode) && decision.chinesePackFound &&
            facts.openPack(files.chinesePack)) {
            return files.chinesePack;
        }
        return {};
    };

    // The interface language.
    decision.resourcePack = openIfFound(InterfaceLanguagePack(facts.uiLanguages));

    // The stored choice.
    const QString storedPack = openIfFound(facts.storedLanguage);
    // The language and locale codes are set only here; a pack chosen by the interface language
    // alone leaves both empty.
    if (!storedPack.isEmpty()) {
        decision.resourcePack = storedPack;
        decision.languageCode = facts.storedLanguage;
        // Only two outcomes are possible, since openIfFound gives a path for no other code. A
        // stored "enu" stays "enu" in languageCode but becomes "ENU" here.
        decision.cLocaleCode = IsLanguageCode(facts.storedLanguage, EnglishCode)
                                   ? QLatin1String(EnglishCode)
                                   : QLatin1String(ChineseCode);
    }

    // Qt's texts in the language of the resources.
    if (decision.resourcePack.isEmpty()) {
        decision.qtLanguage = QStringLiteral("ja");
    } else if (decision.resourcePack == files.chinesePack) {
        decision.qtLanguage = QStringLiteral("zh_CN");
    }
    return decision;
}

} // namespace fondix::language
