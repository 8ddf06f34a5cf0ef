#pragma once

#include <QString>

namespace fondix::language {

// Sets the C library's locale for every category to the one of the language code: English
// ("ENU") or simplified Chinese ("CHS") in UTF-8 where the system has it, C.UTF-8 when it has
// neither, and the user's default for an empty or unknown code or when nothing else is there.
// Gives the name of the locale set; empty only when even the user's default was refused.
QString SetCLocale(const QString& languageCode);

} // namespace fondix::language
