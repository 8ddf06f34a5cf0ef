#include "application_name.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace fondix::platform {

QString ApplicationNameFromPath(const QString& executablePath) {
    // Only the last extension goes, as with "fondix64.exe"; a name without one stays whole.
    return QFileInfo(executablePath).completeBaseName();
}

QString ApplicationName() {
    return ApplicationNameFromPath(QCoreApplication::applicationFilePath());
}

} // namespace fondix::platform
