#pragma once

#include <QLibraryInfo>
#include <QString>

namespace fondix::language {

// Qt's own texts, the buttons of the message boxes among them, in language ("ja", "zh_CN"): its
// translation qtbase_<language>.qm is loaded from folder (Qt's translations, which Debian ships
// in qt6-translations-l10n) and replaces the one installed before. An empty language leaves
// Qt's English. False when the file is missing or unusable; Qt then speaks English and the
// program goes on.
bool InstallQtTranslation(const QString& language, const QString& folder = QLibraryInfo::path(
                                                       QLibraryInfo::TranslationsPath));

} // namespace fondix::language
