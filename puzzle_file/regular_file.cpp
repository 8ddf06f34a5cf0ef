#include "regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::puzzle_file {

namespace {

FileBytes Failure(std::string message) {
    FileBytes file;
    file.error = std::move(message);
    return file;
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

std::string SizeText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) {
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string TooLarge(std::size_t maxBytes) {
    return "the file is larger than " + SizeText(maxBytes) + ", more than any puzzle needs";
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

} // namespace

FileBytes ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // Look before opening: opening a device may already do something.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return Failure(std::string("cannot read the file: ") + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure("cannot read the file: it is " + KindOf(status.st_mode) +
                       ", not a regular file");
    }
    // O_NONBLOCK: should the path have become a FIFO since, opening it does not wait for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        return Failure(std::string("cannot read the file: ") + std::strerror(errno));
    }
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return Failure("cannot read the file: it is not a regular file");
    }
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return Failure(TooLarge(maxBytes));
    }
    FileBytes result;
    result.bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t length = 0;
    // Read until the end, one byte past the limit at most: the file may grow meanwhile.
    while (true) {
        if (length == result.bytes.size()) {
            if (length > maxBytes) {
                return Failure(TooLarge(maxBytes));
            }
            result.bytes.resize(std::min(maxBytes + 1, length * 2 + 4096));
        }
        const ssize_t got =
            ::read(file.fd, result.bytes.data() + length, result.bytes.size() - length);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure(std::string("cannot read the file: ") + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    if (length > maxBytes) {
        return Failure(TooLarge(maxBytes));
    }
    result.bytes.resize(length);
    result.ok = true;
    return result;
}

} // namespace fondix::puzzle_file
