#pragma once

#include <QString>
#include <QStringList>

namespace fondix::language {

// The pack that the user's interface languages ask for before any stored choice: "ENU", "CHS",
// or empty for the built-in Japanese. The languages are taken in order of preference (as
// QLocale::uiLanguages gives them) and the first one the program has decides: any English
// variant asks for the English pack, simplified Chinese (script Hans, which a bare "zh" and the
// regions China and Singapore imply) for the Chinese pack, Japanese for the built-in resources.
// Languages the program does not have, traditional Chinese among them, are passed over.
QString InterfaceLanguagePack(const QStringList& uiLanguages);

} // namespace fondix::language
