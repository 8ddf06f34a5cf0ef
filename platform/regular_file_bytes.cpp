#include "regular_file_bytes.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::platform {

bool IsRegularFile(const QString& path) {
    // QFileInfo::isFile is true for regular files only; a FIFO or a device is a "sequential"
    // kind of its own.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes) {
    if (!IsRegularFile(path)) {
        return std::nullopt;
    }
    // Should the path have become something else since, opening it without blocking and looking
    // at what was opened keeps a FIFO from holding the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the limit tells a file that is too large, also one that grew meanwhile.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace fondix::platform
