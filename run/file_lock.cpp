#include "file_lock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::run {

namespace {

// "process 1234 on host node7", from what the holder wrote into the lock file.
std::string HolderOf(int fd) {
    char text[HOST_NAME_MAX + 32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    char host[HOST_NAME_MAX + 1] = {};
    if (n <= 0 || std::sscanf(text, "%ld %64s", &pid, host) < 1 || pid <= 0) {
        // Taken a moment ago, and not yet signed.
        return "another process";
    }
    return "process " + std::to_string(pid) +
           (host[0] != '\0' ? " on host " + std::string(host) : "");
}

void Sign(int fd) {
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0) {
        host[0] = '\0';
    }
    const std::string text = std::to_string(::getpid()) + " " + host + "\n";
    if (::ftruncate(fd, 0) == 0) {
        // The signature only makes the message of a refused run clearer: a failure is harmless.
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
    }
}

bool SameFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool LocksUnsupported(int code) {
    return code == ENOLCK || code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

} // namespace

FileLock::~FileLock() {
    Release();
}

bool FileLock::Acquire(const std::string& path, const std::string& what, std::string& error) {
    Release();
    note_.clear();
    const std::string lockPath = path + ".lock";
    const std::string name = what + " '" + path + "'";
    // A holder that ends between our open and our lock has removed the file we locked: then
    // the lock is taken again on the file of that name now.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // A folder the run cannot write to: resuming a checkpoint there still works, but no
            // companion file can stand beside it, for this run or another.
            note_ = name + " cannot be locked here ('" + lockPath + "': " + std::strerror(errno) +
                    "): make sure no other run uses it";
            return true;
        }
        if (fd < 0) {
            error = name + ": cannot lock it: '" + lockPath + "': " + std::strerror(errno);
            return false;
        }
        // Locks of open files, not of processes: they are not dropped when another descriptor
        // of the file is closed, and two in one process exclude each other too.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int code = errno;
            if (LocksUnsupported(code)) {
                ::close(fd);
                ::unlink(lockPath.c_str());
                note_ = name + " cannot be locked here (" + std::string(std::strerror(code)) +
                        "): make sure no other run uses it";
                return true;
            }
            const std::string holder = HolderOf(fd);
            ::close(fd);
            if (code == EAGAIN || code == EACCES) {
                error = name + " is in use by another run (" + holder +
                        "); wait for it to end, or give this run another file";
            } else {
                error = name + ": cannot lock it: " + std::strerror(code);
            }
            return false;
        }
        if (SameFile(fd, lockPath)) {
            Sign(fd);
            fd_ = fd;
            lockPath_ = lockPath;
            return true;
        }
        ::close(fd);
    }
    error = name + ": cannot lock it: '" + lockPath + "' keeps changing";
    return false;
}

void FileLock::Release() {
    if (fd_ < 0) {
        return;
    }
    // Removed while still held: a run that opened it meanwhile finds it gone once it has the
    // lock, and takes the lock again on a new file.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
    lockPath_.clear();
}

} // namespace fondix::run
