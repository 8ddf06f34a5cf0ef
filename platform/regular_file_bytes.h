#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace fondix::platform {

// True when path names a regular file, through symbolic links. A FIFO, a device, a socket or a
// directory is not one: the program treats those as missing wherever it looks for its files.
bool IsRegularFile(const QString& path);

// The bytes of the regular file at path, of at most maxBytes; nothing for a larger file or for
// anything that is not a regular file. Those are never opened for reading, so a FIFO without a
// writer cannot keep the caller waiting.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace fondix::platform
