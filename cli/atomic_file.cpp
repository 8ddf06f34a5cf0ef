#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::cli {

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        *error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    bool open = true;
    auto fail = [&](int code) {
        if (open) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        *error = "cannot write '" + path + "': " + std::strerror(code);
        return false;
    };
    // mkstemp creates the file readable by its owner only; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        return fail(errno);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return fail(errno);
    }
    open = false;
    if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    return true;
}

} // namespace fondix::cli
