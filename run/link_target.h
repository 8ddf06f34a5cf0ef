#pragma once

#include <string>

namespace fondix::run {

// The file that a path names once its symbolic links are followed, whether that file exists yet
// or not: a file written there leaves the links in place. False with a reason when the links go
// round in a loop or cannot be read.
bool FollowLinks(const std::string& path, std::string& target, std::string& error);

} // namespace fondix::run
