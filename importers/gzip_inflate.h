#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fondix::importers {

// Whether bytes start with the gzip magic number.
bool IsGzip(std::string_view bytes);

// The data of a gzip file (every member, as gzip itself reads concatenated ones), or why not.
struct Inflated {
    bool ok = false;
    std::string data;
    std::string error;
};

// Inflates at most maxBytes: a file that would inflate to more is refused as soon as it passes
// the limit, so that a small file cannot make us allocate without bound.
Inflated InflateGzip(std::string_view bytes, std::size_t maxBytes);

} // namespace fondix::importers
