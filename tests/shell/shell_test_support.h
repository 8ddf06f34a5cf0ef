#pragma once

#include "resource_source.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Paths of the real language packs built with the program, and a folder that plays the
// executable's directory.
namespace shell_test {

inline QString BuiltPack(const char* code) {
    return QStringLiteral(FONDIX_PACK_DIR "/" FONDIX_EXECUTABLE_NAME) + QLatin1String(code) +
           QStringLiteral(".rcc");
}

inline QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteWhole(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Puts the built-in resources back in force when a test that may switch them ends.
struct RestoreBuiltInSource {
    ~RestoreBuiltInSource() {
        fondix::platform::CResourceSource::SetCurrent(
            fondix::platform::CResourceSource(fondix::platform::CResourceSource::BuiltInRoot));
    }
};

} // namespace shell_test
