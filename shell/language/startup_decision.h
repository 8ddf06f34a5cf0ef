#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace fondix::language {

// What start-up knows before it chooses the language.
struct StartupFacts {
    QString executablePath;
    // Whether a file exists at a full path.
    std::function<bool(const QString& path)> fileExists;
    // Value "Locale" of section "MUI" in the user's profile; empty when none is stored.
    QString storedLanguage;
    // The user's interface languages, preferred first (QLocale::uiLanguages).
    QStringList uiLanguages;
    // Opens the pack at a full path; false when it is unusable (damaged, incomplete). Called
    // only for packs that exist, possibly twice for the same pack.
    std::function<bool(const QString& packPath)> openPack;
};

// What start-up chose.
struct StartupDecision {
    bool helpFileFound = false;
    bool englishPackFound = false;
    bool chinesePackFound = false;
    // The stored code with its letter case when its pack was made the resource source;
    // otherwise empty, which stands for Japanese.
    QString languageCode;
    // The pack that is the resource source; empty for the built-in Japanese resources. An
    // interface language can choose a pack while languageCode stays empty.
    QString resourcePack;
    // The code whose C library locale to set ("ENU", "CHS"), or empty for the user's default.
    QString cLocaleCode;
    // The language of Qt's own texts, such as the buttons of a message box, to match the
    // resource source: "ja" for the built-in resources, "zh_CN" for the Chinese pack, empty
    // (Qt's English) for the English pack.
    QString qtLanguage;
};

// The choice of the resource source and the language in force:
//   1. the user's interface language may choose a pack (InterfaceLanguagePack);
//   2. a stored "ENU" or "CHS" (any letter case) whose pack exists and opens replaces it and
//      becomes the language in force;
//   3. anything else (no value, another value, a missing or unusable pack) leaves step 1's
//      choice and the language code empty.
StartupDecision DecideStartup(const StartupFacts& facts);

} // namespace fondix::language
