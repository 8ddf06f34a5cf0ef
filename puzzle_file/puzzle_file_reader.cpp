#include "puzzle_reader.h"

#include "format_limits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::puzzle_file {

namespace {

ReadResult Failure(const std::string& path, std::string message) {
    return {std::nullopt, ReadError{path, 0, 0, std::move(message)}};
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

ReadResult ReadPuzzleFile(const std::string& path) {
    // Opened without blocking, so that a FIFO is refused below instead of waiting for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        return Failure(path, std::string("cannot open the file: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return Failure(path, std::string("cannot read the file: ") + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure(path, "this is " + KindOf(status.st_mode) +
                                 ", not a puzzle file: only regular files are read");
    }
    // One byte past the limit tells a file that is too large, whatever its size says.
    std::string text(MaxFileBytes + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(file.Get(), text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failure(path, std::string("cannot read the file: ") + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    if (size > MaxFileBytes) {
        return Failure(path, "the file is larger than " + std::to_string(MaxFileBytes) +
                                 " bytes (1 MiB), the most a puzzle file may have; the largest "
                                 "puzzle needs far less");
    }
    text.resize(size);
    return ReadPuzzleText(text, path);
}

} // namespace fondix::puzzle_file
