#include "link_target.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::run {

namespace {

// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int MaxHops = 40;

std::string Reason(const std::string& path, int code) {
    return "'" + path + "': " + std::strerror(code);
}

} // namespace

bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int hop = 0; hop <= MaxHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true; // missing or not a link: the file to write
        }
        if (hop == MaxHops) {
            break;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) {
            error = Reason(path, errno);
            return false;
        }
        link[n] = '\0';
        if (link[0] == '/') {
            target = link;
        } else {
            const std::size_t slash = target.rfind('/');
            target =
                (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
    }
    error = Reason(path, ELOOP);
    return false;
}

} // namespace fondix::run
