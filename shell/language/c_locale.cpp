/*
 * Tries a fixed list of locale names for the requested language and stops at the first one the C
 * library accepts; setlocale is itself the test, so a successful try has already changed the
 * process.
 */
#include "c_locale.h"

#include "files_beside_executable.h"

#include <clocale>
#include <initializer_list>

namespace fondix::language {

namespace {

QString TrySetLocale(const char* name) {
    const char* set = std::setlocale(LC_ALL, name);
    // The result may point to storage that a later setlocale call overwrites, so it is copied at
    // once.
    return set != nullptr ? QString::fromLocal8Bit(set) : QString();
}

QString FirstAvailable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (QString set = TrySetLocale(name); !set.isEmpty()) {
            return set;
        }
    }
    return TrySetLocale("");
}

} // namespace

QString SetCLocale(const QString& languageCode) {
    if (IsLanguageCode(languageCode, EnglishCode)) {
        return FirstAvailable({"en_US.UTF-8", "en_US.utf8", "en_GB.UTF-8", "C.UTF-8"});
    }
    if (IsLanguageCode(languageCode, ChineseCode)) {
        return FirstAvailable({"zh_CN.UTF-8", "zh_CN.utf8", "zh_SG.UTF-8", "C.UTF-8"});
    }
    return TrySetLocale("");
}

} // namespace fondix::language
