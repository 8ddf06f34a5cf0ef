#pragma once

#include <optional>
#include <string_view>

namespace fondix::importers {

// The value of text when it is only decimal digits (at least one) and at most max; otherwise
// nothing. Stricter than atoi, which would read "12abc" as 12 and "" as 0.
inline std::optional<long long> ParseWholeNumber(std::string_view text, long long max) {
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > max) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace fondix::importers
