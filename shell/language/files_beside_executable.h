#pragma once

#include <QString>

namespace fondix::language {

// Codes of the two language packs, as stored in the profile and used in the packs' file names.
inline constexpr const char* EnglishCode = "ENU";
inline constexpr const char* ChineseCode = "CHS";

// The optional files that lie beside the executable. The packs follow the executable's name
// (fondix64 -> fondix64ENU.rcc); the help document has a fixed name.
struct FilesBesideExecutable {
    QString helpFile;
    QString englishPack;
    QString chinesePack;
};

FilesBesideExecutable FilesBeside(const QString& executablePath);

// True when code names the language target, in any letter case ("enu" is English).
bool IsLanguageCode(const QString& code, const char* target);

} // namespace fondix::language
