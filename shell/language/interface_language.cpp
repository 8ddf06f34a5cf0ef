/*
 * Maps each language tag to one of the languages the program has and lets the first match decide.
 */
#include "interface_language.h"

#include "files_beside_executable.h"

#include <QLocale>

namespace fondix::language {

namespace {

enum class Offered { None, Japanese, English, Chinese };

Offered OfferedFor(const QString& tag) {
    const QLocale locale(tag);
    switch (locale.language()) {
    case QLocale::Japanese:
        return Offered::Japanese;
    case QLocale::English:
        return Offered::English;
    case QLocale::Chinese: {
        // QLocale fills in the likely script and region: "zh" is China, "zh-HK" traditional.
        const bool simplified = locale.script() == QLocale::SimplifiedChineseScript;
        return simplified ? Offered::Chinese : Offered::None;
    }
    default:
        return Offered::None;
    }
}

} // namespace

QString InterfaceLanguagePack(const QStringList& uiLanguages) {
    for (const QString& tag : uiLanguages) {
        switch (OfferedFor(tag)) {
        case Offered::Japanese:
            // Ends the search, though the result is the same as for no match: without this case,
            // "ja" followed by "en" would choose the English pack.
            return {};
        case Offered::English:
            return QLatin1String(EnglishCode);
        case Offered::Chinese:
            return QLatin1String(ChineseCode);
        case Offered::None:
            // Leaves only the switch, so the loop goes on: "fr" followed by "zh-CN" gives "CHS".
            break;
        }
    }
    return {};
}

} // namespace fondix::language
