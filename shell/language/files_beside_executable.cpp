/*
 * Builds the full paths of the optional files from the executable's path by string work alone;
 * whether they exist is left to the caller.
 */
#include "files_beside_executable.h"

#include <QFileInfo>

namespace fondix::language {

namespace {

const char* const HelpFileName = "Fondix.html";
const char* const PackExtension = ".rcc";

} // namespace

FilesBesideExecutable FilesBeside(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    const QString directory = executable.absolutePath() + u'/';
    // The last extension goes, as in the application's name: "fondix64.bin" -> "fondix64".
    const QString name = executable.completeBaseName();
    // Filled by position, so the order must be that of the struct's members; with the two packs
    // swapped it would still compile.
    return {
        directory + QLatin1String(HelpFileName),
        directory + name + QLatin1String(EnglishCode) + QLatin1String(PackExtension),
        directory + name + QLatin1String(ChineseCode) + QLatin1String(PackExtension),
    };
}

bool IsLanguageCode(const QString& code, const char* target) {
    return code.compare(QLatin1String(target), Qt::CaseInsensitive) == 0;
}

} // namespace fondix::language
